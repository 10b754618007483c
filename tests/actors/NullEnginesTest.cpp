// The shared null engines answer with their fixed values and store nothing per actor.
#include "actors/null/NullEngines.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "actors/damage/HitResult.h"
#include "actors/status/BaseStatus.h"
#include "actors/status/StatusTemplate.h"
#include "engine/templates/Template.h"

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(NullEngines, TheAnimationEngineIsCompleteEmptyAndIgnoresEveryRequest) {
  // A local instance rather than Shared(), because the lock set at the end is stored and would
  // stay on for whoever uses the shared one next.
  actors::NullAnimationEngine engine;
  engine.SetTimeScale(3);
  engine.SetClearStateOnDisable(true);
  engine.ChangeAnimation("walk", true, true);
  engine.ForceChangeAnimation("walk", true, true);
  EXPECT_EQ(engine.ObjectRelativeScale(), 1);
  EXPECT_EQ(engine.TimeScale(), 1);
  EXPECT_TRUE(engine.IsCurrentAnimationComplete());
  EXPECT_EQ(engine.CurrentAnimationName(), "");
  EXPECT_FALSE(engine.ClearStateOnDisable());
  EXPECT_FALSE(engine.HasAnimation("walk"));
  EXPECT_FALSE(engine.IsPlaying("walk"));
  EXPECT_FALSE(engine.EnsureSetAnimation("walk", true, false));
  EXPECT_FALSE(engine.ForceEnsureSetAnimation("walk", true, false));
  // The pointer starts as a non-null address of an unrelated object, to show that a failed search
  // overwrites it with null. It must not be dereferenced.
  const engine::skeleton::Skin* skin = reinterpret_cast<const engine::skeleton::Skin*>(&engine);
  EXPECT_FALSE(engine.TryFindSkin("Classic", skin));
  EXPECT_EQ(skin, nullptr);
  EXPECT_EQ(engine.FrameToSeconds(30), 0);
  EXPECT_EQ(engine.GetAnimationDuration("walk"), 0);
  // The answer is 0, not the -1 that the skeletal engine gives for an unknown slot, so a
  // non-negative index from this engine does not mean that the slot exists.
  EXPECT_EQ(engine.FindSlotIndex("head"), 0);
  EXPECT_EQ(engine.FindAnimation("walk"), nullptr);
  EXPECT_EQ(engine.FindEvent("step"), nullptr);
  EXPECT_EQ(engine.FindBone("root"), nullptr);
  EXPECT_TRUE(engine.GetAnimationNamesContainString("").empty());
  EXPECT_EQ(engine.SkeletonAlpha(), 1);
  engine.SetSkeletonAlpha(0);
  EXPECT_EQ(engine.SkeletonAlpha(), 1);
  // Nothing is registered, so the handles come back inactive. The generic lambdas fit the callback
  // types without naming them.
  EXPECT_FALSE(engine.SubscribeEvent([](auto&, auto&) {}).Active());
  EXPECT_FALSE(engine.UpdateLocal([](auto&) {}).Active());
  // The one stored value.
  EXPECT_FALSE(engine.Lock());
  engine.SetLock(true);
  EXPECT_TRUE(engine.Lock());
}

TEST(NullEngines, TheGraphicEngineHasNoAlpha) {
  actors::NullGraphicEngine engine;
  // Even a request for full alpha reads back as 0, so code that waits for a graphic to become
  // visible would not see it happen here.
  engine.SetGraphicAlpha(1);
  EXPECT_EQ(engine.GraphicAlpha(), 0);
}

