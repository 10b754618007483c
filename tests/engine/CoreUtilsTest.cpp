/*
 * Checks the engine's core helpers: random draws, UTC time, log lines and float maths. Random,
 * Clock and Log are used through static calls and keep their state between tests, so a test sets
 * the seed, script, time or level it relies on. The scripted draws and the fixed clock are taken
 * back at the end of the tests that use them. Log output is read through a LogCapture, and
 * IsWholeUtf8 judges whether a shortened line was cut inside a character.
 */
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheTopFloatRangesIncludeBoth) {
  Random::InitState(42);
  std::set<int> seen;
  // With 2000 draws over four values, a missing one means a wrong range and not bad luck.
  for (int i = 0; i < 2000; ++i)
    seen.insert(Random::Range(0, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);

  // Scripted unit draws reach the exact ends.
  Random::Script({0.0, 1.0, 1.0, 0.0, 0.5});
  // Each call takes the next scripted value, so the order of these five calls must match the
  // script. 0.0 and 1.0 give the two ends of the float range.
  EXPECT_EQ(Random::Range(2.0f, 3.0f), 2.0f);
  EXPECT_EQ(Random::Range(2.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::Range(0, 10), 9) << "a unit draw of 1 stays below the top";
  EXPECT_EQ(Random::Value(), 0.0f);
  EXPECT_EQ(Random::Value(), 0.5f);
  // Without this, later tests would still be in scripted mode and not draw from their seed.
  Random::ClearScript();
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(7);
  std::vector<int> a;
  for (int i = 0; i < 10; ++i)
    a.push_back(Random::Range(0, 1000));
  // Seeding again must restart the whole sequence, whatever was drawn in between.
  Random::InitState(7);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Random::Range(0, 1000), a[static_cast<std::size_t>(i)]);
}

TEST(ClockTest, ParsesAndFormatsUtcTimes) {
  auto t = Clock::ParseIso8601("2026-12-27T15:30:05Z");
  ASSERT_TRUE(t);
  EXPECT_EQ(Clock::FormatIso8601(*t), "2026-12-27T15:30:05Z");
  // The time zone letter may be left out and the time is still read as UTC, or the difference
  // below would not be a quarter second.
  auto frac = Clock::ParseIso8601("2026-12-27T15:30:05.25");
  ASSERT_TRUE(frac);
  // The clock counts ticks of 100 ns, so 0.25 s is 2,500,000 of them.
  EXPECT_EQ((*frac - *t).count(), 2'500'000);
  // In order: empty text, month 13, 30 February, hour 24, a zone offset, wrong separators and a
  // letter among the seconds. Parsing rejects them and does not roll them over to a nearby valid
  // time.
  for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-01-01T24:00:00Z",
                          "2026-01-01T00:00:00+01", "2026/01/01T00:00:00", "2026-01-01T00:00:0x"}) {
    EXPECT_FALSE(Clock::ParseIso8601(bad)) << bad;
  }
}

TEST(ClockTest, FixedClockMovesOnlyWithFrames) {
  auto start = *Clock::ParseIso8601("2026-01-01T00:00:00Z");
  Clock::SetFixed(start);
  EXPECT_EQ(Clock::UtcNow(), start);
  Clock::Advance(1.5);
  // Formatting drops the fraction and does not round it: 1.5 s prints as 01, while the clock
  // itself keeps the full 15,000,000 ticks.
  EXPECT_EQ(Clock::FormatIso8601(Clock::UtcNow()), "2026-01-01T00:00:01Z");
  EXPECT_EQ((Clock::UtcNow() - start).count(), 15'000'000);
  Clock::UseSystem();
}

TEST(LogTest, ThresholdAndOffSwitch) {
  LogCapture capture(false);
  Log::SetEnabled(true);
  Log::SetLevel(LogLevel::Warning);
  Log::Info("quiet");
  Log::Warning("loud");
  Log::SetEnabled(false);
  // Error lies above the Warning threshold, so only the off switch can hold this line back.
  Log::Error("off");
  EXPECT_FALSE(capture.Contains("quiet"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "loud"));
  EXPECT_FALSE(capture.Contains("off"));
}

