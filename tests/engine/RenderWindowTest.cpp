// The window backend under SDL's dummy video driver: real SDL events in, finger events
// and application callbacks out, and the real-time loop over it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/FingerEvent.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlLibrary.h"
#include "engine/render/sdl/SdlWindowBackend.h"
#include "engine/render/sdl/WindowDriver.h"

namespace {

// A finger event compared and printed by value.
struct Ev {
  // In these tests the mouse arrives as 0 and touches count up from 1.
  int finger;
  engine::FingerPhase phase;
  float x, y;
  bool operator==(const Ev&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when a matcher fails, so it has to stay in
// the same namespace as Ev.
void PrintTo(const Ev& e, std::ostream* os) {
  // Indexed by the numeric value of the phase, so the names must follow the enumerator order of
  // FingerPhase, and a further phase would need its name here before it could be printed.
  static const char* kPhases[] = {"Down", "Move", "Up"};
  *os << "{finger " << e.finger << ", " << kPhases[static_cast<int>(e.phase)] << ", (" << e.x << ", " << e.y << ")}";
}

using engine::FingerEvent;
using engine::FingerPhase;
using engine::sdl::SdlWindowBackend;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class RenderWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it is set before Create; the last
    // argument replaces a value already present in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Half the reference size: one window point is two reference pixels, no letterbox.
    auto created = SdlWindowBackend::Create({"test", 360, 640, false});
    ASSERT_TRUE(created);
    // The plain pointer is taken before ownership moves into the renderer on the next line. From
    // then on it is valid only as long as the renderer lives.
    window = created.get();
    renderer = std::make_unique<engine::Renderer>(engine, std::move(created));
    input = window->CreateInputSource();
    Poll(); // whatever SDL sends when a window opens
  }

  // Takes the event by value so that the window id can be written into the copy. Each event family
  // keeps its id in a different member of the union, hence the switch; SDL_QUIT carries none and
  // passes through unchanged.
  void Push(SDL_Event e) {
    // Stamped here: the renderer converts only events of its own window.
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e.button.windowID = engine::sdl::LoadedSdl().SDL_GetWindowID(window->Window()); break;
    case SDL_MOUSEMOTION: e.motion.windowID = engine::sdl::LoadedSdl().SDL_GetWindowID(window->Window()); break;
    case SDL_WINDOWEVENT: e.window.windowID = engine::sdl::LoadedSdl().SDL_GetWindowID(window->Window()); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: e.tfinger.windowID = engine::sdl::LoadedSdl().SDL_GetWindowID(window->Window()); break;
    default: break;
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(engine::sdl::LoadedSdl().SDL_PushEvent(&e), 1) << engine::sdl::LoadedSdl().SDL_GetError();
  }

  // Pumping moves the queued SDL events through the window into the input source, and the source
  // is then drained into plain values. Several pushes followed by one call therefore come back
  // together, in order.
  std::vector<Ev> Poll() {
    window->PumpEvents();
    std::vector<FingerEvent> raw;
    input->Poll(raw);
    std::vector<Ev> out;
    for (const auto& e : raw)
      out.push_back({e.finger, e.phase, e.screen.x, e.screen.y});
    return out;
  }

