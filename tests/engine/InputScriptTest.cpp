/*
 * Parses JSON scripts of finger events, plays them through an engine frame by frame, and compares
 * the finger events that come out with the frames the script named. A script is parsed into a
 * source, checked for null, optionally shifted by a frame offset, and then handed to Fingers,
 * which reads it as the engine runs. ScriptPlayback turns the downs, ups and taps into lines of
 * text carrying the frame number. Input that cannot be accepted must give a null source and a
 * logged error naming the file and the problem.
 */
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Fingers.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/SourceFile.h"

namespace {

using engine::Engine;
using engine::Finger;
using engine::Fingers;
using engine::LogCapture;
using engine::LogLevel;
using engine::Subscription;
using engine::Time;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Fixture(const std::string& name) { return testsupport::SourcePath("tests/engine/fixtures/ui/" + name); }

// Frame number and what happened, e.g. "5 down 1 (100,100.5)".
class ScriptPlayback {
public:
  // The handlers capture this, so the object must stay where it was built and must not be copied
  // or moved. Updates are left out because a held finger would add a line for every frame.
  explicit ScriptPlayback(Fingers& fingers) {
    auto add = [this](engine::Event<Finger&>& event, const char* name) {
      subs_.push_back(event.Subscribe([this, name](Finger& f) {
        char at[64];
        // %g drops trailing zeros, so 360 prints as "360" and 100.5 keeps its fraction; the
        // expected lines depend on that.
        std::snprintf(at, sizeof at, "(%g,%g)", f.screenPosition.x, f.screenPosition.y);
        lines.push_back(std::to_string(Time::FrameCount()) + " " + name + " " + std::to_string(f.index) + " " + at);
      }));
    };
    add(fingers.OnFingerDown, "down");
    add(fingers.OnFingerUp, "up");
    add(fingers.OnFingerTap, "tap");
  }
  std::vector<std::string> lines;

private:
  // Destroyed before the lines above it, so no handler can still be attached when the text it
  // writes to goes away.
  std::vector<Subscription> subs_;
};

TEST(InputScriptTest, AFileDeliversEachEventAtTheStartOfItsFrame) {
  Engine engine;
  Fingers fingers(engine);
  ScriptPlayback playback(fingers);
  std::vector<std::string> moves;
  auto update = fingers.OnFingerUpdate.Subscribe([&moves](Finger& f) {
    if (f.ScreenDelta().x != 0) moves.push_back(std::to_string(Time::FrameCount()));
  });

  auto source = engine::LoadInputScript(Fixture("tap_and_drag.json"));
  ASSERT_NE(source, nullptr);
  fingers.SetSource(std::move(source));
  // Runs past the last event, at frame 8, so a late or repeated event would show up in the lines.
  engine.RunFrames(10);

  EXPECT_THAT(playback.lines, ElementsAre("2 down 0 (360,640)", "3 up 0 (360,640)", "3 tap 0 (360,640)",
                                          "5 down 1 (100,100.5)", "8 up 1 (300,100.5)"));
  // A held finger is updated in every frame, but only one update saw a change in x. The move
  // therefore arrives in a single frame and the delta returns to zero after it.
  EXPECT_THAT(moves, ElementsAre("6"));
}

TEST(InputScriptTest, EventsOutOfFileOrderPlayInFrameOrderAndLateOnesAreNotDropped) {
  Engine engine;
  Fingers fingers(engine);
  ScriptPlayback playback(fingers);
  auto source = engine::ParseInputScript(R"({"events":[
      {"frame":4,"finger":0,"phase":"up","x":1,"y":1},
      {"frame":2,"finger":0,"phase":"down","x":1,"y":1}]})",
                                         "inline");
  ASSERT_NE(source, nullptr);
  // Lets the test question the script after ownership has moved to Fingers; valid while Fingers
  // keeps the source.
  auto* script = source.get();
  engine.RunFrames(3); // the script comes in after its first event's frame
  fingers.SetSource(std::move(source));
  EXPECT_FALSE(script->Finished());
  engine.RunFrames(2);
  // Frame 4 delivers both the overdue down of frame 2 and the up due now. The down must come first
  // although the file lists it second, or the up would meet a finger that is not down and be
  // ignored. Both fall into one frame at one place, which makes a tap.
  EXPECT_THAT(playback.lines, ElementsAre("4 down 0 (1,1)", "4 up 0 (1,1)", "4 tap 0 (1,1)"));
  EXPECT_TRUE(script->Finished());
  // The highest frame in the script, although that event stands first in the file.
  EXPECT_EQ(script->LastFrame(), 4);
}

