// The puzzle-mechanic levels of the second half of the game, each played through on the
// shipped stage and its shipped row: the cut-scene, the puzzle solved with real fingers, and
// the level's completion.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/chat/ChatView.h"
#include "level/mechanics/options/ABOptionsView.h"
#include "level/mechanics/points/ConnectPointsView.h"

namespace {

// One level played on its own stage, with a record of the signals it sends. The tests make a new
// one for each case, so signals from one case cannot count in the next.
class PuzzleLevelStage : public mechanicstage::MechanicStage {
public:
  // The shipped row of `levelNumber` must name the mechanic the level is played with.
  PuzzleLevelStage(int levelNumber, const std::string& mechanic) {
    Build();
    row = models->WorldRepo().Get(std::to_string(levelNumber));
    // A missing row is tolerated here, because gtest's ASSERT macros cannot be used in a
    // constructor. Each test asserts on the row itself before it plays the level.
    if (row) {
      EXPECT_EQ(row->Mechanic(), mechanic);
    }
    for (const char* key :
         {framework::EventKey::StartPlaying, framework::EventKey::LevelComplete, framework::EventKey::GameOver}) {
      // The key is captured by value, as the loop variable is gone by the time the signal comes.
      // The callback reaches the signals list through this, so the stage must stay where it was
      // built.
      framework::EventBus::AddListener(key, framework::Callback<>([this, key] { signals.push_back(key); }), true);
    }
  }
  // The teardown runs in the destructor body, while row and signals still exist.
  ~PuzzleLevelStage() { TearDownStage(); }

  // Looks through everything received so far, so a signal that came long before the call still
  // counts.
  bool Saw(const std::string& key) const {
    for (const std::string& signal : signals)
      if (signal == key) return true;
    return false;
  }
  // Steps until the signal comes, for at most `seconds`.
  bool RunUntil(const std::string& key, float seconds) {
    // Seconds are turned into frames at 60 a second, so 15 s allows at most 900 steps. The signal
    // is checked before each step: if it has already come, no frame passes.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !Saw(key); ++frame)
      Frames(1);
    return Saw(key);
  }