TEST(NullEngines, TheMovementEngineIsLockedAndStaticFacingRightWithSignMinusOne) {
  actors::NullMovementEngine engine;
  // Each setter asks for something other than the fixed answer, so a stored value would show up in
  // the checks below.
  engine.SetSpeed(5);
  engine.SetLockMovement(false);
  engine.SetStatic(false);
  engine.SetIsMoving(true);
  engine.SetUsingHorizontalBound(true);
  engine.SetMovementBound({1, 2, 3, 4});
  engine.Teleport({3, 3, 3});
  // Sign and vector disagree: -1 stands for left elsewhere, while the vector points right. Code
  // that mixes the two gets opposite sides for this engine.
  EXPECT_EQ(engine.DirectionSign(), -1);
  EXPECT_EQ(engine.FacingDirection(), (Vec3{1, 0, 0}));
  EXPECT_EQ(engine.CurrentDirection(), Vec3{});
  EXPECT_EQ(engine.CurrentPosition(), Vec3{});
  EXPECT_EQ(engine.Speed(), 0);
  EXPECT_TRUE(engine.LockMovement());
  EXPECT_TRUE(engine.Static());
  // The horizontal bound was switched on and a bound was set above, yet these flags all stay
  // false.
  for (bool answer :
       {engine.IsMoving(), engine.UsingHorizontalBound(), engine.UsingVerticalBound(), engine.ReachBoundLeft(),
        engine.ReachBoundRight(), engine.ReachBoundTop(), engine.ReachBoundBottom(), engine.ReachBound()})
    EXPECT_FALSE(answer);
  // The addresses are compared, so the getter has to return the shared zero bound itself and not
  // an equal copy.
  EXPECT_EQ(&engine.MovementBound(), &framework::Bound2D::zero);
  // The point comes back unchanged although the reported bound is zero; really clamping to that
  // bound would give another point.
  EXPECT_EQ(engine.Bound(Vec3{7, 8, 9}), (Vec3{7, 8, 9}));
  EXPECT_FALSE(engine.MoveTo({1, 1, 0}));
  EXPECT_FALSE(engine.MoveTo({1, 1, 0}, 2));
  EXPECT_FALSE(engine.MoveDirection({1, 0, 0}));
  EXPECT_FALSE(engine.MoveDirection({1, 0, 0}, 2));
}

TEST(NullEngines, TheInputHandlerIsLockedAndIdle) {
  actors::NullInputHandler input;
  input.SetActive(true);
  input.SetLock(false);
  input.SetJoystickDirection({1, 1});
  input.SetIsHoldingAttackButton(true);
  int calls = 0;
  // The callback is accepted but not run by the invoke below. It captures the counter by
  // reference, so the counter is declared first and outlives the subscription.
  auto sub = input.SubscribeControl(actors::ControlCode::Move, [&] { ++calls; });
  input.InvokeControl(actors::ControlCode::Move);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(input.Active());
  EXPECT_FALSE(input.IsUsingJoystick());
  EXPECT_TRUE(input.Lock());
  EXPECT_EQ(input.JoystickDirection(), Vec2{});
  EXPECT_EQ(input.JoystickDirectionScalar(), 0);
  EXPECT_FALSE(input.IsHoldingAttackButton());
}

TEST(NullEngines, TheStatGroupGivesDefaultsButZeroForALastValue) {
  actors::NullStatGroup stats;
  auto mod = std::make_shared<actors::StatModifier>(1.0f, actors::StatModType::Flat, nullptr);
  stats.AddStat("Hp", 10, 0, 100);
  stats.AddModifier("Hp", mod, nullptr);
  // The setters drop the value and return the group itself, so a chain of calls works on the null
  // group too.
  EXPECT_EQ(&stats.SetBaseValue("Hp", 5), &stats);
  EXPECT_EQ(&stats.SetMinValue("Hp", 1), &stats);
  EXPECT_EQ(&stats.SetMaxValue("Hp", 9), &stats);
  EXPECT_TRUE(stats.StatNames().empty());
  EXPECT_TRUE(stats.GetModifiers("Hp").empty());
  EXPECT_FALSE(stats.HasStat("Hp"));
  EXPECT_FALSE(stats.HasModifier("Hp", mod));
  // The caller's fallback of 12 comes back, not the 10 from AddStat or the 5 from SetBaseValue.
  // GetLastValue below takes a fallback as well but ignores it and gives 0.
  EXPECT_EQ(stats.GetBaseValue("Hp", 12), 12);
  EXPECT_EQ(stats.GetValue("Hp", 12), 12);
  EXPECT_EQ(stats.GetLastValue("Hp", 12), 0);
  EXPECT_EQ(stats.GetMinConstraint("Hp"), 0);
  // With a lower limit of 0 and the largest float as the upper one, clamping to these constraints
  // leaves any finite value from 0 up as it is.
  EXPECT_EQ(stats.GetMaxConstraint("Hp"), std::numeric_limits<float>::max());
  EXPECT_EQ(stats.CountModifierFromSource("Hp", nullptr), 0);
}

TEST(NullEngines, TheHealthStoresWhatIsSetButHasNoPercentage) {
  actors::NullHealth health;
  health.SetMaxHealth(10);
  health.SetCurrentHealth(5);
  health.SetInvincible(true);
  health.Damage(3, actors::DamageType::Magic);
  EXPECT_EQ(health.MaxHealth(), 10);
  EXPECT_EQ(health.CurrentHealth(), 5);
  EXPECT_TRUE(health.Invincible());
  // The percentage is not worked out from the stored values: 5 of 10 still gives 0. Code that
  // needs a ratio cannot rely on the two getters agreeing with this one.
  EXPECT_EQ(health.HealthPercentage(), 0);
}

