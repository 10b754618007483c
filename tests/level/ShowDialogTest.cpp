// Dialog bubbles on the shipped bubble template: the typing time, the sleep and the dispose,
// a character a frame when there is nothing to share the time over, wrapping at the widest,
// the tail, and a reset under way.
#include "level/mechanics/dialog/ShowDialog.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/dialog/ShowDialogView.h"

namespace {

using level::mechanics::ShowDialog;
using level::mechanics::ShowDialogView;

// Without a localization service a key stands for itself.
class DialogStage : public mechanicstage::MechanicStage {
public:
  // Builds the stage on construction and tears it down on destruction, so a test can make one per
  // case and start each from a fresh world.
  DialogStage() { Build(); }
  ~DialogStage() { TearDownStage(); }

  // Null when the actor is unknown or its scene object is gone, as after a dispose. The search
  // includes inactive children.
  ShowDialogView* View(const std::string& id) const {
    auto actor = world->FindActor(id);
    return actor && actor->SceneObject() ? actor->SceneObject()->GetComponentInChildren<ShowDialogView>(true) : nullptr;
  }
  std::string Typed(const std::string& id) const {
    ShowDialogView* view = View(id);
    return view && view->Content() ? view->Content()->GetText() : "";
  }
  // Steps until `seconds` of game time have passed since the start.
  void RunUntil(float seconds) {
    // The half step absorbs float rounding in the sum, which could otherwise cost one frame too
    // many. Only frames stepped here are counted: after a direct Frames(3), RunUntil(1.0f) ends
    // three steps later than one second.
    while (elapsed_ + kStep / 2 < seconds) {
      Frames(1);
      elapsed_ += kStep;
    }
  }

private:
  float elapsed_ = 0;
};

TEST(ShowDialogTest, ThisIsTypesFiveCountedCharactersOver1400MsThenSleepsAndDisposes) {
  // The letter s is not counted, as the "sss" case below also shows: "This is" has 7 characters,
  // less two s makes 5, and 1000 / 5 = 200 ms. The wait still follows all 7, hence 7 * 200 = 1400
  // ms of typing.
  EXPECT_EQ(ShowDialog::CharacterDelay(1000, "This is"), 200);
  DialogStage s;
  auto dialog = s.factory->ShowDialog("Bubble", "This is", "left", 1000, 500);
  std::shared_ptr<level::IActor> bubble;
  auto run = dialog->Execute();
  EXPECT_EQ(s.audio->sounds, std::vector<std::string>{"Think"});
  bubble = s.world->FindActor("Bubble");
  ASSERT_NE(bubble, nullptr);
  // The first character appears within Execute; the rest follow at 0.2, 0.4, 0.6, 0.8, 1.0 and 1.2
  // s, and the times below fall between two of them.
  EXPECT_EQ(s.Typed("Bubble"), "T");
  // A character every 200 ms, each waiting its share after it appears: 1.4 s in all.
  s.RunUntil(0.7f);
  EXPECT_EQ(s.Typed("Bubble"), "This");
  s.RunUntil(1.1f);
  EXPECT_EQ(s.Typed("Bubble"), "This i");
  s.RunUntil(1.3f);
  EXPECT_EQ(s.Typed("Bubble"), "This is");
  // Typing ends at 1.4 s and the sleep of 500 ms at 1.9 s, so 1.8 s is just before the dispose and
  // 2.1 s just after it.
  s.RunUntil(1.8f);
  EXPECT_FALSE(run.IsDone()) << "still sleeping";
  EXPECT_NE(bubble->SceneObject(), nullptr);
  s.RunUntil(2.1f);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(bubble->SceneObject(), nullptr) << "disposed";
}

TEST(ShowDialogTest, WithoutACharacterToTimeItTypesOneCharacterAFrame) {
  struct Case {
    const char* text;
    int typingMs;
  };
  // Two ways to a delay of 0: "sss" has no counted character to share the time over, and 2 ms over
  // the three of "abc" is 0 in whole milliseconds.
  for (const Case c : {Case{"sss", 1000}, Case{"abc", 2}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShowDialog::CharacterDelay(c.typingMs, c.text), 0);
    DialogStage s;
    auto run = s.factory->ShowDialog("Bubble", c.text, "left", c.typingMs, 0)->Execute();
    EXPECT_EQ(s.Typed("Bubble").size(), 1u);
    s.Frames(1);
    EXPECT_EQ(s.Typed("Bubble").size(), 2u);
    s.Frames(1);
    EXPECT_EQ(s.Typed("Bubble"), c.text);
    s.Frames(3);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
  }
}

TEST(ShowDialogTest, ALongTextWrapsInABoxAtMostEightHundredWide) {
  DialogStage s;
  auto shortRun = s.factory->ShowDialog("Short", "Hi there", "left", 100, 5000)->Execute();
  // The sleep of 5000 ms keeps both bubbles up while they are measured. No frame is stepped, so
  // only the first character is typed and the box must already be sized for the whole text.
  const std::string longText = "This sentence is far too long to fit on a single line of a speech bubble at all";
  auto longRun = s.factory->ShowDialog("Long", longText, "left", 100, 5000)->Execute();
  ShowDialogView* small = s.View("Short");
  ShowDialogView* big = s.View("Long");
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  const auto shortBox = small->Box()->Rect();
  const auto longBox = big->Box()->Rect();
  EXPECT_GT(shortBox.width, 0.0f);
  EXPECT_LT(shortBox.width, 800.0f);
  EXPECT_FLOAT_EQ(longBox.width, 800.0f);
  EXPECT_GT(longBox.height, shortBox.height * 1.5f) << "more than one line";
  EXPECT_FLOAT_EQ(big->Content()->GetRectTransform()->Rect().width, 800.0f) << "typed into the same size";
  // A long text gets more lines, not smaller letters.
  EXPECT_FLOAT_EQ(big->Content()->FontSize(), 60.0f);
}

TEST(ShowDialogTest, RightMirrorsTheTailToTheRightAndOtherWordsKeepTheTemplates) {
  struct Case {
    const char* position;
    float scaleX;
  };
  // Of these words only "left" gives a scale of -1; "Right" and "up" end at the same 1 as "right".
  // The tail is read straight after Execute, so it has to be set when the bubble opens.
  for (const Case c : {Case{"right", 1}, Case{"left", -1}, Case{"Right", 1}, Case{"up", 1}}) {
    SCOPED_TRACE(c.position);
    DialogStage s;
    auto run = s.factory->ShowDialog("Bubble", "Hello", c.position, 100, 100)->Execute();
    EXPECT_FLOAT_EQ(s.View("Bubble")->Tail()->GetTransform()->LocalScale().x, c.scaleX);
  }
}

TEST(ShowDialogTest, ALevelEndLetsTheBubbleFinishAndAResetStopsItWithoutTouchingTheBubble) {
  {
    DialogStage s;
    auto run = s.factory->ShowDialog("Bubble", "Hello", "left", 500, 100)->Execute();
    framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
    // "Hello" has 5 counted characters at 100 ms each, so typing and the sleep of 100 ms end at
    // 0.6 s, well within the second.
    s.RunUntil(1.0f);
    EXPECT_TRUE(run.IsCompletedSuccessfully()) << "typed, slept and disposed all the same";
  }
  {
    DialogStage s;
    auto run = s.factory->ShowDialog("Bubble", "Hello", "left", 500, 100)->Execute();
    auto bubble = s.world->FindActor("Bubble");
    s.Frames(3);
    // Three frames in, the bubble is still typing. The cancel goes out before the actors are
    // cleared, and the frames after that would expose a run that still writes to its bubble.
    framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
    s.world->ClearActors();
    s.RunUntil(1.0f);
    EXPECT_TRUE(run.IsCanceled());
  }
}

} // namespace
