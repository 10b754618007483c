/*
 * Callers can use an engine reference without a null check, because each class here answers with
 * fixed values, empty results or a refusal. Commands are dropped, so a setter followed by its
 * getter usually gives the fixed value and not the one just set. The exceptions are the animation
 * lock, the health values and the status threshold switch, which are kept in the shared instance
 * and read back by its other users. The answers are chosen per method, so a caller must not take
 * one of them as proof that an actor has the engine.
 */
#pragma once

// The do-nothing engines every Actor falls back to, one shared instance of each for the
// whole process: an actor without an engine of a kind behaves as locked, static and empty.
// They keep no per-actor state; the few values they store are shared by every actor that
// uses them. The classes are open so that tests and special actors can build on them.

#include <string>
#include <vector>

#include "actors/core/ActorEngines.h"

namespace actors {

// Drops all drawing commands, tints and flashes included.
class NullGraphicEngine : public IGraphicEngine {
public:
  static NullGraphicEngine& Shared();

  // Stays 0 whatever SetGraphicAlpha was given. A fade that waits for the alpha to rise would not
  // finish here, while one that waits for 0 is done at once.
  float GraphicAlpha() const override { return 0; }
  void Initialize() override {}
  void SetActiveRenderer(bool) override {}
  void SetActiveTintBlack(bool) override {}
  void SetTintColorAlpha(float) override {}
  void SetTintColor(engine::Color) override {}
  void SetGraphicAlpha(float) override {}
  void SetFlashAmount(float) override {}
  void FlashColor(float, int) override {}
  void ClearFlashColor() override {}
};

// Knows no animation and plays none. Requests to change animation are dropped or answered with
// false, and questions about a named one say that it is missing.
class NullAnimationEngine : public IAnimationEngine {
public:
  static NullAnimationEngine& Shared();

  // A scale of 1 leaves sizes multiplied or divided by it unchanged.
  float ObjectRelativeScale() const override { return 1; }
  // Stored: a lock set through one actor holds for every actor that uses this engine.
  bool Lock() const override { return lock_; }
  void SetLock(bool lock) override { lock_ = lock; }
  // True, so code that waits for the current animation to end goes on instead of waiting for one
  // that was not started.
  bool IsCurrentAnimationComplete() const override { return true; }
  std::string CurrentAnimationName() const override { return {}; }
  // SetTimeScale is ignored, so a caller that saves the scale, changes it and restores it reads 1
  // throughout.
  float TimeScale() const override { return 1; }
  void SetTimeScale(float) override {}
  bool ClearStateOnDisable() const override { return false; }
  void SetClearStateOnDisable(bool) override {}
  void Initialize() override {}
  void InitializeDefaultSet() override {}
  void Tick() override {}
  // The handler is dropped and not called. The subscription returned is a default one with nothing
  // behind it.
  engine::Subscription SubscribeEvent(TrackEventHandler) override { return {}; }
  // Leaves the caller's subscription as it is.
  void UnsubcribeEvent(engine::Subscription&) override {}
  void InterruptAnimation() override {}
  void ChangeAnimationSet(const std::string&) override {}
  void ChangeToDefaultAnimationSet() override {}
  void ResetPose() override {}
  void SetFlipX(bool) override {}
  void SetFlipY(bool) override {}
  void SetActiveRagdoll(bool) override {}
  // A wait of this length ends at once. Code that divides by a duration has to check for 0 first.
  float GetAnimationDuration(const std::string&) const override { return 0; }
  // 0 for any frame number, so frame 30 and frame 0 fall on the same moment.
  float FrameToSeconds(int) const override { return 0; }
  void SetSkin(const engine::skeleton::Skin*) override {}
  void ApplySkin() override {}
  // The out parameter is cleared as well, so a caller that ignores the result finds null and not a
  // pointer left from before.
  bool TryFindSkin(const std::string&, const engine::skeleton::Skin*& skin) const override {
    skin = nullptr;
    return false;
  }
  const engine::skeleton::Animation* FindAnimation(const std::string&) const override { return nullptr; }
  // 0 for every name, so the index does not tell whether a slot exists.
  int FindSlotIndex(const std::string&) const override { return 0; }
  const engine::skeleton::EventData* FindEvent(const std::string&) const override { return nullptr; }
  // Null for every name; callers that attach something to a bone have to check.
  engine::skeleton::Bone* FindBone(const std::string&) const override { return nullptr; }
  // The bone handler is dropped, so changes it would make to a pose do not happen.
  engine::Subscription UpdateLocal(BoneUpdateHandler) override { return {}; }
  std::vector<std::string> GetAnimationNamesContainString(const std::string&) const override { return {}; }
  bool HasAnimation(const std::string&) const override { return false; }
  bool IsPlaying(const std::string&) const override { return false; }
  void ChangeAnimation(const std::string&, bool, bool) override {}
  void ForceChangeAnimation(const std::string&, bool, bool) override {}
  // False for any name: no animation was set. The plain ChangeAnimation calls give no such sign.
  bool EnsureSetAnimation(const std::string&, bool, bool) override { return false; }
  bool ForceEnsureSetAnimation(const std::string&, bool, bool) override { return false; }

