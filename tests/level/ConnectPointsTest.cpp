// The points grid on the shipped overlay, played with real fingers through the UI event
// system: the path in key order, the sounds, the resets, the win, and one raycaster however
// many grids start.
#include "level/mechanics/points/ConnectPoints.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/points/ConnectPointsView.h"

namespace {

using engine::Vec2;
using Sounds = std::vector<std::string>;

// The grid of the Parts' example: 1 2 . / . 3 win / and two hidden rows.
class GridStage : public mechanicstage::MechanicStage {
public:
  GridStage() {
    Build();
    grid = factory->ConnectPoints("Grid", "1-2-0", "0-3-win", "0-0-0", "0-0-0", "unused");
    run = grid->Execute();
    Frames(1); // the view starts
    view = world->FindActor("Grid")->SceneObject()->GetComponentInChildren<level::mechanics::ConnectPointsView>();
  }
  ~GridStage() { TearDownStage(); }

  // The screen position of point n (1-based).
  Vec2 At(int n) const {
    const engine::Vec3 world = view->PointImage(n - 1)->GetTransform()->Position();
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // Presses point `path[0]`, drags a little on it, then through the other points.
  void Draw(const std::vector<int>& path, bool lift = true) {
    DownScreen(At(path.front()));
    MoveScreen(At(path.front()) + Vec2(20, 0));
    for (std::size_t i = 1; i < path.size(); ++i)
      MoveScreen(At(path[i]));
    if (lift) UpScreen(At(path.back()));
  }

  std::shared_ptr<level::mechanics::ConnectPoints> grid;
  engine::Task<void> run;
  level::mechanics::ConnectPointsView* view = nullptr;
};

TEST(ConnectPointsTest, TheOrderedPathWinsWithABeepPerPointAndTheReleaseAfterPlaysNoise) {
  GridStage s;
  ASSERT_NE(s.view, nullptr);
  EXPECT_EQ(s.grid->LineCorrectOrder(), "1-2-0-0-3-win-0-0-0-0-0-0");
  EXPECT_EQ(s.view->PointsNeeded().size(), 4u);
  s.Draw({1, 2, 5, 6}, false);
  EXPECT_EQ(s.audio->sounds, (Sounds{"Beep", "Beep", "Beep"}));
  EXPECT_FALSE(s.view->Path()->Owner()->ActiveSelf()) << "the path goes at the win";
  EXPECT_TRUE(s.camera->Owner()->GetComponent<engine::ui::Physics2DRaycaster>() == nullptr);
  s.Frames(1);
  EXPECT_TRUE(s.run.IsCompletedSuccessfully());
  s.UpScreen(s.At(6));
  EXPECT_EQ(s.audio->sounds.back(), "Noise");
  EXPECT_TRUE(s.world->HasActor("Grid")) << "the overlay stays";
}

TEST(ConnectPointsTest, WrongStepsAndUnfinishedPathsResetWithoutWinning) {
  struct Case {
    const char* name;
    std::vector<int> path;
    Sounds sounds;
  };
  const Case cases[] = {
      // A reset path has nothing left for the release to sound off about.
      {"1 then 3 skips 2", {1, 5}, {"Noise"}},
      {"the goal before 3", {1, 2, 6}, {"Beep", "Beep"}},
      {"started at 2, 1 was never visited", {2, 5, 6}, {"Beep", "Beep"}},
      {"back over a point on the path", {1, 2, 1}, {"Beep", "Noise"}},
      {"a press and release on one point", {1}, {"Noise"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridStage s;
    s.Draw(c.path);
    s.Frames(2);
    EXPECT_EQ(s.audio->sounds, c.sounds);
    EXPECT_FALSE(s.run.IsDone());
    EXPECT_EQ(s.view->Count(), 0) << "reset";
    EXPECT_EQ(s.view->Path()->PositionCount(), 0);
    // The grid still works after the reset.
    s.audio->sounds.clear();
    s.Draw({1, 2, 5, 6}, false);
    s.Frames(1);
    EXPECT_TRUE(s.run.IsCompletedSuccessfully());
  }
}

TEST(ConnectPointsTest, HiddenPointsAreOffAndTheStartPointShowsActive) {
  GridStage s;
  EXPECT_FALSE(s.view->PointImage(2)->Enabled());
  EXPECT_FALSE(s.view->PointImage(11)->Enabled());
  EXPECT_EQ(s.view->PointImage(0)->GetColor(), s.view->ColorActive());
  EXPECT_EQ(s.view->PointImage(1)->GetColor(), s.view->ColorNoneActive());
  // A press on a hidden point starts nothing.
  s.DownScreen(s.At(3));
  s.MoveScreen(s.At(3) + Vec2(20, 0));
  s.MoveScreen(s.At(2));
  s.UpScreen(s.At(2));
  EXPECT_TRUE(s.audio->sounds.empty());
}

TEST(ConnectPointsTest, TwoGridsStartedPutOneRaycasterOnTheCamera) {
  GridStage s;
  auto second = s.factory->ConnectPoints("Grid2", "1-win-0", "0-0-0", "0-0-0", "0-0-0", "");
  auto run = second->Execute();
  s.Frames(2);
  int raycasters = 0;
  engine::GameObject* camera = s.camera->Owner();
  for (std::size_t i = 0; i < camera->ComponentCount(); ++i) {
    if (dynamic_cast<engine::ui::Physics2DRaycaster*>(camera->ComponentAt(i))) ++raycasters;
  }
  EXPECT_EQ(raycasters, 1);
}

} // namespace