// True when `text` is a whole sequence of UTF-8 characters (no cut one at either end).
bool IsWholeUtf8(std::string_view text) {
  // The step is missing on purpose: `i` moves by a whole character at the end of the body, so it
  // always stands on what should be a lead byte.
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is
    // 0xE, so three; 0xF0 >> 3 is 0x1E, so four. A continuation byte matches none and gives 0,
    // which catches text that starts inside a character.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // A character that needs more bytes than are left was cut at the end.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // Continuation bytes have 10 as their top two bits, as in 0xA4 & 0xC0 = 0x80.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

TEST(LogTest, LongLinesKeepTheirStartCutOnACharacterBoundary) {
  // The multi-byte cases are about 6000 bytes long and must be longer than this limit. If the
  // limit is raised past that, they have to grow too, or nothing is cut and the search for the
  // note fails.
  const std::size_t max = Log::kMaxLineBytes;
  struct Case {
    const char* name;
    std::string message;
  };
  // Multi-byte characters laid across every position of the cut.
  std::vector<Case> cases = {
      {"ascii, 1 MB", std::string(1 << 20, 'a')},
      {"one byte over", std::string(max + 1, 'b')},
      {"two-byte characters", std::string(1, 'x') +
                                  [] {
                                    std::string s;
                                    for (int i = 0; i < 3000; ++i)
                                      s += "\xc3\xa4";
                                    return s;
                                  }()},
  };
  // One to three leading single bytes move the characters along, so the cut falls at each possible
  // offset inside a four-byte or three-byte one.
  for (std::size_t shift = 0; shift < 4; ++shift) {
    std::string s(shift, 'y');
    for (int i = 0; i < 1500; ++i)
      s += "\xf0\x9f\x98\x80"; // four bytes each
    cases.push_back({"four-byte characters", s});
    std::string t(shift, 'z');
    for (int i = 0; i < 2000; ++i)
      t += "\xe2\x82\xac"; // three bytes each
    cases.push_back({"three-byte characters", t});
  }
  for (const auto& c : cases) {
    LogCapture capture;
    Log::Error(c.message);
    ASSERT_EQ(capture.Lines().size(), 1u) << c.name;
    const std::string& line = capture.Lines()[0].text;
    EXPECT_LE(line.size(), max) << c.name;
    const std::size_t note = line.rfind(" [... ");
    ASSERT_NE(note, std::string::npos) << c.name;
    const std::string kept = line.substr(0, note);
    // Guards against a cut that keeps the line valid by throwing away far too much.
    EXPECT_GT(kept.size(), max / 2) << c.name;
    EXPECT_EQ(c.message.compare(0, kept.size(), kept), 0) << c.name << ": the start is kept as it was";
    EXPECT_TRUE(IsWholeUtf8(kept)) << c.name;
    // The note counts against the limit too, so a message one byte over loses more than one byte:
    // it must also make room for the note.
    EXPECT_EQ(line.substr(note), " [... " + std::to_string(c.message.size() - kept.size()) + " bytes cut]") << c.name;
  }

  // Lines that fit, and invalid UTF-8 past the limit, are written as they come.
  LogCapture capture;
  // Exactly at the limit, so nothing is cut and no note is added.
  const std::string fits(max, 'c');
  Log::Warning(fits);
  Log::Info("");
  // Only continuation bytes, so looking back for the start of a character finds none. The line
  // must still be cut to the limit and carry the note.
  Log::Info(std::string(max + 10, '\x80'));
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].text, fits);
  EXPECT_EQ(capture.Lines()[1].text, "");
  EXPECT_LE(capture.Lines()[2].text.size(), max);
  EXPECT_NE(capture.Lines()[2].text.find("bytes cut]"), std::string::npos);
}

TEST(MathTest, FloatToIntConversionsAreDefinedOutOfRange) {
  // A plain cast of an out-of-range or NaN value to int is undefined in C++, so the helper picks a
  // result: the nearest int limit, or 0 for NaN.
  EXPECT_EQ(math::ToIntClamped(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(math::ToIntClamped(-1e20), std::numeric_limits<int>::min());
  EXPECT_EQ(math::ToIntClamped(std::nan("")), 0);
  EXPECT_EQ(math::CeilToInt(2.1f), 3);
  // A tie goes to the even number, unlike std::round, which would give 3.
  EXPECT_EQ(math::RoundToInt(2.5f), 2);
  // The lower bound is tested first: 0 is below 3 and gives 3, while 5 is not below 3 but is above
  // 1 and gives 1.
  EXPECT_EQ(math::Clamp(0.0f, 3.0f, 1.0f), 3.0f) << "defined when lo > hi";
  EXPECT_EQ(math::Clamp(5.0f, 3.0f, 1.0f), 1.0f);
}

TEST(MathTest, EulerRoundTripsAndFacingTurns) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 180, 0}, Vec3{0, 0, 90}, Vec3{30, 45, 60}, Vec3{10, 200, 350}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    // The rotations are compared and not the angles, because different angle triples can describe
    // the same turn.
    Quat a = Quat::Euler(e), b = Quat::Euler(back);
    EXPECT_LT(Quat::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // A yaw of 180 mirrors x.
  Vec3 v = Quat::Euler(0, 180, 0) * Vec3{1, 0, 0};
  EXPECT_NEAR(v.x, -1, 1e-5f);
  // Positive z turns x towards y.
  Vec3 z = Quat::Euler(0, 0, 90) * Vec3{1, 0, 0};
  // A quarter turn about z takes (1, 0, 0) to (0, 1, 0); the opposite sense would give -1 here.
  EXPECT_NEAR(z.y, 1, 1e-5f);
}