  engine::Engine engine;
  SdlWindowBackend* window = nullptr;
  // Members are destroyed in reverse order: the input source goes first, then the renderer with
  // the window it owns, and the engine last.
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::IInputSource> input;
};

// The pressed state follows from the event type, so the two cannot disagree. Passing
// SDL_TOUCH_MOUSEID as which marks the event as one SDL made from a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Unlike mouse events, which carry window points, x and y here are fractions of the window size.
// (0.5, 0.25) is window point (180, 160), reference pixel (360, 320) from the top, and so comes
// out as (360.5, 959.5).
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

Ev F(int finger, FingerPhase phase, float x, float y) { return {finger, phase, x, y}; }

// The far corner shows the same sum at the edge: window point (359, 639) doubles to (718, 1278),
// and 1280 - 1278 - 0.5 gives y 1.5. In the touch case the third finger gets number 1 again
// because the first was lifted, while the second still holds 2. After a lost focus the later mouse
// release adds nothing, since that finger is already up.
TEST_F(RenderWindowTest, SdlEventsBecomeFingersInReferencePixelsWithYUp) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Ev> expected;
  };
  // Positions are pixel centres: window point (180, 320) is reference pixel (360, 640)
  // counted from the top, so y up is 1280 - 640 - 0.5.
  const std::vector<Case> cases = {
      {"a mouse drag is finger 0",
       {Button(SDL_MOUSEBUTTONDOWN, 180, 320), Motion(190, 330), Button(SDL_MOUSEBUTTONUP, 200, 340)},
       {F(0, FingerPhase::Down, 360.5f, 639.5f), F(0, FingerPhase::Move, 380.5f, 619.5f),
        F(0, FingerPhase::Up, 400.5f, 599.5f)}},
      {"the window's corners",
       {Button(SDL_MOUSEBUTTONDOWN, 0, 0), Button(SDL_MOUSEBUTTONUP, 359, 639)},
       {F(0, FingerPhase::Down, 0.5f, 1279.5f), F(0, FingerPhase::Up, 718.5f, 1.5f)}},
      {"hovering is no finger", {Motion(10, 10), Motion(20, 20)}, {}},
      {"other buttons are no finger",
       {Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), Button(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)},
       {}},
      {"the mouse copies of touches are skipped",
       {Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Motion(20, 20, SDL_TOUCH_MOUSEID)},
       {}},
      {"a release without a press is ignored", {Button(SDL_MOUSEBUTTONUP, 10, 10)}, {}},
      {"touch fingers take the lowest free number from 1",
       {Touch(SDL_FINGERDOWN, 11, 0.5f, 0.25f), Touch(SDL_FINGERDOWN, 12, 0.25f, 0.5f),
        Touch(SDL_FINGERMOTION, 11, 0.5f, 0.5f), Touch(SDL_FINGERUP, 11, 0.5f, 0.5f),
        Touch(SDL_FINGERDOWN, 13, 0.5f, 0.25f), Touch(SDL_FINGERUP, 12, 0.25f, 0.5f),
        Touch(SDL_FINGERUP, 13, 0.5f, 0.25f)},
       {F(1, FingerPhase::Down, 360.5f, 959.5f), F(2, FingerPhase::Down, 180.5f, 639.5f),
        F(1, FingerPhase::Move, 360.5f, 639.5f), F(1, FingerPhase::Up, 360.5f, 639.5f),
        F(1, FingerPhase::Down, 360.5f, 959.5f), F(2, FingerPhase::Up, 180.5f, 639.5f),
        F(1, FingerPhase::Up, 360.5f, 959.5f)}},
      {"losing focus lifts the fingers that are down",
       {Button(SDL_MOUSEBUTTONDOWN, 180, 320), Touch(SDL_FINGERDOWN, 5, 0.5f, 0.25f),
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Button(SDL_MOUSEBUTTONUP, 180, 320)},
       {F(0, FingerPhase::Down, 360.5f, 639.5f), F(1, FingerPhase::Down, 360.5f, 959.5f),
        F(0, FingerPhase::Up, 360.5f, 639.5f), F(1, FingerPhase::Up, 360.5f, 959.5f)}},
  };
  // The cases share one window and one input source, so each has to end with no finger down; a
  // finger left over would change the numbers and events of the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : c.events)
      Push(e);
    EXPECT_THAT(Poll(), ElementsAreArray(c.expected));
  }
}

TEST_F(RenderWindowTest, OnlyTheNewestInputSourceReceivesFingers) {
  auto newer = window->CreateInputSource();
  Push(Button(SDL_MOUSEBUTTONDOWN, 1, 1));
  // This poll asks the older source, but its pump also delivers the press to the newer one, which
  // is why newer is polled below without another pump.
  EXPECT_THAT(Poll(), IsEmpty());
  std::vector<FingerEvent> got;
  newer->Poll(got);
  EXPECT_EQ(got.size(), 1u);

  newer.reset();
  Push(Button(SDL_MOUSEBUTTONUP, 1, 1)); // nobody listens: dropped, not kept
  // The release has to be pumped before the third source exists; otherwise it would still be in
  // SDL's queue and reach that source.
  window->PumpEvents();
  auto third = window->CreateInputSource();
  got.clear();
  third->Poll(got);
  EXPECT_THAT(got, IsEmpty());
}

// Six events make two changes of each kind. Focus goes false on the first event and true on the
// last; pause goes true on the first minimise and false on the first restore, and the repeats
// raise nothing.
TEST_F(RenderWindowTest, FocusAndPauseAreRaisedOncePerChange) {
  std::vector<bool> focus, pause;
  auto f = window->FocusChanged().Subscribe([&](bool v) { focus.push_back(v); });
  auto p = window->PauseChanged().Subscribe([&](bool v) { pause.push_back(v); });
  for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                  SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    Push(WindowEvent(e));
  }
  Poll();
  EXPECT_THAT(focus, ElementsAre(false, true));
  EXPECT_THAT(pause, ElementsAre(true, false));
}

