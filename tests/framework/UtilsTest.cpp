/*
 * Exercises the utility layer with tables of inputs and expected results: number parsing and
 * printing, composite formatting, letter case, dates, colours, layers, random choice, lists,
 * transforms and byte-order-tagged integers. A loop walks each table and usually streams the input
 * into the assertion, so a failure names its row. Tests that depend on chance either script the
 * draws or seed the generator. The clock, the frame time and the service registry are shared by
 * the process, so tests that change them put them back before they end. Scene tests build objects
 * in a SceneManager of their own and flush pending destruction before they look at a Ref.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/ByteOrderTagged.h"
#include "framework/utils/ColorExtension.h"
#include "framework/utils/CompositeFormat.h"
#include "framework/utils/DateTimeExtension.h"
#include "framework/utils/InvariantNumber.h"
#include "framework/utils/LayerMaskExtension.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/MathUtils.h"
#include "framework/utils/ParticleAutoDestruct.h"
#include "framework/utils/StringExtensions.h"
#include "framework/utils/StringNumber.h"
#include "framework/utils/TextCase.h"
#include "framework/utils/TransformExtension.h"
#include "support/ProcessState.h"
#include "support/UtcTime.h"

namespace framework {
namespace {

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using engine::UtcTime;
using engine::Vec3;
using ::testing::ElementsAre;

using testsupport::At;

// GoogleTest builds a new fixture for each TEST_F, so state_ is constructed before a test body
// runs and destroyed after it. Tests that script draws belong on this fixture instead of a plain
// TEST.
class ScriptedRandom : public ::testing::Test {
protected:
  // Queues the values the next random calls will receive, in order. The cases use draws from 0.0
  // to 1.0 with both ends included, so helpers have to cope with a draw of exactly 1.0.
  static void Draws(std::deque<double> draws) { engine::Random::Script(std::move(draws)); }
  testsupport::ProcessState state_;
};

// ---- Invariant numbers ----

TEST(InvariantNumberTest, ParsingNeedsTheWholeTextToBeTheNumber) {
  // Blanks around the number are accepted but not inside it, and a single sign is allowed.
  // 2147483648 is one more than the largest 32-bit int, so it must fail instead of wrapping to a
  // negative value.
  const struct {
    const char* text;
    bool ok;
    int value;
  } ints[] = {{"42", true, 42},  {" 42\t", true, 42}, {"+7", true, 7},    {"-3", true, -3},         {"12abc", false, 0},
              {"1.5", false, 0}, {"", false, 0},      {"  ", false, 0},   {"2147483648", false, 0}, {"0x10", false, 0},
              {"+-1", false, 0}, {"+", false, 0},     {"1 000", false, 0}};
  for (const auto& c : ints) {
    // The start value differs from every expected result and from zero, so a failed parse that
    // wrote 0 to its target would be noticed.
    int value = -999;
    EXPECT_EQ(InvariantNumber::TryParse(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -999) << "a failed parse leaves the target alone: " << c.text;
  }
  // The decimal separator is a point whatever the locale, so "1,5" fails. "1e39" has valid syntax
  // but exceeds the float maximum of about 3.4e38, and is refused instead of becoming infinity.
  const struct {
    const char* text;
    bool ok;
    float value;
  } floats[] = {{"1.5", true, 1.5f}, {".5", true, 0.5f}, {"-2e3", true, -2000.0f}, {"1,5", false, 0},
                {"nan", false, 0},   {"inf", false, 0},  {"1e39", false, 0},       {"1.5f", false, 0}};
  for (const auto& c : floats) {
    float value = -999;
    EXPECT_EQ(InvariantNumber::TryParse(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // The limits are those of the target type: 65536 is one past the 16-bit maximum, and -1 must not
  // wrap round to 65535.
  std::uint16_t small = 0;
  EXPECT_FALSE(InvariantNumber::TryParse("65536", small));
  EXPECT_FALSE(InvariantNumber::TryParse("-1", small));
  // Starts false so that the check after the parse proves the flag was written.
  bool flag = false;
  EXPECT_TRUE(InvariantNumber::TryParseBool(" TRUE ", flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(InvariantNumber::TryParseBool("1", flag));
  EXPECT_FALSE(InvariantNumber::TryParseBool("yes", flag));
}

TEST(InvariantNumberTest, NumbersPrintInTheirShortestRoundTripForm) {
  // Exponent form begins at 1e15 and below 0.0001, and the exponent has at least two digits: 1e14
  // is written out in full, while 0.00001 becomes "1E-05".
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {25, "25"},         {0.1, "0.1"},       {-2.5, "-2.5"},      {1e14, "100000000000000"},  {1e15, "1E+15"},
      {0.0001, "0.0001"}, {0.00001, "1E-05"}, {1.5e-7, "1.5E-07"}, {123456.789, "123456.789"}, {0, "0"}};
  for (const auto& c : doubles)
    EXPECT_EQ(InvariantNumber::ToText(c.value), c.text) << c.text;
  // A float keeps its own shortest digits rather than those of its double widening.
  EXPECT_EQ(InvariantNumber::ToText(0.1f), "0.1");
  EXPECT_EQ(InvariantNumber::ToText(100000.0f), "100000");
  EXPECT_EQ(InvariantNumber::ToText(std::numeric_limits<float>::max()), "3.4028235E+38");
  EXPECT_EQ(InvariantNumber::ToText(std::nan("")), "NaN");
  EXPECT_EQ(InvariantNumber::ToText(true), "True");
  // The smallest 64-bit value has no positive counterpart in its own type, so printing it by
  // negating first would overflow.
  EXPECT_EQ(InvariantNumber::ToText(std::int64_t{INT64_MIN}), "-9223372036854775808");
}

TEST(InvariantNumberTest, FixedNotationRoundsHalfAwayFromZero) {
  // Ties move away from zero: 2.5 gives "3", where rounding half to even would give "2". A result
  // that rounds to zero loses its minus sign, so -0.4 gives "0" and -0.001 gives "0.00". With
  // 9.999 the carry runs into a new leading digit.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{0.5, 0, "1"},
               {1.5, 0, "2"},
               {2.5, 0, "3"},
               {-0.5, 0, "-1"},
               {-0.4, 0, "0"},
               // 2.675 and 1.005 lie just below their halves in binary.
               {2.675, 2, "2.67"},
               {1.005, 2, "1.00"},
               {9.999, 2, "10.00"},
               {-0.001, 2, "0.00"},
               {1234.5678, 1, "1234.6"},
               {7, 3, "7.000"}};
  for (const auto& c : cases)
    EXPECT_EQ(InvariantNumber::ToFixed(c.value, c.decimals), c.text) << c.value;
}

// ---- Composite formatting ----

TEST(CompositeFormatTest, FormatItems) {
  // Doubled braces stand for one literal brace, so "{{{0}}}" reads as an open brace, the item, and
  // a close brace. A positive width pads on the left and a negative one on the right: 42 in width
  // 5 gets three spaces. Width counts characters, not bytes: "é" takes two bytes in UTF-8 yet
  // still gets two spaces in width 3. D3 counts digits without the sign, and an unknown specifier
  // such as xyz leaves the plain number.
  const struct {
    const char* format;
    std::vector<FormatArg> args;
    const char* text;
  } cases[] = {
      {"{0}", {5}, "5"},
      {"{1} {0}", {"a", true}, "True a"},
      {"{{{0}}}", {1}, "{1}"},
      {"{0,5}|{0,-5}|", {42}, "   42|42   |"},
      {"{0,3}", {"é"}, "  é"},
      {"{0:0}", {1.5}, "2"},
      {"{0:0}d ", {-1}, "-1d "},
      {"{0:00.0}", {3.14159}, "03.1"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:F2}", {1.0f}, "1.00"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N2}", {-1234.5}, "-1,234.50"},
      {"{0}", {0.1f}, "0.1"},
      {"{0:xyz}", {5}, "5"},
      {"{0 , 4 }", {1}, "   1"},
      {"no items", {}, "no items"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompositeFormat::TryFormat(c.format, c.args), c.text) << c.format;
}

TEST(CompositeFormatTest, BadFormatsAreRefusedAndFormatShowsThemAsWritten) {
  // Each format is tried with a single argument, so "{1}" fails because its index is out of range,
  // while the others break the syntax or a limit.
  const char* bad[] = {"{", "}", "a}b", "{0", "{x}", "{}", "{1}", "{-1}", "{0,}", "{0,1001}", "{0:{}", "{1234567}"};
  for (const char* format : bad) {
    EXPECT_EQ(CompositeFormat::TryFormat(format, {1}), std::nullopt) << format;
    // Declared inside the loop and after the TryFormat call, so the expected error has to come
    // from this Format call and not from an earlier row.
    LogCapture log;
    EXPECT_EQ(CompositeFormat::Format(format, {1}), format);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[CompositeFormat]")) << format;
  }
}

// ---- Text case ----

TEST(TextCaseTest, TitleCaseLowersThenCapitalisesEachWord) {
  // A hyphen starts a new word but an apostrophe does not: "Jean-Luc" against "O'neil". A leading
  // digit counts as the start of its word, so "1st" keeps its small s. Runs of spaces are
  // preserved. The byte 0xFF is not valid UTF-8; it is copied as is and the letter after it is
  // capitalised. That literal is split in two because a, b and c are hex digits and would
  // otherwise be read as part of the escape.
  const struct {
    const char* text;
    const char* title;
  } cases[] = {
      {"hELLO wORLD", "Hello World"},
      {"élan VITAL", "Élan Vital"},
      {"ĐẶNG thị ÁNH", "Đặng Thị Ánh"},
      {"tiếng việt", "Tiếng Việt"},
      {"jean-luc o'neil", "Jean-Luc O'neil"},
      {"l'été", "L'été"},
      {"1st place", "1st Place"},
      {"  two  spaces ", "  Two  Spaces "},
      {"\xFF"
       "abc",
       "\xFF"
       "Abc"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringExtensions::ToTitleCase(c.text), c.title) << c.text;
}

TEST(TextCaseTest, UpperAndLowerCoverTheGamesLatinScripts) {
  // ß has no single-letter capital in this mapping and stays as it is, although the capital ẞ
  // below does lower to ß.
  EXPECT_EQ(TextCase::ToUpper("tiếng việt ơư ÿ ß"), "TIẾNG VIỆT ƠƯ Ÿ ß");
  EXPECT_EQ(TextCase::ToLower("ÀÉÎÕÜ ŁŻ ẞ İ"), "àéîõü łż ß i");
  // The signs × (U+00D7) and ÷ (U+00F7) lie among the Latin-1 letters and are 0x20 apart, just
  // like a capital and its small letter. A plain range check with an offset would turn ÷ into ×.
  EXPECT_EQ(TextCase::ToUpper("×÷"), "×÷");
  // Truncated sequences pass through byte for byte.
  EXPECT_EQ(TextCase::ToUpper("a\xC3"), "A\xC3");
}

// ---- Cached number texts ----

TEST(StringNumberTest, TableTextsAndTheirClamps) {
  // IntToText gives the true number even outside the table, whereas ToText clamps to 0..4999: 5000
  // reads "5000" from the first and "4999" from the second.
  const struct {
    int n;
    const char* intText;
    const char* clamped;
  } cases[] = {{0, "0", "0"}, {4999, "4999", "4999"}, {5000, "5000", "4999"}, {7000, "7000", "4999"}, {-1, "-1", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(StringNumber::IntToText(c.n), c.intText) << c.n;
    EXPECT_EQ(StringNumber::ToText(c.n), c.clamped) << c.n;
  }
  // Fractions are cut off, not rounded, so 12.9 gives "12". Negative values and NaN give "0", and
  // 1e20, far beyond the int range, ends at the upper clamp.
  const struct {
    float value;
    const char* text;
  } floats[] = {{12.9f, "12"}, {-0.5f, "0"}, {-7.0f, "0"}, {1e20f, "4999"}, {std::nanf(""), "0"}};
  for (const auto& c : floats)
    EXPECT_EQ(StringNumber::ToIntText(c.value), c.text) << c.value;
  EXPECT_EQ(StringNumber::SecondsToMinuteText(90), "1m 30s");
  EXPECT_EQ(StringNumber::SecondsToMinuteText(59), "0m 59s");
}

// ---- Dates ----

TEST(DateTimeExtensionTest, PackedFormIsTicksSinceYearOnePlusTheUtcMark) {
  // A tick is 100 ns. Year one is zero ticks, so its packed form is the mark alone,
  // 4611686018427387904 or 2^62. Taking that from the 2024 row leaves 638396640000000000, the
  // plain tick count used at the end of this test.
  const struct {
    const char* iso;
    const char* packed;
  } cases[] = {
      {"1970-01-01T00:00:00Z", "5233041986427387904"},
      {"2024-01-01T00:00:00Z", "5250082658427387904"},
      {"0001-01-01T00:00:00Z", "4611686018427387904"},
  };
  for (const auto& c : cases) {
    const UtcTime time = At(c.iso);
    EXPECT_EQ(DateTimeExtension::ToUniversalBinaryString(time), c.packed) << c.iso;
    EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime(c.packed), time) << c.iso;
  }
  // Sub-second ticks survive the round trip.
  const UtcTime precise = At("2031-07-09T23:59:59.1234567Z");
  EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime(DateTimeExtension::ToUniversalBinaryString(precise)), precise);
  // Plain ticks without the mark read as the same date.
  EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime("638396640000000000"), At("2024-01-01T00:00:00Z"));
}

TEST(DateTimeExtensionTest, UnreadableDatesReadAsNow) {
  const UtcTime now = At("2030-05-06T07:08:09Z");
  // Fixing the clock makes "now" an exact value, so the fallback can be compared for equality.
  engine::Clock::SetFixed(now);
  // The all-digit 99999999999999999999 is larger than a 64-bit integer can hold, so it has to fail
  // as an overflow; the text ending in x fails because of the trailing character.
  const char* texts[] = {"", "abc", "12.5", "99999999999999999999", "5250082658427387904x",
                         // Ticks past 9999-12-31.
                         "4611686018427387903"};
  for (const char* text : texts)
    EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime(text), now) << text;
  // The checks above are EXPECT, which does not leave the test on failure, so the system clock is
  // restored even when a row fails.
  engine::Clock::UseSystem();
}

TEST(DateTimeExtensionTest, Iso8601AndStartOfWeek) {
  // The fraction is dropped, not rounded: 9.9 seconds prints as 09.
  EXPECT_EQ(DateTimeExtension::ToISO8601(At("2024-03-05T14:07:09.9Z")), "2024-03-05 14:07:09+00:00");
  const UtcTime wednesday = At("2024-01-03T15:30:00Z");
  EXPECT_EQ(DateTimeExtension::GetDayOfWeek(wednesday), DayOfWeek::Wednesday);
  // The result is midnight of the latest such weekday on or before the date. Wednesday therefore
  // gives the same day, while Thursday, which comes one day later in the week, goes back six days
  // to 28 December.
  const struct {
    DayOfWeek first;
    const char* start;
  } cases[] = {{DayOfWeek::Monday, "2024-01-01T00:00:00Z"},
               {DayOfWeek::Sunday, "2023-12-31T00:00:00Z"},
               {DayOfWeek::Wednesday, "2024-01-03T00:00:00Z"},
               {DayOfWeek::Thursday, "2023-12-28T00:00:00Z"}};
  for (const auto& c : cases)
    EXPECT_EQ(DateTimeExtension::StartOfWeek(wednesday, c.first), At(c.start)) << c.start;
  // Before the Unix epoch the day still starts at midnight, not at the next one.
  EXPECT_EQ(DateTimeExtension::StartOfWeek(At("1969-12-31T12:00:00Z"), DayOfWeek::Wednesday),
            At("1969-12-31T00:00:00Z"));
}

TEST(DateTimeExtensionTest, ReadableSpans) {
  using std::chrono::seconds;
  // 93784 seconds is 86400 + 7200 + 180 + 4, hence 1d 2h 3m 4s. Units that are zero are left out
  // and each printed unit is followed by a space, the last one too. When nothing remains, as with
  // 500 ms, the text is "0 seconds". A negative span puts a minus on each unit, and days are the
  // largest unit, so 400 days are not split further.
  const struct {
    engine::Ticks span;
    const char* text;
  } cases[] = {
      {seconds(90), "1m 30s "},         {seconds(0), "0 seconds"}, {std::chrono::milliseconds(500), "0 seconds"},
      {seconds(93784), "1d 2h 3m 4s "}, {seconds(3600), "1h "},    {seconds(-90), "-1m -30s "},
      {seconds(86400 * 400), "400d "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateTimeExtension::ToReadableString(c.span), c.text) << c.text;
}

// ---- Colours and layers ----

TEST(ColorExtensionTest, HexTexts) {
  // Leading # signs are skipped, even two of them. Six digits mean an opaque colour and eight
  // include alpha, where 80 is 128 of 255. A wrong digit count or a character that is not a hex
  // digit gives black.
  const struct {
    const char* hex;
    Color color;
  } cases[] = {
      {"#FF000080", {1, 0, 0, 128 / 255.0f}},
      {"00FF00", {0, 1, 0, 1}},
      {"##0000ff", {0, 0, 1, 1}},
      {"FFF", Color::Black()},
      {"GG0000", Color::Black()},
      {"#12345", Color::Black()},
      {"", Color::Black()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorExtension::HexToColor(c.hex), c.color) << c.hex;
  // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
  EXPECT_EQ(ColorExtension::GetHexRGB({1, 0.5f, 0}), "FF8000");
  // Channels are clamped before conversion: 2 becomes FF, -1 becomes 00, and NaN also becomes 00.
  // 0.2 * 255 is 51, which is 33 in hex.
  EXPECT_EQ(ColorExtension::GetHexRGBA({2, -1, std::nanf(""), 0.2f}), "FF000033");
  EXPECT_EQ(ColorExtension::GetHexRGBA(ColorExtension::HexToColor("12ABEF7C")), "12ABEF7C");
}

TEST(LayerMaskExtensionTest, LayersWrapAtThirtyTwo) {
  EXPECT_EQ(LayerMaskExtension::AddLayer(0, Layers::Brush), 256);
  // 33 wraps to layer 1, giving 1 << 1 = 2. In the next check -1 wraps to layer 31, whose bit is
  // the sign bit of a 32-bit int, hence the minimum value.
  EXPECT_EQ(LayerMaskExtension::AddLayer(0, 33), 2);
  EXPECT_EQ(LayerMaskExtension::AddLayer(0, -1), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(LayerMaskExtension::RemoveLayer(0b110, 2), 0b010);
  engine::SceneManager scenes;
  engine::GameObject* ui = scenes.ActiveScene()->CreateGameObject("ui");
  ui->SetLayer(Layers::UI);
  EXPECT_TRUE(LayerMaskExtension::Contains(LayerMaskExtension::AddLayer(0, Layers::UI), *ui));
  EXPECT_FALSE(LayerMaskExtension::Contains(LayerMaskExtension::AddLayer(0, Layers::Water), *ui));
}

// ---- Random helpers ----

TEST_F(ScriptedRandom, RandomBooleanIsTrueUpToAndIncludingTheChance) {
  // The rule is draw <= chance. A chance of 0 can therefore still succeed when the draw is exactly
  // 0.0, and a chance of 1 succeeds even at a draw of 1.0.
  const struct {
    float chance;
    double draw;
    bool result;
  } cases[] = {{0, 0.0, true}, {0, 0.01, false}, {1, 1.0, true}, {0.5f, 0.5, true}, {0.5f, 0.5001, false}};
  for (const auto& c : cases) {
    Draws({c.draw});
    EXPECT_EQ(MathUtils::RandomBoolean(c.chance), c.result) << c.chance << " " << c.draw;
  }
}

TEST_F(ScriptedRandom, WeightedIndexPicksTheSliceHoldingTheDraw) {
  // The draw is scaled by the sum of the positive weights and the slices are laid end to end. For
  // {30, 70} a draw of 0.3 lands on 30, the end of the first slice, and picks index 0; 0.31 lands
  // on 31 and picks 1. For {-50, 10, 10} the sum is 20, so a draw of 1.0 reaches index 2. A NaN
  // weight counts as nothing, and with no usable weight the answer is 0.
  const struct {
    std::vector<float> weights;
    double draw;
    int index;
  } cases[] = {
      {{0, 100}, 0.0, 1},
      {{0, 100}, 1.0, 1},
      {{30, 70}, 0.3, 0}, // exactly on the boundary: the lower index
      {{30, 70}, 0.31, 1},
      {{30, 70}, 1.0, 1},
      {{}, 0.5, 0},
      {{0, 0}, 0.5, 0},
      // A negative weight neither counts nor shrinks the range for the weights after it.
      {{-50, 10, 10}, 1.0, 2},
      {{-50, 10, 10}, 0.0, 1},
      {{std::nanf(""), 5}, 0.5, 1},
  };
  for (const auto& c : cases) {
    Draws({c.draw});
    EXPECT_EQ(MathUtils::RandomIndexWeighted(c.weights), c.index) << c.draw;
  }
}

TEST(RandomHelpersTest, ZeroWeightsAreNeverChosen) {
  // A fixed seed makes the run repeatable. With weights 3 and 1, two thousand picks are ample to
  // see both indices, and comparing the whole set also proves that no zero-weight index turned up,
  // including the first and last.
  engine::Random::InitState(7);
  const std::vector<float> weights = {0, 3, 0, 1, 0};
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i)
    seen.insert(MathUtils::RandomIndexWeighted(weights));
  EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

TEST(GeometryTest, BoundsAndToleranceIncludeTheirEdges) {
  // The arguments are minimum x, maximum x, minimum y, maximum y, so the box spans -1..1 by 0..2.
  const Bound2D box{-1, 1, 0, 2};
  EXPECT_TRUE(box.Contains({-1, 0}));
  EXPECT_TRUE(box.Contains({1, 2}));
  EXPECT_FALSE(box.Contains({1.0001f, 1}));
  EXPECT_FALSE(Bound2D::zero.Contains({0.1f, 0}));
  // The tolerance is compared with the squared distance.
  EXPECT_TRUE(Vector3Extension::Compare({0, 0, 0}, {0.5f, 0, 0}, 0.25f));
  // A distance of 0.5 squares to 0.25. That equals the tolerance of the check above, which passes,
  // but exceeds 0.2 here, although neither tolerance reaches the plain distance.
  EXPECT_FALSE(Vector3Extension::Compare({0, 0, 0}, {0.5f, 0, 0}, 0.2f));
}

// ---- Lists ----

TEST_F(ScriptedRandom, ListDrawsUseTheIntegerRangeWithoutItsTop) {
  std::vector<std::string> list = {"a", "b", "c"};
  // The index comes from 0 up to but not including 3, so even a draw of 1.0 must give the last
  // element and not one past it.
  const struct {
    double draw;
    const char* element;
  } cases[] = {{0.0, "a"}, {0.5, "b"}, {1.0, "c"}};
  for (const auto& c : cases) {
    Draws({c.draw});
    const std::string* picked = IListExtension::RandomElement(list);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(*picked, c.element) << c.draw;
    // The second call takes a draw of its own, so the same value is queued again.
    Draws({c.draw});
    // Here the container is a temporary, so the element comes back as an optional value; a pointer
    // into the list would dangle once the expression ends.
    EXPECT_EQ(IListExtension::RandomElement(std::list<std::string>(list.begin(), list.end())), c.element) << c.draw;
  }
  std::vector<std::string> empty;
  EXPECT_EQ(IListExtension::RandomElement(empty), nullptr);
  EXPECT_EQ(IListExtension::RandomElement(std::list<int>{}), std::nullopt);
}

TEST_F(ScriptedRandom, GetRandomElementsSortsByDrawnKeysKeepingTiesInOrder) {
  const std::vector<std::string> list = {"a", "b", "c", "d"};
  // Keys 0, -99999, 99998, 0.
  Draws({0.5, 0.0, 1.0, 0.5});
  // In ascending key order b comes first with -99999, then a and d, tied at 0 and kept in list
  // order. c has the largest key and is cut off by the count of 3.
  EXPECT_THAT(IListExtension::GetRandomElements(list, 3), ElementsAre("b", "a", "d"));
  Draws({0.5, 0.0, 1.0, 0.5});
  // A count above the size returns the whole list once, and a negative count returns nothing.
  EXPECT_EQ(IListExtension::GetRandomElements(list, 10).size(), 4u);
  EXPECT_TRUE(IListExtension::GetRandomElements(list, -1).empty());
}

TEST_F(ScriptedRandom, ShuffleSwapsEachPositionWithOneAtOrAfterIt) {
  std::vector<int> list = {0, 1, 2, 3};
  // A draw of 1.0 picks the last position each time: {0,1,2,3} becomes {3,1,2,0}, then {3,0,2,1},
  // then {3,0,1,2}. Three draws serve four elements because the last one has nothing left to swap
  // with.
  Draws({1.0, 1.0, 1.0});
  IListExtension::Shuffle(list);
  EXPECT_THAT(list, ElementsAre(3, 0, 1, 2));
  // A draw of 0.0 makes each position swap with itself, so the order from the first shuffle stays.
  Draws({0.0, 0.0, 0.0});
  IListExtension::Shuffle(list);
  EXPECT_THAT(list, ElementsAre(3, 0, 1, 2));

  std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Positions 2 to 4 hold three elements and need two draws: 2,3,4 becomes 4,3,2 and then 4,2,3.
  Draws({1.0, 1.0});
  IListExtension::ShuffleRange(ten, 2, 4);
  EXPECT_THAT(ten, ElementsAre(0, 1, 4, 2, 3, 5, 6, 7, 8, 9));
}

TEST(ListExtensionTest, ShuffleRangeStaysInsideItsInclusiveRange) {
  engine::Random::InitState(11);
  std::set<std::vector<int>> orders;
  // Three elements have 3! = 6 orders. Six hundred seeded rounds make it practically certain that
  // each one appears, while the slices before and after the range are checked on every round.
  for (int i = 0; i < 600; ++i) {
    std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    IListExtension::ShuffleRange(ten, 2, 4);
    EXPECT_THAT(std::vector<int>(ten.begin(), ten.begin() + 2), ElementsAre(0, 1));
    EXPECT_THAT(std::vector<int>(ten.begin() + 5, ten.end()), ElementsAre(5, 6, 7, 8, 9));
    orders.insert(std::vector<int>(ten.begin() + 2, ten.begin() + 5));
  }
  // Every order of the three, the end position included.
  EXPECT_EQ(orders.size(), 6u);
}

TEST(ListExtensionTest, ShuffleRangeRefusesRangesOutsideTheList) {
  // Both ends are positions in the list, so for ten elements the highest valid end is 9. The rows
  // cover a negative start, a start after the end, and an end or both ends equal to the size.
  const struct { int start, end; } bad[] = {{-1, 2}, {3, 2}, {0, 10}, {10, 10}};
  for (const auto& c : bad) {
    std::vector<int> ten(10);
    EXPECT_THROW(IListExtension::ShuffleRange(ten, c.start, c.end), std::invalid_argument) << c.start << " " << c.end;
  }
  // A range of one position is valid and simply has nothing to swap.
  std::vector<int> one = {1};
  EXPECT_NO_THROW(IListExtension::ShuffleRange(one, 0, 0));
}

TEST(ListExtensionTest, LookupsAnswerNullInsteadOfFailing) {
  std::vector<int> list = {10, 20, 30};
  std::vector<int> empty;
  // The index wraps in both directions: 7 modulo 3 is 1, giving 20, and -1 gives the last element.
  // The C++ remainder of -1 is itself negative, so that case needs its own handling.
  EXPECT_EQ(*IListExtension::NextItemClosedLoop(list, 7), 20);
  EXPECT_EQ(*IListExtension::NextItemClosedLoop(list, 3), 10);
  EXPECT_EQ(*IListExtension::NextItemClosedLoop(list, -1), 30);
  EXPECT_EQ(IListExtension::NextItemClosedLoop(empty, 0), nullptr);
  EXPECT_EQ(*IListExtension::Find(list, [](int v) { return v > 15; }), 20);
  EXPECT_EQ(IListExtension::Find(list, [](int v) { return v > 99; }), nullptr);
  EXPECT_EQ(*IListExtension::Last(list), 30);
  EXPECT_EQ(IListExtension::Last(empty), nullptr);
  // Pop removes the element as well as returning it, so the subset checks below run against {10,
  // 20}.
  EXPECT_EQ(IListExtension::Pop(list), 30);
  EXPECT_THAT(list, ElementsAre(10, 20));
  EXPECT_EQ(IListExtension::Pop(empty), std::nullopt);
  // Repeated elements do not matter to the subset test: 20 appears twice on the left and once on
  // the right.
  EXPECT_TRUE(IListExtension::IsSubsetOf(std::vector<int>{20, 10, 20}, list));
  EXPECT_FALSE(IListExtension::IsSubsetOf(std::vector<int>{10, 40}, list));
  EXPECT_TRUE(IListExtension::IsSubsetOf(empty, list));
}

TEST(ListExtensionTest, CloneCopiesThePointedObjectsAndCleanUpEmptiesPositions) {
  std::vector<std::shared_ptr<int>> list = {std::make_shared<int>(1), nullptr};
  auto clone = IListExtension::Clone(list);
  ASSERT_EQ(clone.size(), 2u);
  // A different address shows that the integer itself was copied and not just the shared_ptr;
  // writing 5 through the clone then leaves the original at 1. A null entry stays null.
  EXPECT_NE(clone[0].get(), list[0].get());
  *clone[0] = 5;
  EXPECT_EQ(*list[0], 1);
  EXPECT_EQ(clone[1], nullptr);
  // CleanUp sets the entries to null but keeps their positions, so the size is still 2.
  IListExtension::CleanUp(list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], nullptr);
}

// ---- Transforms ----

class TransformExtensionTest : public ::testing::Test {
protected:
  // Creates a named object in the active scene and places it after it has its parent. The returned
  // pointer does not own the object; tests that destroy objects take an engine::Ref first.
  engine::Transform* Make(const std::string& name, engine::Transform* parent = nullptr, Vec3 position = {}) {
    engine::Transform* t = scenes.ActiveScene()->CreateGameObject(name, parent)->GetTransform();
    t->SetPosition(position);
    return t;
  }
  // Brings angles above 180 into the negative half so they can be compared with signed
  // expectations: 225 becomes -135.
  static float ZAngle(const engine::Transform& t) {
    float z = t.EulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  engine::SceneManager scenes;
};

TEST_F(TransformExtensionTest, GetChildByNameFindsPathsAndCreatesOnRequest) {
  // The root stands away from the origin, so the zero local position expected of the created child
  // differs from a zero world position.
  engine::Transform* root = Make("root", nullptr, {5, 5, 0});
  engine::Transform* body = Make("Body", root);
  engine::Transform* head = Make("Head", body);
  EXPECT_EQ(TransformExtension::GetChildByName(*root, "Body/Head"), head);
  EXPECT_EQ(TransformExtension::GetChildByName(*root, "Tail"), nullptr);
  engine::Transform* tail = TransformExtension::GetChildByName(*root, "Tail", true);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->Parent(), root);
  EXPECT_EQ(tail->Owner()->Name(), "Tail");
  EXPECT_EQ(tail->LocalPosition(), Vec3(0, 0, 0));
  // The create flag only matters when the name is missing; asking again returns the same child
  // instead of making a second one.
  EXPECT_EQ(TransformExtension::GetChildByName(*root, "Tail", true), tail);
}

TEST_F(TransformExtensionTest, DestroyChildrenByNameSearchesTheWholeSubtreeAndItself) {
  engine::Transform* holder = Make("holder");
  engine::Transform* exact = Make("fx", holder);
  engine::Transform* hidden = Make("spark_fx_1", Make("group", holder));
  engine::Transform* keep = Make("keep", holder);
  hidden->Owner()->SetActive(false);
  // These references are taken while the objects are alive and turn false once they are destroyed,
  // whereas the raw pointers would dangle and could not be tested.
  engine::Ref<engine::GameObject> holderRef(holder->Owner()), exactRef(exact->Owner()), hiddenRef(hidden->Owner()),
      keepRef(keep->Owner());

  // With true the whole name must match, so spark_fx_1 survives this call although it contains fx.
  TransformExtension::DestroyChildren(*holder, "fx", true);
  // Destruction is deferred, so the references are checked only after the flush.
  scenes.FlushDestroyed();
  EXPECT_FALSE(exactRef);
  EXPECT_TRUE(holderRef && hiddenRef && keepRef);

  // With false the name only has to contain the text. The match now is a grandchild and inactive,
  // so neither depth nor the active flag hides it.
  TransformExtension::DestroyChildren(*holder, "fx", false);
  scenes.FlushDestroyed();
  EXPECT_FALSE(hiddenRef);
  EXPECT_TRUE(holderRef && keepRef);

  // The transform itself is part of the search.
  TransformExtension::DestroyChildren(*keep, "kee", false);
  scenes.FlushDestroyed();
  EXPECT_FALSE(keepRef);
  EXPECT_TRUE(holderRef);
}

// Records despawns and parks the object the way a pool does: deactivated under its own root.
class RecordingPool : public IPoolService {
public:
  explicit RecordingPool(engine::Transform* root) : root_(root) {}
  void Preload(const engine::TemplateRef&, int) override {}
  // Both Spawn overloads return null because these tests only send objects back; a test that
  // spawns needs a different pool.
  engine::GameObject* Spawn(const engine::TemplateRef&) override { return nullptr; }
  engine::GameObject* Spawn(const engine::TemplateRef&, Vec3, engine::Quat) override { return nullptr; }
  void Despawn(engine::GameObject* instance) override {
    despawned.push_back(instance->Name());
    instance->SetActive(false);
    // Moving the instance takes it out of its old parent's child list while DestroyChildren is
    // still working through that list. Going from last to first keeps the remaining indices valid.
    instance->GetTransform()->SetParent(root_);
  }
  void Reset() override {}
  std::vector<std::string> despawned;

private:
  // Not owned: the root has to stay alive as long as objects are handed to Despawn.
  engine::Transform* root_;
};

TEST_F(TransformExtensionTest, DestroyChildrenHandsEveryChildToThePoolLastFirst) {
  engine::Transform* parent = Make("parent");
  for (const char* name : {"a", "b", "c"})
    Make(name, parent);
  // The local shared_ptr keeps the pool alive after ServiceLocator::Clear, so its record can still
  // be read. Clear also leaves no pool registered for the second half of the test.
  auto pool = std::make_shared<RecordingPool>(Make("pool"));
  ServiceLocator::Register<IPoolService>(pool);
  TransformExtension::DestroyChildren(*parent);
  ServiceLocator::Clear();
  EXPECT_THAT(pool->despawned, ElementsAre("c", "b", "a"));
  EXPECT_EQ(parent->ChildCount(), 0u);

  // Without a pool the children are destroyed.
  engine::Ref<engine::GameObject> child(Make("d", parent)->Owner());
  TransformExtension::DestroyChildren(*parent);
  scenes.FlushDestroyed();
  EXPECT_FALSE(child);
}

TEST_F(TransformExtensionTest, ParticleEffectsGoBackToThePoolAfterTheirDuration) {
  // Each frame advances 0.6 s against a duration of 1 s. At normal scale the sum is 0.6 and then
  // 1.2, so the effect goes back on frame 2; at scale 2 the first frame already counts 1.2. At
  // scale 0 the scaled count never moves, but the unscaled one still ends on frame 2.
  const struct {
    bool unscaled;
    float timeScale;
    int framesToDespawn; // 0: never within four frames
  } cases[] = {{false, 1, 2}, {false, 0, 0}, {true, 0, 2}, {false, 2, 1}};
  for (const auto& c : cases) {
    // Each case starts from fresh time, and the scale is set after the reset so that the reset
    // cannot overwrite it.
    engine::Time::Reset(1.0f / 60);
    engine::Time::SetTimeScale(c.timeScale);
    auto pool = std::make_shared<RecordingPool>(Make("pool"));
    ServiceLocator::Register<IPoolService>(pool);
    auto* effect = Make("fx")->Owner()->AddComponent<ParticleAutoDestruct>();
    effect->SetDuration(1);
    effect->SetUnscaledTime(c.unscaled);
    scenes.RunStart();
    int despawnedAt = 0;
    for (int frame = 1; frame <= 4 && despawnedAt == 0; ++frame) {
      engine::Time::BeginFrame(0.6f);
      scenes.RunUpdate();
      if (!pool->despawned.empty()) despawnedAt = frame;
    }
    EXPECT_EQ(despawnedAt, c.framesToDespawn) << c.unscaled << " " << c.timeScale;
    // Parking the effect disables it, which starts its count again for the next spawn.
    if (despawnedAt) {
      EXPECT_EQ(effect->Counter(), 0.0f);
    }
    // Unregisters this pool so that the next case can register its own.
    ServiceLocator::Clear();
  }
  // Time is global, so the step and scale are put back for the tests that follow.
  engine::Time::Reset(1.0f / 60);
  engine::Time::SetTimeScale(1);
}

TEST_F(TransformExtensionTest, SetParentUIKeepsWorldRotationAndResetsLocalPlacement) {
  engine::Transform* panel = Make("panel", nullptr, {10, 0, 0});
  // The rotated and scaled panel would pass both on to the item. The expected world angle of 0
  // means the item has to be turned back against the panel's 90 degrees, while its own position
  // and scale of 5 are discarded.
  panel->SetLocalEulerAngles({0, 0, 90});
  panel->SetLocalScale({2, 2, 2});
  engine::Transform* item = Make("item", nullptr, {3, 4, 0});
  item->SetLocalScale({5, 5, 5});
  TransformExtension::SetParentUI(*item, panel);
  EXPECT_EQ(item->Parent(), panel);
  EXPECT_EQ(item->LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(item->LocalScale(), Vec3::One());
  EXPECT_NEAR(ZAngle(*item), 0, 1e-3);
  // A plain transform gives null; the lookup succeeds only once a RectTransform component has been
  // added.
  EXPECT_EQ(TransformExtension::rectTransform(*item), nullptr);
  auto* rect = item->Owner()->AddComponent<engine::ui::RectTransform>();
  EXPECT_EQ(TransformExtension::rectTransform(*item), rect);
}

TEST_F(TransformExtensionTest, CombineBoundsEnclosesEveryActiveSprite) {
  auto sprite = engine::Sprite::Create("unit", nullptr, {0, 0, 100, 100});
  engine::Transform* root = Make("root");
  // With no sprites there is nothing to enclose, which is reported as nullopt and not as an empty
  // rectangle at the origin.
  EXPECT_EQ(TransformExtension::CombineBounds(*root), std::nullopt);
  auto addSprite = [&](const char* name, Vec3 position) {
    engine::Transform* t = Make(name, root, position);
    t->Owner()->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    return t;
  };
  addSprite("left", {-2, 0, 0});
  addSprite("up", {1, 3, 0});
  // Were the inactive sprite counted, the bounds would stretch to about 50 on both axes.
  addSprite("hidden", {50, 50, 0})->Owner()->SetActive(false);
  auto bounds = TransformExtension::CombineBounds(*root);
  ASSERT_TRUE(bounds);
  // The 100 by 100 sprite covers one unit around its centre. x runs from -2 - 0.5 to 1 + 0.5 and y
  // from 0 - 0.5 to 3 + 0.5, which makes both sides 4.
  EXPECT_FLOAT_EQ(bounds->x, -2.5f);
  EXPECT_FLOAT_EQ(bounds->y, -0.5f);
  EXPECT_FLOAT_EQ(bounds->width, 4.0f);
  EXPECT_FLOAT_EQ(bounds->height, 4.0f);
}

TEST_F(TransformExtensionTest, FacingIn2D) {
  engine::Transform* t = Make("t", nullptr, {1, 1, 0});
  // The argument is a direction, not a point: (0, 2) gives 90 degrees even though t stands at (1,
  // 1). Treated as a target, the offset would be (-1, 1) and the angle 135.
  TransformExtension::LookAt2D(*t, {0, 2});
  EXPECT_NEAR(ZAngle(*t), 90, 1e-3);
  TransformExtension::LookAt2D(*t, {-1, -1});
  EXPECT_NEAR(ZAngle(*t), -135, 1e-3);

  // Here the targets are points, seen from (1, 1). For (0, 0) the offset is (-1, -1), so the x
  // axis turns to -135. The y axis is 90 degrees ahead of the x axis, so its angle is 90 less:
  // -225, which reads as 135. A target at the transform's own position has no direction, and the
  // angle becomes 0 for both instead of keeping the previous one.
  const struct {
    Vec3 target;
    float axisX, axisY;
  } cases[] = {
      {{2, 2, 0}, 45, -45},   // above right
      {{0, 2, 0}, 135, 45},   // above left
      {{0, 0, 0}, -135, 135}, // below left
      {{2, 0, 0}, -45, -135}, // below right
      {{1, 1, 0}, -0.0f, -0.0f},
  };
  for (const auto& c : cases) {
    TransformExtension::LookAtAxisX2D(*t, c.target);
    EXPECT_NEAR(ZAngle(*t), c.axisX, 1e-3) << c.target.x << "," << c.target.y;
    TransformExtension::LookAtAxisY2D(*t, c.target);
    EXPECT_NEAR(ZAngle(*t), c.axisY, 1e-3) << c.target.x << "," << c.target.y;
  }
}

// ---- Byte-order-tagged integers ----

TEST(ByteOrderTaggedTest, ValuesSurviveAMachineOfTheOtherOrder) {
  EXPECT_EQ(Int64S().Value(), 0);
  EXPECT_EQ(UInt32S(0xDEADBEEF).Value(), 0xDEADBEEFu);
  EXPECT_EQ(Int16S(-2).Value(), -2);
  const bool nativeLittle = std::endian::native == std::endian::little;
  // 0x0102 as written by a machine of the other byte order.
  const UInt16S::Bytes foreign = nativeLittle ? UInt16S::Bytes{0x01, 0x02} : UInt16S::Bytes{0x02, 0x01};
  // The flag tells which order the bytes were written in, here the opposite of this machine's. On
  // a little-endian machine the bytes 01 02 read without swapping would give 0x0201, so the
  // expected 0x0102 proves the swap.
  EXPECT_EQ(UInt16S(foreign, !nativeLittle).Value(), 0x0102);
  // Raw bytes mean nothing without their order flag, so the two have to be stored and passed on
  // together.
  const UInt64S copy(UInt64S(42).RawBytes(), UInt64S(42).IsLittleEndian());
  EXPECT_EQ(static_cast<std::uint64_t>(copy), 42u);
}

} // namespace
} // namespace framework
