// The eraser with real fingers on the shipped eraser template: which boxes of its grid the
// brush strikes off, when it completes, and what the cover shows of the rubbing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ScratchCover.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/eraser/Erase.h"
#include "level/mechanics/eraser/Eraser.h"

namespace {

using engine::Vec2;

class EraserMechanicTest : public ::testing::Test, public mechanicstage::MechanicStage {
protected:
  void SetUp() override {
    Build();
    AddPoint("Spot", {0, 0, 0});
  }
  void TearDown() override { TearDownStage(); }

  // A 3 by 2 grid of unit boxes over x -1.5 .. 1.5, y -1 .. 1; the brush is 0.4 square.
  std::shared_ptr<level::mechanics::Erase> Grid() { return factory->Erase("Scratch", 0.2f, "Spot", 3, 2, 3, 2); }
};

TEST_F(EraserMechanicTest, TheBrushStrikesOffTheBoxesUnderItAndOnlyTheReleaseCompletes) {
  auto erase = Grid();
  auto run = erase->Execute();
  Frames(2);
  ASSERT_EQ(erase->SplitBounds().size(), 6u);

  // Along the top row, clear of the middle line: the three top boxes go.
  Stroke({-1.3f, 0.5f}, {1.3f, 0.5f}, 26);
  EXPECT_EQ(erase->SplitBounds().size(), 3u);
  for (const auto& box : erase->SplitBounds())
    EXPECT_LT(box.center.y, 0) << "only the bottom row is left";
  Up({1.3f, 0.5f});
  EXPECT_FALSE(run.IsDone());

  // Along the bottom row: every box is struck off while the finger is still down.
  Stroke({-1.3f, -0.5f}, {1.3f, -0.5f}, 26);
  EXPECT_TRUE(erase->SplitBounds().empty());
  EXPECT_TRUE(erase->DoneErase());
  Frames(2);
  EXPECT_FALSE(run.IsDone()) << "not before the release";
  Up({1.3f, -0.5f});
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(EraserMechanicTest, ABoxTouchedOnlyAtItsFaceIsStruckOff) {
  // The brush square's lower edge on the middle line (y 0): the bottom boxes touch it too.
  auto erase = Grid();
  auto run = erase->Execute();
  Frames(2);
  Stroke({-1.3f, 0.2f}, {1.3f, 0.2f}, 26);
  EXPECT_TRUE(erase->SplitBounds().empty());
  Up({1.3f, 0.2f});
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(EraserMechanicTest, TheCoverShowsTheRubbingWhereTheBrushWentAndNowhereElse) {
  auto erase = Grid();
  auto run = erase->Execute();
  Frames(2);
  ASSERT_NE(erase->GetEraser(), nullptr);
  const engine::ScratchCover* cover = erase->GetEraser()->Cover();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->RubbedCount(), 0) << "wholly covered at the start";
  Stroke({-1.0f, 0.5f}, {1.0f, 0.5f}, 20);
  Up({1.0f, 0.5f});
  Frames(1);
  EXPECT_TRUE(cover->IsRubbedAt({0, 0.5f}));
  EXPECT_FALSE(cover->IsRubbedAt({0, -0.7f}));
  EXPECT_GT(cover->RubbedFraction(), 0.05f);
  EXPECT_LT(cover->RubbedFraction(), 0.5f);
  erase->Cancel();
  Frames(1);
}

} // namespace
