// The template form of the world load: the level row's template becomes the world, first under
// the view root, and its points are the world's points.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/commands/actors/LoadWorld.h"

namespace {

TEST(LoadWorldTemplateTest, TheRowsTemplateBecomesTheWorldWithItsPoints) {
  levelharness::Level level;
  // Something already under the root: the world goes before it.
  level.scene->CreateGameObject("Earlier")->GetTransform()->SetParent(level.Root(), false);
  // The garden row refers to its template by this path, so the template must be registered before
  // Execute; without it the load faults, as the next test shows.
  engine::Templates::Register("Layouts/Garden", engine::Template::Parse(nlohmann::json::parse(R"({
    "name": "GardenTemplate",
    "children": [{"name": "Points", "children": [{"name": "Door", "transform": {"position": [3, 1, 0]}}]}]
  })"),
                                                                        "test"));
  auto load =
      level::commands::MakeCommand<level::commands::LoadWorld>(level.world, "garden", &level.models->WorldRepo());
  auto run = load->Execute();
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  engine::Transform* first = level.Root()->GetChild(0);
  // The object takes the world id given to the command, not the template's own name
  // "GardenTemplate". Being child 0 puts it ahead of "Earlier".
  EXPECT_EQ(first->Owner()->Name(), "garden");
  EXPECT_EQ(level.world->FindPoint("Door").Position(), engine::Vec3(3, 1, 0));
  // Registration goes through static calls and is not tied to level, so the test takes its
  // template out again. The next test needs "garden" to have none.
  engine::Templates::Unregister("Layouts/Garden");
}

TEST(LoadWorldTemplateTest, AnUnknownWorldOrAMissingTemplateFailsTheLoad) {
  levelharness::Level level;
  // Two different causes: "nowhere" has no row in the repository, while "garden" has a row whose
  // template is not registered here.
  for (const char* worldId : {"nowhere", "garden"}) {
    SCOPED_TRACE(worldId);
    auto load =
        level::commands::MakeCommand<level::commands::LoadWorld>(level.world, worldId, &level.models->WorldRepo());
    EXPECT_TRUE(load->Execute().IsFaulted());
  }
}

TEST(LoadWorldTemplateTest, AnEmptyTemplatePrefabHasItsPointsAtZero) {
  levelharness::Level level;
  auto load =
      level::commands::MakeCommand<level::commands::LoadWorld>(level.world, "garden", &level.models->WorldRepo());
  // Called directly on the command, without Execute, so no registered template is needed. The new
  // object is named after the first argument and gets a "Points" child.
  load->CreateTemplatePrefab("Blank", "unused");
  engine::Transform* blank = level.Root()->Find("Blank");
  ASSERT_NE(blank, nullptr);
  ASSERT_NE(blank->Find("Points"), nullptr);
  EXPECT_EQ(blank->Find("Points")->LocalPosition(), engine::Vec3());
}

} // namespace