// A solution recorded from frame 1 is attached when its level starts playing, at some later
// frame: offset by that frame, each event plays that many frames later, in the same order.
TEST(InputScriptTest, OffsetFramesShiftsARecordedScriptToTheFrameItIsAttachedAt) {
  Engine engine;
  Fingers fingers(engine);
  ScriptPlayback playback(fingers);
  auto source = engine::ParseInputScript(R"({"events":[
      {"frame":1,"finger":0,"phase":"down","x":10,"y":20},
      {"frame":3,"finger":0,"phase":"up","x":10,"y":20}]})",
                                         "solution");
  ASSERT_NE(source, nullptr);
  engine.RunFrames(5);
  // Five frames have run, so frame 1 becomes 6 and frame 3 becomes 8. The first event is then due
  // in the very next frame and the gap of two frames is kept.
  source->OffsetFrames(Time::FrameCount());
  EXPECT_EQ(source->LastFrame(), 8);
  fingers.SetSource(std::move(source));
  engine.RunFrames(5);
  EXPECT_THAT(playback.lines, ElementsAre("6 down 0 (10,20)", "8 up 0 (10,20)", "8 tap 0 (10,20)"));

  // A huge offset pushes the events to the last frame instead of wrapping them into the past.
  auto late = engine::ParseInputScript(R"({"events":[{"frame":2,"finger":0,"phase":"down","x":1,"y":1}]})", "late");
  ASSERT_NE(late, nullptr);
  // Frame 2 plus the largest value would overflow, so the sum stops at the largest frame.
  late->OffsetFrames(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(late->LastFrame(), std::numeric_limits<std::int64_t>::max());
  late->OffsetFrames(std::numeric_limits<std::int64_t>::min());
  // The offset applies to the frame as already shifted: the largest value plus the smallest is
  // exactly -1, which fits and is not clamped.
  EXPECT_EQ(late->LastFrame(), -1);
}

TEST(InputScriptTest, AnEmptyScriptIsValidAndFinishedAtOnce) {
  LogCapture log;
  auto source = engine::ParseInputScript(R"({"events":[]})", "empty");
  ASSERT_NE(source, nullptr);
  // There is no event to wait for, so the script is finished before any engine has played it.
  EXPECT_TRUE(source->Finished());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(InputScriptTest, AMissingFileIsLoggedWithItsPath) {
  // Must exist before the load, as it sees only what is logged during its lifetime.
  LogCapture log;
  const std::string path = Fixture("no_such_script.json");
  EXPECT_EQ(engine::LoadInputScript(path), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, path));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be opened"));
}

struct BadScript {
  // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  std::string text;
  std::string problem; // part of the logged message
};
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class MalformedInputScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedInputScriptTest, IsRejectedWithTheFileAndTheProblemLogged) {
  const BadScript& c = GetParam();
  LogCapture log;
  // The second argument is only the name to report; the text to parse comes from the case and no
  // file is opened.
  EXPECT_EQ(engine::ParseInputScript(c.text, "level7.json"), nullptr);
  // Exactly one error: a bad script is reported once, not once for each follow-up problem. It is
  // an assertion because the checks below read the first log line.
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_THAT(log.Lines()[0].text, HasSubstr("level7.json"));
  EXPECT_THAT(log.Lines()[0].text, HasSubstr(c.problem));
}

// One event list around the given events.
std::string Events(const std::string& items) { return R"({"events":[)" + items + "]}"; }
// Must stand before the table below, which reads it while being built; within one source file such
// objects are initialised in order of definition.
const std::string kDown = R"({"frame":1,"finger":0,"phase":"down","x":1,"y":1})";

// The cases run from text that is no JSON, through wrong structure and wrong fields, to events
// that are well formed but impossible in sequence. Event numbers in messages count from zero, so
// the bad one after kDown is "event 1". A field is expected with its quotes, so a message that
// merely uses the word "frame" does not pass.
const BadScript kBadScripts[] = {
    {"NotJson", R"({"events": [)", "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"TopLevelArray", "[]", "top level must be an object"},
    {"NoEvents", R"({"evnets":[]})", R"("events" array)"},
    {"EventsNotArray", R"({"events":{}})", R"("events" array)"},
    {"EventNotObject", Events("3"), "event 0 is not an object"},
    {"FrameMissing", Events(R"({"finger":0,"phase":"down","x":1,"y":1})"), R"("frame")"},
    {"FrameZero", Events(R"({"frame":0,"finger":0,"phase":"down","x":1,"y":1})"), R"("frame")"},
    {"FrameFraction", Events(R"({"frame":1.5,"finger":0,"phase":"down","x":1,"y":1})"), R"("frame")"},
    {"FrameText", Events(R"({"frame":"1","finger":0,"phase":"down","x":1,"y":1})"), R"("frame")"},
    {"FingerNegative", Events(R"({"frame":1,"finger":-1,"phase":"down","x":1,"y":1})"), R"("finger")"},
    {"PhaseUnknown", Events(R"({"frame":1,"finger":0,"phase":"press","x":1,"y":1})"), R"("phase")"},
    {"XMissing", Events(R"({"frame":1,"finger":0,"phase":"down","y":1})"), R"("x" and "y")"},
    {"YText", Events(R"({"frame":1,"finger":0,"phase":"down","x":1,"y":"1"})"), R"("x" and "y")"},
    // Numbers past a double's range stop the JSON reader itself; past a float's range they
    // would not convert to a screen position.
    {"FrameBeyondADouble", Events(R"({"frame":1e999,"finger":0,"phase":"down","x":1,"y":1})"), "not valid JSON"},
    {"XBeyondADouble", Events(R"({"frame":1,"finger":0,"phase":"down","x":-1e999,"y":1})"), "not valid JSON"},
    {"YBeyondAFloat", Events(R"({"frame":1,"finger":0,"phase":"down","x":1,"y":1e300})"), R"("x" and "y")"},
    {"SecondEventBad", Events(kDown + ",{}"), "event 1"},
    {"UpWithoutDown", Events(R"({"frame":3,"finger":2,"phase":"up","x":1,"y":1})"),
     "at frame 3 finger 2 goes up while not down"},
    {"MoveWithoutDown", Events(R"({"frame":3,"finger":0,"phase":"move","x":1,"y":1})"), "moves while not down"},
    {"DownTwice", Events(kDown + "," + kDown), "goes down while already down"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MalformedInputScriptTest, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return info.param.name; });

} // namespace