TEST_F(RenderWindowTest, ClosingTheWindowAsksTheEngineToQuit) {
  for (Uint32 type : {Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}}) {
    SCOPED_TRACE(type == SDL_QUIT ? "quit" : "window close");
    // Built anew in each pass, so a quit flag set by the first event cannot satisfy the check for
    // the second.
    engine::Engine fresh; // a fresh quit flag; it is the current engine now
    SDL_Event e = type == SDL_QUIT ? SDL_Event{} : WindowEvent(SDL_WINDOWEVENT_CLOSE);
    e.type = type;
    Push(e);
    window->PumpEvents();
    EXPECT_TRUE(window->CloseRequested());
    EXPECT_TRUE(fresh.QuitRequested());
  }
}

// The middle row of the window's frame after one quad of a red and a green texel covers
// the screen; empty when no frame was kept.
std::vector<std::uint32_t> MiddleRow(SdlWindowBackend& window, engine::TextureFilter filter) {
  const engine::Image texels{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
  engine::DrawItem item;
  item.texture = window.CreateTexture(texels, filter);
  // The rectangle is given in texels, so 2 by 1 spans the whole image, while the corners below are
  // in reference pixels and span 720 by 1280.
  item.uv = {0, 0, 2, 1};
  item.corners = {engine::Vec2{0, 0}, engine::Vec2{720, 0}, engine::Vec2{720, 1280}, engine::Vec2{0, 1280}};
  window.BeginFrame(engine::Color::Black());
  window.Draw(item);
  window.EndFrame();
  engine::Image frame;
  if (!window.ReadPixels(frame)) return {};
  std::vector<std::uint32_t> row;
  // Four bytes per pixel, rows packed without gaps: for a frame of 360 by 640 the row starts at
  // 320 * 360 * 4 = 460800. The cast comes first so that the product is computed in size_t.
  const std::size_t start = static_cast<std::size_t>(frame.height / 2) * frame.width * 4;
  for (int x = 0; x < frame.width; ++x) {
    const std::uint8_t* p = &frame.rgba[start + static_cast<std::size_t>(x) * 4];
    // Packs the pixel as 0xRRGGBB and leaves alpha out, so opaque red reads 0xff0000.
    row.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
  }
  return row;
}

TEST_F(RenderWindowTest, EachTextureIsSampledWithItsOwnFilterWhenTheWindowScales) {
  engine::Image none;
  window->EndFrame();
  EXPECT_FALSE(window->ReadPixels(none)) << "frames are kept only when asked";
  window->KeepFrames(true);

  // The window is half the reference size: each texel covers 180 window pixels.
  const std::vector<std::uint32_t> nearest = MiddleRow(*window, engine::TextureFilter::Nearest);
  // An unkept frame gives an empty row, so the size is asserted before the iterator arithmetic
  // below, which would otherwise run past the end.
  ASSERT_EQ(nearest.size(), 360u);
  EXPECT_EQ(std::count(nearest.begin(), nearest.begin() + 180, 0xff0000u), 180);
  EXPECT_EQ(std::count(nearest.begin() + 180, nearest.end(), 0x00ff00u), 180);

  const std::vector<std::uint32_t> linear = MiddleRow(*window, engine::TextureFilter::Linear);
  ASSERT_EQ(linear.size(), 360u);
  // Counts columns that are neither pure red nor pure green. The exact width of the ramp is left
  // open; only more than 20 mixed columns are required.
  const auto blends =
      std::count_if(linear.begin(), linear.end(), [](std::uint32_t c) { return c != 0xff0000u && c != 0x00ff00u; });
  EXPECT_GT(blends, 20) << "a smooth texture blends its texels";

  window->KeepFrames(false);
  // Switching the option off also makes the frame kept before unreadable.
  EXPECT_FALSE(window->ReadPixels(none));
}

TEST_F(RenderWindowTest, TheDriverStepsTheEngineUntilTheWindowCloses) {
  engine::sdl::WindowDriver driver(engine, *window);
  // Run returns the number of frames it made. The engine is new in each test, so its frame count
  // and the renderer's must both equal that number.
  EXPECT_EQ(driver.Run(3), 3);
  EXPECT_EQ(engine::Time::FrameCount(), 3);
  EXPECT_EQ(renderer->FramesDrawn(), 3);
  EXPECT_GT(engine::Time::UnscaledDeltaTime(), 0.0f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // Without a limit the loop ends only through the window, so the quit event has to be queued
  // before this call.
  EXPECT_EQ(driver.Run(), 0) << "a closed window runs no more frames";
}

} // namespace
