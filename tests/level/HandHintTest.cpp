// The hand hint of every shipped level, on the shipped sheet, layouts, art and scripts with
// the real builders: once the level plays, the hint's hand stands on the layout's "root",
// loops the level's tutorial and really shows the recorded solution, each drag pressed
// where the player's finger has to go down and released where it has to come up.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/Slot.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/services/AudioMaster.h"
#include "framework/services/GameplayCamera.h"
#include "game/context/GameModels.h"
#include "game/repositories/Repositories.h"
#include "level/fixtures/ShippedLevelStage.h"
#include "level/fixtures/ShippedSheet.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/animators/SkeletalAnimator.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/actors/graphics/SkeletalGraphic.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "services/vibration/VibrationSimple.h"
#include "support/EngineState.h"
#include "support/SourceFile.h"

namespace {

using framework::EventKey;

struct HintCase {
  int level;
  const char* animation;
  const char* solution; // under the source tree
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.animation; }

const HintCase kCases[] = {
    {1, "L1_Tut", "tests/e2e/solutions/Level1.json"},
    {2, "L2_Tut", "tests/e2e/solutions/Level2.json"},
    {3, "L3_Tut", "tests/e2e/solutions/Level3.json"},
    {4, "L4_Tut", "tests/e2e/solutions/Level4.json"},
    {5, "L5_Tut", "tests/e2e/solutions/Level5.json"},
    {6, "L6_Tut", "tests/e2e/solutions/Level6.json"},
    // A turn round a centre, cables, and a pattern on the grid.
    {22, "L22_Tut", "tests/e2e/solutions/Level22.json"},
    {23, "L23_Tut", "tests/e2e/solutions/Level23.json"},
    {25, "L25_Tut", "tests/e2e/solutions/Level25.json"},
};

constexpr int kFramesToStart = 60 * 30;
// How close the fingertip must come to where the solution's finger goes down and up.
constexpr float kOnTheSpot = 0.02f;

struct Drag {
  engine::Vec3 from;
  engine::Vec3 to;
};

float Distance2D(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class ShippedHandHintTest : public ::testing::TestWithParam<HintCase>, public levelstage::ShippedLevelStage {
protected:
  void SetUp() override {
    BuildStage();
    framework::EventBus::AddListener(EventKey::StartPlaying, framework::Callback<>([this] { playing = true; }));
  }
  void TearDown() override { TearDownStage(); }

  // Runs the level's script as the gameplay scene does, until the player may play.
  bool PlayUntilStart(int level) {
    if (!RunLevelScript(level, "Classic")) return false;
    for (int i = 0; i < kFramesToStart && !playing; ++i)
      engine->Step(kStep);
    return playing;
  }

  // The solution's drags in the world, through the camera the level plays with; a touch
  // that ends where it began is a tap on a screen button.
  std::vector<Drag> SolvingDrags(const char* solution) const {
    std::vector<Drag> drags;
    auto inputs = engine::ParseInputScript(testsupport::ReadSourceFile(solution), solution);
    if (!inputs) return drags;
    engine::Vec3 down;
    bool isDown = false;
    for (const auto& e : inputs->Events()) {
      const engine::Vec3 screen(e.event.screen.x, e.event.screen.y, 0);
      if (e.event.phase == engine::FingerPhase::Down) {
        down = screen;
        isDown = true;
      } else if (e.event.phase == engine::FingerPhase::Up && isDown) {
        isDown = false;
        if (Distance2D(down, screen) > 0)
          drags.push_back({camera->ScreenToWorldPoint(down), camera->ScreenToWorldPoint(screen)});
      }
    }
    return drags;
  }

  bool playing = false;
};

TEST_P(ShippedHandHintTest, TheHandShowsTheRecordedSolutionInALoop) {
  const HintCase& c = GetParam();
  engine::LogCapture log;
  ASSERT_TRUE(PlayUntilStart(c.level)) << (log.Lines().empty() ? "the level never starts" : log.Lines().back().text);
  ASSERT_TRUE(world->HasPoint("root")) << "the hint is placed on \"root\"";
  const std::vector<Drag> drags = SolvingDrags(c.solution);
  ASSERT_FALSE(drags.empty()) << c.solution;

  // Each of the hint's waits, even of no time, ends a frame later.
  auto run = factory->ShowHandHint()->Execute();
  Frames(5);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ASSERT_TRUE(world->HasActor("Hint"));
  auto hand = world->FindActor("Hint");
  const engine::Vec3 root = world->FindPoint("root").Position();
  const engine::Vec3 at = hand->Transform()->Position();
  EXPECT_NEAR(at.x, root.x, 1e-4f);
  EXPECT_NEAR(at.y, root.y, 1e-4f);

  auto* animator = dynamic_cast<level::SkeletalAnimator*>(&hand->Animator());
  auto* graphic = dynamic_cast<level::SkeletalGraphic*>(&hand->Graphic());
  ASSERT_NE(animator, nullptr) << "the hand is no skeleton";
  ASSERT_NE(graphic, nullptr);
  ASSERT_NE(graphic->Animation()->GetSkeleton(), nullptr);
  EXPECT_EQ(animator->CurrentAnimationName(), c.animation);
  auto entry = graphic->Animation()->GetAnimationState()->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->Loop());

  // Two rounds, frame by frame: where the fingertip is while the hand can be seen.
  const float duration = animator->GetDuration(c.animation);
  ASSERT_GT(duration, 0.5f);
  engine::skeleton::Skeleton* skeleton = graphic->Animation()->GetSkeleton();
  const engine::skeleton::Slot* slot = skeleton->FindSlot("hand");
  ASSERT_NE(slot, nullptr);
  const int frames = static_cast<int>(std::ceil(2 * duration / kStep));
  std::vector<float> nearFrom(drags.size(), std::numeric_limits<float>::max());
  std::vector<float> nearTo(drags.size(), std::numeric_limits<float>::max());
  float nearFirstInSecondRound = std::numeric_limits<float>::max();
  std::optional<engine::Vec3> firstTip;
  float farthest = 0;
  for (int frame = 0; frame < frames; ++frame) {
    Frames(1);
    auto points = graphic->FindPoints("hand");
    ASSERT_EQ(points.size(), 1u);
    const engine::Vec3 tip = points[0].Position();
    if (!firstTip) firstTip = tip;
    farthest = std::max(farthest, Distance2D(tip, *firstTip));
    if (slot->GetColor().a < 0.9f) continue;
    for (std::size_t i = 0; i < drags.size(); ++i) {
      nearFrom[i] = std::min(nearFrom[i], Distance2D(tip, drags[i].from));
      nearTo[i] = std::min(nearTo[i], Distance2D(tip, drags[i].to));
    }
    if ((frame + 1) * kStep > duration + 0.05f)
      nearFirstInSecondRound = std::min(nearFirstInSecondRound, Distance2D(tip, drags[0].from));
  }
  EXPECT_GT(farthest, 0.5f) << "the hand stands still";
  for (std::size_t i = 0; i < drags.size(); ++i) {
    EXPECT_LT(nearFrom[i], kOnTheSpot) << "drag " << i << " starts at (" << drags[i].from.x << ", " << drags[i].from.y
                                       << ")";
    EXPECT_LT(nearTo[i], kOnTheSpot) << "drag " << i << " ends at (" << drags[i].to.x << ", " << drags[i].to.y << ")";
  }
  EXPECT_LT(nearFirstInSecondRound, kOnTheSpot) << "the hint does not start over";
  EXPECT_EQ(animator->CurrentAnimationName(), c.animation);

  // The level takes its hint away when play stops; asked for again, it shows again.
  engine::Ref<engine::GameObject> object(hand->SceneObject());
  hand.reset();
  auto removal = factory->RemoveActor("Hint")->Execute();
  Frames(2);
  EXPECT_TRUE(removal.IsCompletedSuccessfully());
  EXPECT_FALSE(world->HasActor("Hint"));
  EXPECT_FALSE(object) << "the hand stays in the scene";

  auto again = factory->ShowHandHint()->Execute();
  Frames(5);
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  ASSERT_TRUE(world->HasActor("Hint"));
  EXPECT_EQ(world->FindActor("Hint")->Animator().CurrentAnimationName(), c.animation);

  // A warning would be a hand without its picture (a region missing from the atlas).
  for (const auto& line : log.Lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedHandHintTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A level added to the sheet needs its tutorial in the hand, or its hint shows nothing.
TEST(ShippedHandHint, EveryReleasedLevelHasItsTutorial) {
  testsupport::EngineState state;
  game::GameModels::RegisterRecords();
  auto sheet = testsupport::LoadShippedGameData();
  ASSERT_NE(sheet, nullptr);
  game::GameModels models(*sheet);
  auto hand = engine::skeleton::SkeletonDataAsset::Load("Skeletons/TutorialHand");
  ASSERT_NE(hand, nullptr);
  auto data = hand->GetSkeletonData();
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data->FindAnimation("idle"), nullptr);

  engine::Engine engine;
  engine::Scene* scene = engine.Scenes().CreateScene("Gameplay");
  engine.Scenes().SetActiveScene(scene);
  auto* view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
  auto world = std::make_shared<level::World>(*view, std::make_shared<level::ActorFactory>(), nullptr);
  engine::LogCapture quiet; // no layout is loaded: "root" is missing here
  for (const auto& row : models.WorldRepo().Worlds()) {
    if (row->Id() == "0") continue; // the mansion intro is no puzzle
    level::CommandFactory factory(models, world, row);
    auto hint = std::dynamic_pointer_cast<level::commands::AutoCancelSequence>(factory.ShowHandHint());
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->Commands().size(), 4u);
    auto play = std::dynamic_pointer_cast<level::commands::PlayAnim>(hint->Commands()[3]);
    ASSERT_NE(play, nullptr);
    EXPECT_NE(data->FindAnimation(play->AnimName()), nullptr) << "level " << row->Id() << ": " << play->AnimName();
  }
}

} // namespace
