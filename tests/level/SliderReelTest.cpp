// The slider reel with real fingers on the shipped reel templates (the lock's wheel of
// digits): which image wins, at the drag and at the release, and the glide after a release.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/slider/SliderMechanics.h"

namespace {

using engine::Vec2;

class SliderReelTest : public ::testing::Test, public mechanicstage::MechanicStage {
protected:
  void SetUp() override {
    Build();
    // The reel's points, as a level's layout has them: the reel at the origin, its parts on it.
    AddPoint("Lock_01", {0, 0, 0});
    for (const char* part : {"ReelFrameLock_01", "ReelTickLock_01", "ReelCrossLock_01", "Digit1Lock_01",
                             "Digit2Lock_01", "Digit3Lock_01", "Digit4Lock_01"})
      AddPoint(part, {0, 0, 0});
  }
  void TearDown() override { TearDownStage(); }

  std::shared_ptr<level::mechanics::Slider> Reel(const std::string& winner) {
    return factory->Slider("Lock")
        ->AddBackground("ReelCell")
        ->AddBorder("ReelFrame")
        ->AddTrueMark("ReelTick")
        ->AddFalseMark("ReelCross")
        ->AddImage("Digit1")
        ->AddImage("Digit2")
        ->AddImage("Digit3")
        ->AddImage("Digit4")
        ->SetSliderComplete(winner)
        ->SetSortingLayer(8);
  }

  // A finger down on the middle cell once the reel is built (it takes a few frames); the
  // reel follows from the move after the down.
  void Grab() {
    Frames(4);
    Down({0, 0.05f});
    Move({0, 0});
  }

  // The world height of the cell that shows `imageId`, or a huge value when none does.
  static float CellHeightOf(const level::mechanics::Slider& reel, const std::string& imageId) {
    for (const auto& cell : reel.Cells())
      if (cell->Image && cell->Image->Id() == imageId) return cell->Background->Transform()->Position().y;
    return 1e9f;
  }
};

TEST_F(SliderReelTest, TheWinningImageCountsByTemplateIdOrFullIdAtTheDragAndAtTheRelease) {
  struct Case {
    const char* name;
    const char* winner;
    Vec2 to;        // the finger goes down from the middle cell to here
    int steps;      // slow steps pass through the narrow band, big ones jump over it
    bool whileDown; // won before the finger is up
    bool won;
  };
  // Cells are a unit apart: two down brings the third digit in.
  const Case cases[] = {
      {"slowly, by template id", "Digit3", {0, -2.0f}, 40, true, true},
      {"slowly, by full id", "Digit3Lock", {0, -2.0f}, 40, true, true},
      {"let go short, by template id", "Digit3", {0, -1.7f}, 2, false, true},
      {"let go short, by full id", "Digit3Lock", {0, -1.7f}, 2, false, true},
      {"one number only", "Digit3", {0, -1.0f}, 20, false, false},
      {"the wrong way", "Digit3", {0, 1.0f}, 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reel = Reel(c.winner);
    auto run = reel->Execute();
    Frames(2);
    ASSERT_FALSE(run.IsDone());
    Grab();
    for (int i = 1; i <= c.steps; ++i)
      Move(c.to * (static_cast<float>(i) / static_cast<float>(c.steps)));
    EXPECT_EQ(reel->Complete(), c.whileDown);
    Up(c.to);
    Frames(1);
    EXPECT_EQ(run.IsCompletedSuccessfully(), c.won);
    reel->Cancel();
    Frames(2);
    for (const char* id :
         {"Lock", "ReelFrameLock", "ReelTickLock", "ReelCrossLock", "ReelCell__1Lock", "ReelCell__2Lock",
          "ReelCell__3Lock", "Digit1Lock", "Digit2Lock", "Digit3Lock", "Digit4Lock"})
      if (world->HasActor(id)) world->RemoveActor(*world->FindActor(id));
  }
}

TEST_F(SliderReelTest, AReleaseNearTheBorderGlidesTheWinningCellOntoItInAThirdOfASecond) {
  auto reel = Reel("Digit3");
  auto run = reel->Execute();
  Frames(2);
  Grab();
  Move({0, -0.85f});
  Move({0, -1.7f});
  Up({0, -1.7f});
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  const float border = reel->BoundBorder().center.y;
  EXPECT_GT(std::abs(CellHeightOf(*reel, "Digit3Lock") - border), 0.2f) << "not there at once";
  Frames(static_cast<int>(level::mechanics::Slider::kReleaseGlideSeconds * 60) + 2);
  EXPECT_NEAR(CellHeightOf(*reel, "Digit3Lock"), border, 0.01f);
}

TEST_F(SliderReelTest, AReelWithoutAnImageFailsWithAClearErrorAndBuildsNothing) {
  engine::LogCapture log;
  auto reel = factory->Slider("Lock")->AddBackground("ReelCell")->AddBorder("ReelFrame")->SetSliderComplete("Digit3");
  auto run = reel->Execute();
  Frames(1);
  ASSERT_TRUE(run.IsFaulted());
  try {
    std::rethrow_exception(run.Exception());
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("no image"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(world->HasActor("Lock"));
  EXPECT_FALSE(world->HasActor("ReelFrameLock"));
}

} // namespace