  // Beyond the interface.
  float SkeletonAlpha() const { return 1; }
  // Ignored, so SkeletonAlpha keeps reading 1.
  void SetSkeletonAlpha(float) {}
  void SetActiveRenderer(bool) {}
  void SetTintColor(engine::Color) {}
  void SetTintColorAlpha(float) {}
  void SetWhiteFadingAmount(float) {}

private:
  // The one value this class stores. It starts unlocked, and a caller that sets it should also
  // clear it, since no other method here does.
  bool lock_ = false;
};

// Stands still at the origin and refuses to move. Its false results match what
// SimpleMovementEngine returns while locked, so callers need no separate case.
class NullMovementEngine : public IMovementEngine {
public:
  static NullMovementEngine& Shared();

  float DirectionSign() const override { return -1; }
  engine::Vec3 FacingDirection() const override { return {1, 0, 0}; }
  // With the lock below, this is what SimpleMovementEngine::CopyState takes over from this engine:
  // speed 0 and movement locked.
  float Speed() const override { return 0; }
  void SetSpeed(float) override {}
  bool LockMovement() const override { return true; }
  // Unlocking is ignored too; the lock still reads true after SetLockMovement(false).
  void SetLockMovement(bool) override {}
  // Refers to a constant of the rectangle type, so the reference does not depend on this object.
  // Both bound switches read false, so the rectangle is not meant for clamping.
  const framework::Bound2D& MovementBound() const override { return framework::Bound2D::zero; }
  void SetMovementBound(const framework::Bound2D&) {}
  bool UsingHorizontalBound() const override { return false; }
  void SetUsingHorizontalBound(bool) override {}
  bool UsingVerticalBound() const override { return false; }
  void SetUsingVerticalBound(bool) override {}
  bool IsMoving() const override { return false; }
  void SetIsMoving(bool) override {}
  bool Static() const override { return true; }
  void SetStatic(bool) override {}
  // No edge is reported as reached, so code that turns round at an edge does not turn for this
  // engine.
  bool ReachBoundLeft() const override { return false; }
  bool ReachBoundRight() const override { return false; }
  bool ReachBoundTop() const override { return false; }
  bool ReachBoundBottom() const override { return false; }
  bool ReachBound() const override { return false; }
  engine::Vec3 CurrentDirection() const override { return {}; }
  // A fixed origin and not the actor's place: distances measured from it are distances from (0, 0,
  // 0), and Teleport does not change it.
  engine::Vec3 CurrentPosition() const override { return {}; }
  void Initialize(Actor&) override {}
  void Teleport(engine::Vec3) override {}
  void SyncGraphicRotation(engine::Vec3) override {}
  void FlipFacingDirection() override {}
  void LookAt(engine::Vec3) override {}
  // Returned unchanged, just as SimpleMovementEngine does with both bounds switched off.
  engine::Vec3 Bound(engine::Vec3 position) override { return position; }
  void Bound() override {}
  // False means that no step was taken, here and in the other three moves.
  bool MoveTo(engine::Vec3) override { return false; }
  bool MoveDirection(engine::Vec3) override { return false; }
  void Tick() override {}
  void CopyState(IMovementEngine&) override {}
  bool MoveTo(engine::Vec3, float) override { return false; }
  bool MoveDirection(engine::Vec3, float) override { return false; }
};

// Inactive and locked for good: the setters cannot change either answer, and no control code leads
// to an action.
class NullInputHandler : public IInputHandler {
public:
  static NullInputHandler& Shared();