  // Null when the level has no row.
  std::shared_ptr<const game::WorldData> row;
  // The keys in the order they arrived, with repeats kept.
  std::vector<std::string> signals;
};

TEST(PuzzleLevelsTest, Level19TheAppleFallsToAShotFiredWhileTheArrowPointsAtIt) {
  struct Case {
    int waitFrames;
    bool wins;
  };
  // The arrow starts on the apple and swings up in 1.2 s: a shot then flies past it.
  for (const Case c : {Case{2, true}, Case{72, false}, Case{144, true}}) {
    SCOPED_TRACE(c.waitFrames);
    PuzzleLevelStage s(19, "Aim");
    ASSERT_NE(s.row, nullptr) << "the level has no row";
    ASSERT_TRUE(s.RunLevelScript(19, ""));
    ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
    // At 60 frames a second, 72 frames are 1.2 s, when the arrow is at the far end of its swing
    // and the shot misses. After 144 frames, 2.4 s, it is back on the apple.
    s.Frames(c.waitFrames);
    s.Down({0, 0});
    s.Up({0, 0});
    // In the losing case this steps through all 600 frames to show that the completion does not
    // come; a win stops early.
    EXPECT_EQ(s.RunUntil(framework::EventKey::LevelComplete, 10.0f), c.wins);
  }
}

// Plays a chat level, answering each exchange with its left reply.
void PlayChatLevel(int level, int exchanges) {
  PuzzleLevelStage s(level, "Chat");
  // A failed ASSERT returns from this function alone, so the caller still goes on to the next
  // level.
  ASSERT_NE(s.row, nullptr) << "the level has no row";
  ASSERT_TRUE(s.RunLevelScript(level, ""));
  ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
  auto chat = s.world->FindActor("Chat");
  ASSERT_NE(chat, nullptr);
  auto* view = chat->SceneObject()->GetComponentInChildren<level::mechanics::ChatView>(true);
  ASSERT_NE(view, nullptr);
  for (int exchange = 0; exchange < exchanges; ++exchange) {
    SCOPED_TRACE(exchange);
    // Waits up to 240 frames, four seconds, for the replies. No frame passes between the release
    // below and this check in the next round, so it relies on RepliesShown turning false as soon
    // as a reply is taken.
    for (int frame = 0; frame < 240 && !view->RepliesShown(); ++frame)
      s.Frames(1);
    ASSERT_TRUE(view->RepliesShown());
    const auto corners = view->ReplyButton(level::mechanics::ChatView::Side::Left)
                             ->Owner()
                             ->GetComponent<engine::ui::RectTransform>()
                             ->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their average is the middle: (100, 50) and (300, 90) give
    // (200, 70). The result is used directly as a screen position.
    const engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    s.DownScreen(centre);
    s.UpScreen(centre);
  }
  EXPECT_TRUE(s.RunUntil(framework::EventKey::LevelComplete, 10.0f));
}

TEST(PuzzleLevelsTest, Levels29And30ARepliedChatEndsTheLevel) {
  for (const int level : {29, 30}) {
    SCOPED_TRACE(level);
    // The count has to fit the level's chat, because PlayChatLevel waits for a new pair of replies
    // in every round and fails if none appears.
    PlayChatLevel(level, level == 29 ? 2 : 3);
  }
}

TEST(PuzzleLevelsTest, Levels27And28TheRightOptionWinsAndTheOtherLoses) {
  struct Case {
    int level;
    const char* option;
    const char* ending;
  };
  // The winning option differs between the levels, A in 27 and B in 28, so always pressing the
  // same one would not pass.
  const Case cases[] = {
      {27, "A", framework::EventKey::LevelComplete},
      {27, "B", framework::EventKey::GameOver},
      {28, "A", framework::EventKey::GameOver},
      {28, "B", framework::EventKey::LevelComplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + c.option);
    PuzzleLevelStage s(c.level, "ABOptions");
    ASSERT_NE(s.row, nullptr) << "the level has no row";
    ASSERT_TRUE(s.RunLevelScript(c.level, ""));
    ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
    s.Frames(2);
    auto panel = s.world->FindActor("ABOptions");
    ASSERT_NE(panel, nullptr);
    auto* view = panel->SceneObject()->GetComponentInChildren<level::mechanics::ABOptionsView>(true);
    ASSERT_NE(view, nullptr);
    for (auto* option : view->ButtonViews()) {
      // If no option has the wanted id, nothing is pressed and the wait for the ending below
      // fails.
      if (!option->IsId(c.option)) continue;
      const auto corners = option->Owner()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
      const engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
      s.DownScreen(centre);
      s.UpScreen(centre);
    }
    EXPECT_TRUE(s.RunUntil(c.ending, 10.0f));
    // Checks that a lost level did not also report completion. The comparison with c.ending is
    // between pointers, which works because the table holds the same constants.
    EXPECT_EQ(s.Saw(framework::EventKey::LevelComplete), c.ending == framework::EventKey::LevelComplete);
  }
}

TEST(PuzzleLevelsTest, Levels21And22AQuarterTurnTheRightWayBringsThePartToItsPartner) {
  struct Case {
    int level;
    float side; // 1: clockwise, to three o'clock; -1: against the clock, to nine
  };
  for (const Case c : {Case{21, 1}, Case{22, -1}}) {
    SCOPED_TRACE(c.level);
    PuzzleLevelStage s(c.level, "RotateGP");
    ASSERT_NE(s.row, nullptr) << "the level has no row";
    ASSERT_TRUE(s.RunLevelScript(c.level, ""));
    ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
    // Round the centre (0.6, 1) from straight above.
    const engine::Vec2 centre(0.6f, 1.0f);
    // The finger goes down at (0.6, 3), two units above the centre.
    s.Down(centre + engine::Vec2(0, 2));
    engine::Vec2 last;
    // Nine steps of 10 degrees make the quarter turn. Sine on x and cosine on y put angle zero at
    // the top, and side mirrors x: the last step is at (2.6, 1) for level 21 and at (-1.4, 1) for
    // level 22.
    for (int step = 1; step <= 9; ++step) {
      const float angle = 1.5707964f * static_cast<float>(step) / 9.0f;
      last = centre + engine::Vec2(c.side * 2 * std::sin(angle), 2 * std::cos(angle));
      s.Move(last);
    }
    s.Frames(2);
    s.Move(last + engine::Vec2(0.02f * c.side, 0));
    s.Up(last);
    EXPECT_TRUE(s.RunUntil(framework::EventKey::LevelComplete, 10.0f));
  }
}

TEST(PuzzleLevelsTest, Levels23And24CablesJoinedColourToColourEndTheLevel) {
  struct Cable {
    engine::Vec2 from;
    engine::Vec2 to;
  };
  struct Case {
    int level;
    std::vector<Cable> cables;
  };
  // Each cable runs from the left column at x -2 to the right one at x 2. The pairs are not all
  // level with each other: in level 24 the two cables cross.
  const Case cases[] = {
      {23, {{{-2, 2.6f}, {2, 0.2f}}, {{-2, 1}, {2, 2.6f}}, {{-2, -0.6f}, {2, -0.6f}}}},
      {24, {{{-2, 2.6f}, {2, -0.6f}}, {{-2, -0.6f}, {2, 2.6f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PuzzleLevelStage s(c.level, "ConnectDotPair");
    ASSERT_NE(s.row, nullptr) << "the level has no row";
    ASSERT_TRUE(s.RunLevelScript(c.level, ""));
    ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
    s.Frames(2);
    for (const Cable& cable : c.cables) {
      s.Down(cable.from);
      // Drags through the midpoint before the end; for the first cable of level 23 that is (0,
      // 1.4).
      s.Move(cable.from + (cable.to - cable.from) * 0.5f);
      s.Move(cable.to);
      s.Up(cable.to);
    }
    EXPECT_TRUE(s.RunUntil(framework::EventKey::LevelComplete, 10.0f));
  }
}

TEST(PuzzleLevelsTest, Levels25And26ThePatternInOrderOpensTheDoor) {
  struct Case {
    int level;
    std::vector<int> path; // the grid's points, 1 to 12, row by row
  };
  for (const Case& c : {Case{25, {1, 3, 5, 7, 11}}, Case{26, {2, 4, 6, 8}}}) {
    SCOPED_TRACE(c.level);
    PuzzleLevelStage s(c.level, "ConnectPoints");
    ASSERT_NE(s.row, nullptr) << "the level has no row";
    ASSERT_TRUE(s.RunLevelScript(c.level, ""));
    ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
    s.Frames(2);
    auto grid = s.world->FindActor("Pattern");
    ASSERT_NE(grid, nullptr);
    auto* view = grid->SceneObject()->GetComponentInChildren<level::mechanics::ConnectPointsView>(true);
    ASSERT_NE(view, nullptr);
    // Where the points are, read now: the grid goes once the pattern is drawn.
    std::vector<engine::Vec2> at;
    for (int n : c.path) {
      // Path numbers start at 1 while PointImage counts from 0. The world position is converted
      // because the finger calls below take screen positions.
      const engine::Vec3 screen = s.camera->WorldToScreenPoint(view->PointImage(n - 1)->GetTransform()->Position());
      at.emplace_back(screen.x, screen.y);
    }
    s.DownScreen(at.front());
    s.MoveScreen(at.front() + engine::Vec2(20, 0));
    // Starts at the second point, since the finger already went down on the first.
    for (std::size_t i = 1; i < at.size(); ++i)
      s.MoveScreen(at[i]);
    s.UpScreen(at.back());
    EXPECT_TRUE(s.RunUntil(framework::EventKey::LevelComplete, 10.0f));
  }
}

TEST(PuzzleLevelsTest, Level20TheBalloonPopsToAnEarlyShotAndALateOneFliesOffAndLoses) {
  struct Case {
    int waitFrames;
    const char* ending;
  };
  // The arrow leaves the balloon at once and points well right of it after half a second.
  for (const Case c : {Case{1, framework::EventKey::LevelComplete}, Case{45, framework::EventKey::GameOver}}) {
    SCOPED_TRACE(c.waitFrames);
    PuzzleLevelStage s(20, "Aim");
    ASSERT_NE(s.row, nullptr) << "the level has no row";
    ASSERT_TRUE(s.RunLevelScript(20, ""));
    ASSERT_TRUE(s.RunUntil(framework::EventKey::StartPlaying, 15.0f)) << "the cut-scene ends";
    // One frame is still early enough to hit. Forty-five frames are 0.75 s, by which time the
    // arrow has left the balloon, and the miss ends in GameOver.
    s.Frames(c.waitFrames);
    s.Down({0, 0});
    s.Up({0, 0});
    EXPECT_TRUE(s.RunUntil(c.ending, 10.0f));
    EXPECT_EQ(s.Saw(framework::EventKey::LevelComplete), c.ending == framework::EventKey::LevelComplete);
  }
}

} // namespace
