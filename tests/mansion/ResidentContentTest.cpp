// The shipped residents: every renter and pet of the sample sheet, and the owner, built from
// their templates with their skeletons, states and mover.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/animation/SkeletalAnimationEngine.h"
#include "actors/core/Actor.h"
#include "actors/core/TeamModel.h"
#include "actors/graphic/SkeletalGraphicEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SortingLayers.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "game/config/SheetConfig.h"
#include "game/data/SheetRecords.h"
#include "game/repositories/Repositories.h"
#include "level/fixtures/ShippedSheet.h"
#include "mansion/residents/PetView.h"
#include "mansion/residents/Resident.h"
#include "mansion/residents/ResidentComponents.h"
#include "mansion/residents/ResidentStates.h"
#include "support/EngineState.h"

namespace mansiontest {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

// Builds each shipped resident from its template and checks that its parts fit together: actor
// type, states, mover, skeleton and animations. ShippedResidents reads the prefab paths from the
// sheet and tags each with a kind, and the test uses that kind to decide which components must be
// present and which must be absent. The record and component types have to be registered before
// the sheet is loaded and the templates are built. A failed ASSERT ends the whole test, so
// residents after the failing one are not checked in that run.
enum class Kind { Renter, Pet, Owner };

struct Shipped {
  std::string prefab;
  Kind kind;
};

// The renters' and pets' prefab paths from the shipped sheet, and the owner.
std::vector<Shipped> ShippedResidents() {
  std::vector<Shipped> out;
  // The sheet's rows are read into these record types, so both registrations come before the load.
  game::RegisterSheetRecords();
  game::RegisterSheetConfigRecord();
  auto sheet = testsupport::LoadShippedGameData();
  // An unreadable sheet gives an empty list, which the test's count check turns into a failure.
  if (!sheet) return out;
  const game::RenterRepository renters(sheet->GetSheet<game::RenterData>());
  for (const auto& renter : renters.Renters())
    out.push_back({renter->PrefabPath(), Kind::Renter});
  const game::PetRepository pets(sheet->GetSheet<game::PetData>());
  for (const auto& pet : pets.Pets())
    out.push_back({pet->PrefabPath(), Kind::Pet});
  // Added by hand, since the owner comes from neither the renter nor the pet rows.
  out.push_back({"Renters/Actor_Verrit", Kind::Owner});
  return out;
}

TEST(ResidentContent, EveryShippedResidentBuildsWithItsSkeletonStatesAndMover) {
  engine::Engine engine;
  testsupport::EngineState state;
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  engine::RegisterEngineComponents();
  engine::skeleton::RegisterSkeletonComponents();
  mansion::RegisterResidentComponents();
  const std::vector<Shipped> residents = ShippedResidents();
  // Also keeps the loop below from passing with nothing to check.
  ASSERT_EQ(residents.size(), 12u); // eight renters, three pets, the owner
  for (const Shipped& shipped : residents) {
    SCOPED_TRACE(shipped.prefab);
    // Made anew for each resident and before its template is built, so a warning counts against
    // the prefab that caused it.
    LogCapture log;
    GameObject* object = engine::Templates::Instantiate(shipped.prefab);
    ASSERT_TRUE(object);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    auto* actor = object->GetComponent<actors::Actor>();
    ASSERT_TRUE(actor);
    // Comparing two truth values checks both directions: a renter must have this type, and a pet
    // or the owner must not.
    EXPECT_EQ(dynamic_cast<mansion::RenterActor*>(actor) != nullptr, shipped.kind == Kind::Renter);
    EXPECT_EQ(dynamic_cast<mansion::PetActor*>(actor) != nullptr, shipped.kind == Kind::Pet);
    EXPECT_EQ(object->GetComponent<mansion::PetView>() != nullptr, shipped.kind == Kind::Pet);
    EXPECT_NE(dynamic_cast<actors::SkeletalAnimationEngine*>(&actor->AnimationEngine()), nullptr);
    EXPECT_NE(dynamic_cast<actors::SkeletalGraphicEngine*>(&actor->GraphicEngine()), nullptr);
    ASSERT_TRUE(actor->GraphicTransform());
    EXPECT_GT(actor->Height(), 0.0f);

    auto* idle = object->GetComponent<mansion::IdleState>();
    auto* sleep = object->GetComponent<mansion::SleepState>();
    auto* walk = object->GetComponent<mansion::MoveWaypointState>();
    ASSERT_TRUE(idle && sleep && walk);
    EXPECT_EQ(object->GetComponent<mansion::PayRentDueState>() != nullptr, shipped.kind == Kind::Renter);
    // The stay is drawn between these two, so a swapped pair in a template would leave no valid
    // range.
    EXPECT_LE(idle->minDuration, idle->maxDuration);
    EXPECT_LE(sleep->minDuration, sleep->maxDuration);
    EXPECT_LE(walk->minDuration, walk->maxDuration);
    // A zero minimum could end a sleep or a walk as soon as it begins; the idle minimum is not
    // held to this.
    EXPECT_GT(sleep->minDuration, 0.0f);
    EXPECT_GT(walk->minDuration, 0.0f);
    if (shipped.kind == Kind::Owner) {
      EXPECT_EQ(walk->Mover(), nullptr); // the owner never walks
    } else {
      auto* resident = dynamic_cast<mansion::Resident*>(actor);
      ASSERT_TRUE(resident->Mover());
      // The state and the resident must share one mover, or the state would steer something other
      // than what moves the actor.
      EXPECT_EQ(walk->Mover(), resident->Mover());
      EXPECT_GT(resident->Mover()->Speed(), 0.0f);
      // The actor steps before the mover, so a walk starts and stops on the frame it is told.
      int actorAt = -1, moverAt = -1;
      for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        // Indexes follow the component order on the object: actor at 2 and mover at 4 passes. A
        // mover on another object leaves moverAt at -1 and fails.
        if (object->ComponentAt(i) == actor) actorAt = static_cast<int>(i);
        if (object->ComponentAt(i) == resident->Mover()) moverAt = static_cast<int>(i);
      }
      EXPECT_LT(actorAt, moverAt);
    }

    // Every animation a state names is in the skeleton, with pictures for its slots.
    auto* skeleton = object->GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    ASSERT_TRUE(skeleton && skeleton->Valid());
    auto data = skeleton->GetSkeletonData();
    ASSERT_TRUE(data->Atlas());
    // Names are taken from the built states, so a template that overrides one is checked with its
    // own value. Renters add a fourth for paying rent.
    std::vector<std::string> names{idle->idleAnim, sleep->sleepAnim, walk->walkAnim};
    if (auto* pay = object->GetComponent<mansion::PayRentDueState>()) names.push_back(pay->anim);
    for (const std::string& name : names) {
      // Stops on a missing animation, because the next line dereferences the result.
      ASSERT_TRUE(data->FindAnimation(name)) << name;
      EXPECT_GT(data->FindAnimation(name)->Duration(), 0.0f) << name;
    }
    // The same names are then asked of the actor's own animation engine, after initialization,
    // since finding them in the skeleton data does not prove that the actor can reach them.
    actor->InitializeActor(actors::TeamModel::NullModel());
    for (const std::string& name : names)
      EXPECT_TRUE(actor->AnimationEngine().HasAnimation(name)) << name;
  }
}

} // namespace
} // namespace mansiontest