  bool Active() const override { return false; }
  void SetActive(bool) override {}
  bool Lock() const override { return true; }
  void SetLock(bool) override {}
  bool IsUsingJoystick() const override { return false; }
  void SetIsUsingJoystick(bool) override {}
  // A zero vector, with a zero scalar to match, even after a direction was set: the stick reads as
  // being at rest.
  engine::Vec2 JoystickDirection() const override { return {}; }
  void SetJoystickDirection(engine::Vec2) override {}
  float JoystickDirectionScalar() const override { return 0; }
  void SetJoystickDirectionScalar(float) override {}
  void Initialize(Actor&) override {}
  void Tick() override {}
  // The action is let go at once, since InvokeControl would not run it. Ending the default
  // subscription returned has no action to remove.
  engine::Subscription SubscribeControl(ControlCode, std::function<void()>) override { return {}; }
  void UnsubscribeControl(ControlCode, engine::Subscription&) override {}
  void InvokeControl(ControlCode) override {}

  // Beyond the interface.
  bool IsHoldingAttackButton() const { return false; }
  // Ignored, so the button keeps reading as released.
  void SetIsHoldingAttackButton(bool) {}
};

// Holds no stats and accepts none. Reads fall back on the caller's default where the method has
// one, so the default passed decides the outcome.
class NullStatGroup : public IStatGroup {
public:
  static NullStatGroup& Shared();

  std::vector<std::string> StatNames() const override { return {}; }
  // Adding is ignored: HasStat stays false and StatNames stays empty afterwards.
  void AddStat(const std::string&, float, float, float) override {}
  // The same id for every listener, none of which is kept or called. It must not be used to tell
  // listeners apart; RemoveListener ignores it anyway.
  Stat::ListenerId AddListener(const std::string&, Stat::Listener) override { return 0; }
  void RemoveListener(const std::string&, Stat::ListenerId) override {}
  // Returns the group itself so that chained setter calls still work, although none of them stores
  // a value.
  IStatGroup& SetBaseValue(const std::string&, float, bool = true) override { return *this; }
  IStatGroup& SetMinValue(const std::string&, float) override { return *this; }
  IStatGroup& SetMaxValue(const std::string&, float) override { return *this; }
  float GetBaseValue(const std::string&, float defaultValue = 0) const override { return defaultValue; }
  // GetValue(name, 5) gives 5 for any name. ActorStatBridge asks with a default of 0, so an actor
  // on this group starts with its health set to 0.
  float GetValue(const std::string&, float defaultValue = 0) const override { return defaultValue; }
  // 0, not the default.
  float GetLastValue(const std::string&, float = 0) const override { return 0; }
  // Forms a range with GetMaxConstraint that runs from 0 to the largest float: limiting -3 to it
  // gives 0, while 250 passes unchanged.
  float GetMinConstraint(const std::string&) const override { return 0; }
  float GetMaxConstraint(const std::string&) const override;
  const std::vector<ModifierPtr>& GetModifiers(const std::string&) const override;
  // The modifier is not kept, so HasModifier is still false for it and the counts stay 0.
  void AddModifier(const std::string&, const ModifierPtr&, ModifierSource) override {}
  void RemoveModifier(const std::string&, const ModifierPtr&) override {}
  void RemoveModifiersFromSource(ModifierSource) override {}
  void ClearAllModifiers() override {}
  int CountModifierFromSource(const std::string&, ModifierSource) const override { return 0; }
  bool HasStat(const std::string&) const override { return false; }
  bool HasModifier(const std::string&, const ModifierPtr&) const override { return false; }
  // Copies nothing: this group stays empty whatever the source holds.
  void Copy(const IStatGroup&, float) override {}
  void Copy(const IStatGroup&, const std::vector<std::string>&, float) override {}
  void CalculateStats() override {}