// The least that makes a concrete status. Its address serves as a non-null start value for the out
// parameters below.
class Placeholder : public actors::BaseStatus {
public:
  std::string_view ClassName() const override { return "Placeholder"; }
};

TEST(NullEngines, TheStatusEngineIsLockedAndImmuneByClassOnly) {
  actors::NullStatusEngine status;
  status.SetIsLocked(false);
  EXPECT_TRUE(status.IsLocked());
  status.SetUsingStatusThreshold(true);
  EXPECT_TRUE(status.UsingStatusThreshold());
  // Immunity depends on how the question is put: a class name gets true, a tag or a list of tags
  // gets false.
  EXPECT_TRUE(status.IsImmune("StunStatus"));
  EXPECT_FALSE(status.IsImmuneTag("fire"));
  EXPECT_FALSE(status.IsImmuneTags({"fire"}));
  EXPECT_EQ(status.CountStatus("StunStatus"), 0);
  EXPECT_EQ(status.CountStatus("StunStatus", nullptr), 0);
  EXPECT_FALSE(status.HasStatusWithTag("fire"));
  EXPECT_FALSE(status.HasStatus("StunStatus"));
  // This is true although the status list is empty and HasStatus with the same source is false. It
  // cannot be taken as a sign that there is a status to fetch.
  EXPECT_TRUE(status.HasStatusFromSource(&status));
  EXPECT_FALSE(status.HasStatus("StunStatus", &status));
  EXPECT_TRUE(status.Statuses().empty());
  EXPECT_EQ(status.GetStatus("StunStatus"), nullptr);
  EXPECT_EQ(status.GetStatus("StunStatus", &status), nullptr);
  // A real template whose builder does nothing, so the refusals below do not come from a missing
  // template.
  const actors::StatusTemplate templ(engine::Template::FromBuilder("Stun", [](engine::GameObject&) {}));
  EXPECT_EQ(status.AddStatus(nullptr, templ, true), nullptr);
  Placeholder placeholder;
  actors::BaseStatus* out = &placeholder; // must be cleared
  EXPECT_FALSE(status.TryAddStatus(nullptr, templ, out, true));
  EXPECT_EQ(out, nullptr);
  // The first call set the pointer to null, so it is filled again; otherwise the second check
  // would pass without the call clearing anything.
  out = &placeholder;
  EXPECT_FALSE(status.TryAddStatusDeferredStart(nullptr, templ, out, true));
  EXPECT_EQ(out, nullptr);
}

TEST(NullEngines, TheTargetFinderSeesNoOneAndTheCalculatorFailsEveryHit) {
  actors::NullTargetFinder finder;
  finder.SetIsUpdatingTargetEnemy(true);
  EXPECT_FALSE(finder.IsUpdatingTargetEnemy());
  EXPECT_FALSE(finder.HasEnemyInSight());
  EXPECT_FALSE(finder.HasAllyInSight());
  EXPECT_TRUE(finder.Enemies().empty());
  EXPECT_TRUE(finder.Allies().empty());
  EXPECT_EQ(finder.CurrentTargetEnemy(), nullptr);
  EXPECT_EQ(finder.NumberOfEnemyInSight(), 0);

  // The whole text is compared, which fixes the labels, their order, the spelling of the flags and
  // the default damage type. Adding a field to the result means changing this string.
  EXPECT_EQ(actors::HitResult::FailedResult.ToString(),
            "Success: False, Immune: False, Critical: False, LastHit: False, Hurt: False, Evade: False, Block: False, "
            "Damage: 0, DamageType: Physical");
  // An invincible hit is immune and also not a success, so code that checks Success alone cannot
  // tell it from a plain failure.
  EXPECT_TRUE(actors::HitResult::InvincibleHitResult.Immune);
  EXPECT_FALSE(actors::HitResult::InvincibleHitResult.Success);
}

TEST(NullEngines, EachKindIsOneSharedInstance) {
  EXPECT_EQ(&actors::NullAnimationEngine::Shared(), &actors::NullAnimationEngine::Shared());
  // The two classes are different types, so both addresses are cast to void* to be comparable. Two
  // living objects of different kinds have different addresses.
  EXPECT_NE(static_cast<void*>(&actors::NullHealth::Shared()), static_cast<void*>(&actors::NullStatGroup::Shared()));
}

} // namespace
