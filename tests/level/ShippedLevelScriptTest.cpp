// The developer's builder showcase on the shipped sheets, layouts, templates and skeletons,
// through the real builders, the Lua bridge and the command factory, headless.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/ShippedLevelStage.h"
#include "level/fixtures/ShippedSheet.h"

namespace {

TEST(ShippedLevelScript, BuildsEveryKindOfActorAndSignalsInOrder) {
  levelstage::ShippedLevelStage stage;
  levelstage::ShippedLevelStage::Options options;
  options.withDevWorld = true;
  ASSERT_NO_FATAL_FAILURE(stage.BuildStage(std::move(options)));
  auto row = stage.models->WorldRepo().Get(testsupport::kDevWorldRowId);
  ASSERT_NE(row, nullptr);

  std::vector<std::string> happened;
  for (const char* key :
       {framework::EventKey::StartPlaying, framework::EventKey::StopPlaying, framework::EventKey::LevelComplete}) {
    framework::EventBus::AddListener(key, framework::Callback<>([&happened, key] {
                                       happened.push_back(std::string(key) + "@" +
                                                          std::to_string(engine::Time::FrameCount()));
                                     }));
  }

  engine::LogCapture log;
  ASSERT_TRUE(stage.RunScript(row, "Levels/" + row->LuaFile(), "Level Script", "Ninja"));

  // The world and every actor exist at once; the signals follow over the frames.
  auto* view = stage.view;
  auto& world = stage.world;
  ASSERT_GE(view->Root()->ChildCount(), 1u);
  EXPECT_EQ(view->Root()->GetChild(0)->Owner()->Name(), "DevBuilders");
  EXPECT_TRUE(world->HasPoint("Spine"));
  for (const char* id : {"Hero", "Root", "Mom", "Mock", "Scanner", "Dialog", "Eraser", "OverlayImage", "Chat", "Camera",
                         "ConnectPoints", "Hint", "Ground", "Aim", "Bridge", "ABOptions"}) {
    EXPECT_TRUE(world->HasActor(id)) << id;
  }
  EXPECT_EQ(world->FindActor("Hero")->Animator().GetDuration("walk") > 0, true);
  stage.Frames(240);

  ASSERT_EQ(happened.size(), 3u) << ::testing::PrintToString(happened);
  EXPECT_THAT(happened[0], ::testing::StartsWith("stplaying@"));
  EXPECT_THAT(happened[1], ::testing::StartsWith("stopplaying@"));
  EXPECT_THAT(happened[2], ::testing::StartsWith("lvcom@"));
  // 100 ms, then the shorter of the two waits (500 ms), then a second.
  auto frameOf = [&](int i) { return std::stoi(happened[i].substr(happened[i].find('@') + 1)); };
  EXPECT_NEAR(frameOf(1) - frameOf(0), 30, 1);
  EXPECT_NEAR(frameOf(2) - frameOf(1), 60, 1);
  for (const auto& line : log.Lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

} // namespace