  // Beyond the interface.
  void OnValidate() {}
};

// Its values are stored and shared by every actor without a health of its own.
class NullHealth : public IHealth {
public:
  static NullHealth& Shared();

  // Kept and never raised.
  engine::Subscription SubscribeValueChanged(ValueListener listener) override;
  bool Initialized() const override { return initialized_; }
  void SetInitialized(bool value) override { initialized_ = value; }
  // Reads back the last value set through any user of the instance, with no limit applied from the
  // minimum or maximum.
  float CurrentHealth() const override { return current_; }
  // Stores without raising valueChanged_, so a listener does not hear of it.
  void SetCurrentHealth(float value) override { current_ = value; }
  float MaxHealth() const override { return max_; }
  void SetMaxHealth(float value) override { max_ = value; }
  float MinHealth() const override { return min_; }
  void SetMinHealth(float value) override { min_ = value; }
  bool Invincible() const override { return invincible_; }
  // Has no effect on Damage, which does nothing either way.
  void SetInvincible(bool value) override { invincible_ = value; }
  // Not worked out from the stored values: with 50 of 100 set it is still 0. That also avoids a
  // division by the initial maximum of 0.
  float HealthPercentage() const override { return 0; }
  void Initialize() override {}
  // The stored values survive this; callers that want a fresh state must set them, as
  // ActorStatBridge::Reset does.
  void Reset() override {}
  // Takes nothing off the stored health, so damage cannot bring it down to the minimum.
  void Damage(float, DamageType) override {}
  void Healing(float) override {}
  // Drops the listener, unlike SubscribeValueChanged, which keeps it.
  engine::Subscription SubscribeRecieveDamageEvent(DamageListener) override { return {}; }

private:
  // Becomes true for all users as soon as one of them sets it, for example an ActorStatBridge
  // built on an actor with this health.
  bool initialized_ = false;
  float current_ = 0;
  float max_ = 0;
  float min_ = 0;
  bool invincible_ = false;
  engine::Event<IHealth&> valueChanged_;
};

// Carries no status and takes none on. Adding gives null or false, and clearing has no work to do.
class NullStatusEngine : public IStatusEngine {
public:
  static NullStatusEngine& Shared();

