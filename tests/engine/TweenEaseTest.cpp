/*
 * Checks the easing curves that are looked up by name and evaluated for a progress value. Name
 * lookup is tested in both directions, then the curves are checked for exact ends, known values
 * and the relations between the In, Out and InOut forms. Back, Elastic and Flash also take
 * options, and for these the tests look at the shape by sampling many points. Lookup never fails:
 * a text that is not a known name gives Linear, which the other tests have to allow for.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The names level data may use, in the order the game lists them.
const std::vector<std::string> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
};

// Leaving the options out passes an empty EaseOptions, so the curve uses its own defaults.
float E(Ease ease, float t, EaseOptions o = {}) { return EvaluateEase(ease, t, o); }

} // namespace

// A missing name would quietly become Linear, so the round trip back to text is what exposes it.
// Comparing with the curves already seen catches two names that lead to one value.
TEST(TweenEaseTest, EveryNameMapsToItsOwnCurveAndBack) {
  std::vector<Ease> seen;
  for (const auto& name : kNames) {
    Ease ease = EaseFromName(name);
    EXPECT_EQ(EaseName(ease), name);
    for (Ease other : seen)
      EXPECT_NE(other, ease) << name << " shares a curve";
    seen.push_back(ease);
  }
}

// Tries wrong case, outer and inner spaces, a bare ending and a valid name with a letter added.
// The last check makes sure that Linear is not simply the answer to everything.
TEST(TweenEaseTest, NamesMatchExactlyAndAnythingElseIsLinear) {
  for (const char* text : {"", "outQuad", "OUTQUAD", " OutQuad", "OutQuad ", "Out Quad", "Quad", "InOutFlashy"}) {
    EXPECT_EQ(EaseFromName(text), Ease::Linear) << '"' << text << '"';
  }
  EXPECT_EQ(EaseFromName("OutQuad"), Ease::OutQuad);
}

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (const auto& name : kNames) {
    Ease ease = EaseFromName(name);
    // Exact comparison, because a tween must land on its end value. The usual exponential formula
    // 2^(10(t - 1)) gives about 0.001 at t = 0, so such curves need their ends handled apart.
    EXPECT_EQ(E(ease, 0), 0.0f) << name;
    EXPECT_EQ(E(ease, 1), 1.0f) << name;
    EXPECT_EQ(E(ease, -0.5f), 0.0f) << name << ": progress is clamped";
    EXPECT_EQ(E(ease, 2), 1.0f) << name;
    // Covers 0.05 to 0.95, where a root of a negative number or a division by zero would give NaN
    // or infinity.
    for (int i = 1; i < 20; ++i)
      EXPECT_TRUE(std::isfinite(E(ease, i / 20.0f))) << name;
  }
}

TEST(TweenEaseTest, KnownPointsOfTheCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InOut rows can be checked from the In curve: InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375.
  // OutBounce appears at 0.5, 0.9 and 0.95 because these fall in different arcs of the bounce,
  // each with its own formula.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},   {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::OutBounce, 0.95f, 0.9845313f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(E(c.ease, c.t), c.expected, 2e-5f) << EaseName(c.ease) << " at " << c.t;
  }
}

TEST(TweenEaseTest, OutAndInOutAreBuiltFromTheInCurve) {
  struct Family {
    Ease in, out, inOut;
    EaseOptions options;
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, {}},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, {}},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, {}},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, {}},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, {}},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, {}},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, {}},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, {}},
      // The same period for all three, since InOut's default is longer.
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, {1.0f, 0.4f}},
  };
  for (const auto& f : families) {
    for (int i = 1; i < 10; ++i) {
      float t = i / 10.0f;
      // Out is In turned half a circle about the middle: OutQuad at 0.3 is 1 - 0.7^2 = 0.51.
      EXPECT_NEAR(E(f.out, t, f.options), 1 - E(f.in, 1 - t, f.options), 1e-5f) << EaseName(f.out) << " " << t;
      // InOut plays In at double speed and half height, then its mirror image. For Quad, t = 0.3
      // gives 0.6^2 / 2 = 0.18 and t = 0.8 gives 1 - 0.4^2 / 2 = 0.92.
      float expected = t < 0.5f ? E(f.in, 2 * t, f.options) / 2 : 1 - E(f.in, 2 - 2 * t, f.options) / 2;
      EXPECT_NEAR(E(f.inOut, t, f.options), expected, 1e-5f) << EaseName(f.inOut) << " " << t;
    }
  }
}

TEST(TweenEaseTest, BackAndElasticOvershootByTheirParameters) {
  EXPECT_LT(E(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(E(Ease::OutBack, 0.7f), 1.0f);
  // The first option is the overshoot for Back. A larger one swings further past the end, and zero
  // removes the swing.
  EXPECT_GT(E(Ease::OutBack, 0.7f, {3.0f, {}}), E(Ease::OutBack, 0.7f));
  EXPECT_NEAR(E(Ease::OutBack, 0.7f, {0.0f, {}}), E(Ease::OutCubic, 0.7f), 1e-5f) << "no overshoot is cubic";

  // Scans for the highest point, since where it lies depends on the period.
  float peak = 0;
  for (int i = 1; i < 100; ++i)
    peak = std::fmax(peak, E(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(peak, 1.2f);
  // Amplitude below 1 would never reach the end: it is raised to 1.
  EXPECT_NEAR(E(Ease::OutElastic, 0.3f, {0.2f, {}}), E(Ease::OutElastic, 0.3f, {1.0f, {}}), 1e-6f);
  // An explicit period must change the curve, which shows that the second option is not ignored.
  EXPECT_NE(E(Ease::OutElastic, 0.3f, {1.0f, 0.6f}), E(Ease::OutElastic, 0.3f));
}

TEST(TweenEaseTest, FlashFallsBackToTheStartOncePerFlashAndEndsAtTheEnd) {
  struct Case {
    Ease ease;
    EaseOptions options;
    int flashes;
  };
  // The first option is the number of flashes: 3 when left out, rounded to a whole number (4.6
  // gives 5) and never below 1.
  const Case cases[] = {
      {Ease::Flash, {}, 3},         {Ease::Flash, {1.0f, {}}, 1},   {Ease::Flash, {4.6f, {}}, 5},
      {Ease::Flash, {0.0f, {}}, 1}, {Ease::InFlash, {2.0f, {}}, 2}, {Ease::OutFlash, {4.0f, {}}, 4},
      {Ease::InOutFlash, {}, 3},
  };
  for (const auto& c : cases) {
    // Samples must be dense enough to land near each low point. With 5 flashes there are 11 rises
    // and falls; if they are straight and equal, one step moves 11 / 4000 = 0.00275, below the
    // 0.01 limit.
    const int samples = 4000;
    int dips = 0;
    float prev = 0;
    bool falling = false;
    for (int i = 1; i <= samples; ++i) {
      float v = E(c.ease, i / static_cast<float>(samples), c.options);
      EXPECT_GE(v, -1e-6f);
      EXPECT_LE(v, 1.0f + 1e-6f);
      if (v < prev) falling = true;
      // A dip is counted at the first rise after a fall, when prev holds the lowest sample. The
      // final rise to 1 closes the last dip, so dips equal flashes.
      if (v > prev && falling) {
        falling = false;
        EXPECT_LT(prev, 0.01f) << "each flash falls back to the start";
        ++dips;
      }
      prev = v;
    }
    EXPECT_EQ(dips, c.flashes) << EaseName(c.ease);
  }
  // InFlash starts slowly, so its first flash comes later than Flash's.
  auto firstDip = [](Ease ease) {
    // Returns the first sample, in thousandths of the progress, that is lower than the one before,
    // which is just past the first peak.
    float prev = 0;
    for (int i = 1; i <= 1000; ++i) {
      float v = E(ease, i / 1000.0f);
      if (v < prev) return i;
      prev = v;
    }
    return 0;
  };
  EXPECT_GT(firstDip(Ease::InFlash), firstDip(Ease::Flash));
  // OutFlash starts fast, so it reaches its first peak sooner.
  EXPECT_LT(firstDip(Ease::OutFlash), firstDip(Ease::Flash));
}
