/*
 * Checks the commands that make the camera follow, zoom, shake and change its size. A recording
 * camera is registered as the camera service, so most tests read what a command asked of it, while
 * shaking and moving are checked on real transforms. The commands finish as soon as they have
 * started their effect, and tweens run on in later frames. Tests therefore check the task and the
 * start values right after Execute, and the end values once enough frames have passed. The service
 * must be registered before a command uses it.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"
#include "level/commands/look/CameraCommands.h"
#include "level/fixtures/LevelHarness.h"

namespace {

using ::testing::ElementsAre;

// Records what the commands ask of the camera service.
class RecordingCamera : public framework::IGameplayCamera {
public:
  // Requests these tests do not look at are ignored, so they leave no trace in `calls`.
  void SetSmoothSpeed(float) override {}
  void Shake(const engine::ShakePreset&) override {}
  void Zoom(float amount, float duration) override {
    // std::to_string writes six decimals, so -2 is recorded as "-2.000000". Expected lines have to
    // be spelled the same way.
    calls.push_back("zoom " + std::to_string(amount) + " " + std::to_string(duration));
  }
  void SetFollowTarget(engine::Transform* target, float x, float y) override {
    follow = target;
    calls.push_back("follow " + std::to_string(x) + " " + std::to_string(y));
  }
  void RemoveFollowTarget(engine::Transform* target) override {
    // The target is cleared only if it is the one being followed, so a command that passes the
    // wrong transform leaves `follow` set and is noticed.
    if (target == follow) follow = nullptr;
    calls.push_back("unfollow");
  }
  float Size() override { return size; }
  void SetBackgroundColor(engine::Color) override {}
  void ComputeResolution() override {
    // `fitted` is the size at the last refit and `size` the one currently held. Keeping them apart
    // shows whether a command applied a new size or merely stored it.
    fitted = size;
    ++refits;
  }
  void SetUnitsSize(float value) override { size = value; }
  engine::Vec3 WorldToScreenPoint(engine::Vec3 world) override { return world; }

  std::vector<std::string> calls;
  engine::Transform* follow = nullptr;
  // Both sizes start at 10, the value a failed command must leave behind.
  float size = 10;
  float fitted = 10;
  int refits = 0;
};

class CameraCommandTest : public ::testing::Test {
protected:
  CameraCommandTest() {
    // `camera` can be used here because members are initialized before the constructor body runs.
    framework::ServiceLocator::Register<framework::IGameplayCamera>(camera);
    // Points are the children of "Points" under the loaded world, the root's first child.
    engine::GameObject* loaded = level.scene->CreateGameObject("Layout");
    loaded->GetTransform()->SetParent(level.Root(), false);
    engine::GameObject* points = level.scene->CreateGameObject("Points");
    points->GetTransform()->SetParent(loaded->GetTransform(), false);
    for (auto [name, at] : {std::pair{"Left", engine::Vec3{-4, 1, 0}}, std::pair{"Right", engine::Vec3{6, 2, -1}}}) {
      engine::GameObject* point = level.scene->CreateGameObject(name);
      point->GetTransform()->SetParent(points->GetTransform(), false);
      // Set after the parents, as a world position, so the point ends up at exactly these
      // coordinates whatever its parents' transforms are.
      point->GetTransform()->SetPosition(at);
    }
  }
  // Zoom moves an actor with the id "Camera". Tests that expect it to work must build this one
  // first; without it the command fails.
  std::shared_ptr<level::IActor> CameraActor() {
    return level.world->BuildActor("Camera", level.models->ActorRepo().Get("Box"));
  }

  levelharness::Level level;
  std::shared_ptr<RecordingCamera> camera = std::make_shared<RecordingCamera>();
};

TEST_F(CameraCommandTest, FollowAndUnfollowTheActorsTransform) {
  auto cat = level.world->BuildActor("Cat", level.models->ActorRepo().Get("Cat"));
  EXPECT_TRUE(level.factory->CameraFollow("Cat", 1.5f, -2)->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(camera->follow, cat->Transform());
  EXPECT_TRUE(level.factory->CameraUnfollow("Cat")->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(camera->follow, nullptr);
  EXPECT_THAT(camera->calls, ElementsAre("follow 1.500000 -2.000000", "unfollow"));
}

TEST_F(CameraCommandTest, MissingActorsFailWithoutEffect) {
  engine::LogCapture log;
  EXPECT_TRUE(level.factory->CameraFollow("Nobody", 0, 0)->Execute().IsFaulted());
  EXPECT_TRUE(level.factory->CameraUnfollow("Nobody")->Execute().IsFaulted());
  // Both points exist, so the missing "Camera" actor alone makes this fail. It must do so before
  // the start size of 3 is stored, which the check for 10 below confirms.
  EXPECT_TRUE(level.factory->Zoom("Left", "Right", 3, 5, 1)->Execute().IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Camera"));
  EXPECT_TRUE(camera->calls.empty());
  EXPECT_FLOAT_EQ(camera->size, 10);
}

TEST_F(CameraCommandTest, ZoomAndShakeFinishInTheStepTheyStart) {
  EXPECT_TRUE(level.factory->CameraZoom(-2, 0.5f)->Execute().IsCompletedSuccessfully());
  EXPECT_THAT(camera->calls, ElementsAre("zoom -2.000000 0.500000"));
  // The shake moves the level's own camera transform and is not passed to the recording service,
  // so it is measured there.
  engine::Transform* shaken = level.camera->GetTransform();
  EXPECT_TRUE(level.factory->CameraShake(0.3f, 1)->Execute().IsCompletedSuccessfully());
  // Five frames are about 83 ms, well within the 0.3 s shake. After 35 frames, about 0.58 s, it is
  // over and the camera must be back at exactly its resting place.
  level.Frames(5);
  EXPECT_NE(shaken->LocalPosition(), (engine::Vec3{}));
  level.Frames(30);
  EXPECT_EQ(shaken->LocalPosition(), (engine::Vec3{}));
  // A shake of no length must still complete.
  EXPECT_TRUE(level.factory->CameraShake(0, 1)->Execute().IsCompletedSuccessfully());
}

TEST_F(CameraCommandTest, SetUnitsSizeStoresTheStartThenTweensAndRefitsAtTheEnd) {
  auto task = level.factory->SetUnitsSize(4, 8, 0.25f)->Execute();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // The start size is stored at once but not yet applied, hence no refit before the first frame.
  EXPECT_FLOAT_EQ(camera->size, 4);
  EXPECT_EQ(camera->refits, 0);
  // About a third of the quarter second has passed, so the applied size must lie between 4 and 8.
  // This shows that the tween refits along the way and does not jump at the end.
  level.Frames(5);
  EXPECT_GT(camera->fitted, 4);
  EXPECT_LT(camera->fitted, 8);
  const int during = camera->refits;
  level.Frames(20);
  EXPECT_FLOAT_EQ(camera->fitted, 8);
  EXPECT_GT(camera->refits, during);
}

TEST_F(CameraCommandTest, ComputeResolutionRefitsToTheHeldSize) {
  // The size is set directly on the double, so `fitted` is still 10 until the command refits.
  camera->size = 7;
  EXPECT_TRUE(level.factory->ComputeResolution()->Execute().IsCompletedSuccessfully());
  EXPECT_FLOAT_EQ(camera->fitted, 7);
}

TEST_F(CameraCommandTest, ZoomPlacesTheCameraThenMovesItWhileTheSizeChanges) {
  auto actor = CameraActor();
  auto task = level.factory->Zoom("Left", "Right", 3, 5, 0.5f)->Execute();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // Position and start size are in place before any frame has run, although the task has already
  // completed. The move to "Right" takes 30 frames; the 40 stepped below leave some spare.
  EXPECT_EQ(actor->Transform()->Position(), (engine::Vec3{-4, 1, 0}));
  EXPECT_FLOAT_EQ(camera->size, 3);
  level.Frames(40);
  EXPECT_EQ(actor->Transform()->Position(), (engine::Vec3{6, 2, -1}));
  EXPECT_FLOAT_EQ(camera->fitted, 5);
}

TEST_F(CameraCommandTest, ZoomFromAMissingPointStartsAtTheOrigin) {
  auto actor = CameraActor();
  engine::LogCapture log;
  // A missing point is logged and read as the origin, so unlike a missing actor it does not make
  // the command fail. Both ends are missing here, so the camera has nowhere else to go.
  EXPECT_TRUE(level.factory->Zoom("Nowhere", "Nowhere", 2, 2, 0.1f)->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("Point not found: Nowhere"));
  EXPECT_EQ(actor->Transform()->Position(), (engine::Vec3{}));
}

TEST_F(CameraCommandTest, ScriptBuildsTheCameraCommands) {
  auto actor = CameraActor();
  level.world->BuildActor("Cat", level.models->ActorRepo().Get("Cat"));
  level.Lua().DoString(R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:CameraFollow("Cat", 0, 1))
    seq:Add(cmdFactory:CameraUnfollow("Cat"))
    seq:Add(cmdFactory:CameraZoom(1, 0))
    seq:Add(cmdFactory:CameraShake(0.1, 0.5))
    seq:Add(cmdFactory:SetUnitsSize(6, 9, 0.1))
    seq:Add(cmdFactory:ComputeResolution())
    seq:Add(cmdFactory:Zoom("Left", "Right", 9, 12, 0.1))
    seq:Execute()
  )",
                       "Level Script");
  // Only follow, unfollow and zoom write to `calls`. The other four commands leave no line there,
  // and the last of them is checked through the actor's position below.
  EXPECT_THAT(camera->calls, ElementsAre("follow 0.000000 1.000000", "unfollow", "zoom 1.000000 0.000000"));
  // The 0.1 s tweens take about six frames, so 20 are enough for the camera to reach "Right".
  level.Frames(20);
  EXPECT_EQ(actor->Transform()->Position(), (engine::Vec3{6, 2, -1}));
}

} // namespace