  // Always locked; setting it is ignored.
  bool IsLocked() const override { return true; }
  void SetIsLocked(bool) override {}
  // Stored, unlike the lock: switching it for one actor switches it for the others on this engine.
  bool UsingStatusThreshold() const override { return usingThreshold_; }
  void SetUsingStatusThreshold(bool value) override { usingThreshold_ = value; }
  void Initialize(Actor&) override {}
  void Tick(float) override {}
  void LateTick(float) override {}
  void SetActiveRenderer(bool) override {}
  void SetImmune(std::string_view, bool) override {}
  // Immune to every status by name, and SetImmune(name, false) does not lift it. The tag questions
  // answer false instead, so the two kinds of check are not interchangeable.
  bool IsImmune(std::string_view) const override { return true; }
  void SetImmuneTag(const std::string&, bool) override {}
  bool IsImmuneTag(const std::string&) const override { return false; }
  bool IsImmuneTags(const std::vector<std::string>&) const override { return false; }
  int CountStatus(std::string_view) const override { return 0; }
  int CountStatus(std::string_view, ModifierSource) const override { return 0; }
  bool HasStatusWithTag(const std::string&) const override { return false; }
  bool HasStatus(std::string_view) const override { return false; }
  bool HasStatus(std::string_view, ModifierSource) const override { return false; }
  // With no status at all, every source counts as having one.
  bool HasStatusFromSource(ModifierSource) const override { return true; }
  const StatusList& Statuses() const override;
  // Null even where HasStatusFromSource says true, so a status has to be checked before it is
  // used.
  BaseStatus* GetStatus(std::string_view) const override { return nullptr; }
  BaseStatus* GetStatus(std::string_view, ModifierSource) const override { return nullptr; }
  void ClearStatus(BaseStatus*, bool) override {}
  void ClearAllStatus(bool) override {}
  void ClearStatuses(const std::string&, bool) override {}
  void ClearStatusesOfClass(std::string_view, bool) override {}
  void ClearStatusesOfClassAtOnce(std::string_view, bool) override {}
  void ClearStatusesOfClass(std::string_view, ModifierSource, bool) override {}
  void ClearStatusesFromSource(ModifierSource, bool) override {}
  void AddStatuses(Actor*, const std::vector<StatusTemplate>&) override {}
  // Null tells that no status was made; the caller must not use the result unchecked.
  BaseStatus* AddStatus(Actor*, const StatusTemplate&, bool) override { return nullptr; }
  // Clears the out parameter before refusing, so an old status left in the caller's variable
  // cannot pass for a new one.
  bool TryAddStatus(Actor*, const StatusTemplate&, BaseStatus*& status, bool) override {
    status = nullptr;
    return false;
  }
  bool TryAddStatusDeferredStart(Actor*, const StatusTemplate&, BaseStatus*& status, bool) override {
    status = nullptr;
    return false;
  }

private:
  bool usingThreshold_ = false;
};

// Sees nobody: no enemies, no allies and no current target, however often it is told to update.
class NullTargetFinder : public ITargetFinder {
public:
  static NullTargetFinder& Shared();

  bool HasEnemyInSight() const override { return false; }
  bool HasAllyInSight() const override { return false; }
  bool IsUpdatingTargetEnemy() const override { return false; }
  void SetIsUpdatingTargetEnemy(bool) override {}
  // Both lists are the same empty member, so their addresses do not tell enemies from allies. The
  // reference stays valid as long as the engine does.
  const ActorList& Enemies() const override { return none_; }
  const ActorList& Allies() const override { return none_; }
  Actor* CurrentTargetEnemy() const override { return nullptr; }
  // Ignored: CurrentTargetEnemy is still null right after a target was set.
  void SetCurrentTargetEnemy(Actor*) override {}
  int NumberOfEnemyInSight() const override { return 0; }
  // The actor and the two lists are not kept, so they need not outlive the call.
  void Initialize(Actor&, ActorList&, ActorList&) override {}
  void Tick() override {}
  void UpdateTarget() override {}
  void ForceUpdateTarget() override {}
  void Reset() override {}

private:
  // Const, so users of the shared engine cannot fill it through this class. It also makes the
  // class unassignable.
  const ActorList none_;
};

// Fails every hit, so immunities and temporary modifiers have nothing to act on and are dropped.
class NullDamageCalculator : public IDamageCalculator {
public:
  static NullDamageCalculator& Shared();

  void Initialize(Actor&) override {}
  void SetImmuneDamageType(DamageType, bool) override {}
  void SetImmuneDamageMethod(MethodType, bool) override {}
  // HitResult::FailedResult.
  HitResult CalculateDamage(Actor&, Actor&, DamageSource&, ITagger&) override;
  // Not kept, so no modifier is left over for a later hit by another actor.
  void AddAttackerTemporaryModifier(const std::string&, const ModifierPtr&) override {}
  void AddDefenderTemporaryModifier(const std::string&, const ModifierPtr&) override {}
};

} // namespace actors
