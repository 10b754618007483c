#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Engine;

// The application callbacks: focus and pause changes and quitting. The window driver
// raises them from its events; a headless run raises quit at the end of its frames.
class Application {
public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The most recently made live one, or null.
  static Application* Current();

  Event<bool>& FocusChanged() { return focusChanged_; }
  Event<bool>& PauseChanged() { return pauseChanged_; }
  Event<>& Quitting() { return quitting_; }

  // Repeats of the current state are not raised again.
  void RaiseFocus(bool hasFocus);
  void RaisePause(bool paused);
  // Once per run.
  void RaiseQuit();
  bool HasFocus() const { return hasFocus_; }
  bool IsPaused() const { return paused_; }
  bool HasQuit() const { return quit_; }

  // What the game asks of the platform: frames a second for the window driver, and the
  // screen's sleep timeout in seconds (NeverSleep keeps it awake).
  static constexpr int NeverSleep = -1;
  static void SetTargetFrameRate(int framesPerSecond);
  static int TargetFrameRate();
  static void SetSleepTimeout(int seconds);
  static int SleepTimeout();

  // Opens a web address with the platform: the window's run hands it to the desktop's
  // opener; a run without one (headless) only logs it. Every request goes to the SDK
  // journal (sdk "platform", call "openURL"). True when it was handed on.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static bool OpenURL(const std::string& url);
  // An empty opener puts the log-only default back.
  static void SetUrlOpener(UrlOpener opener);

  // Runs the frames (stopping early on a quit request), then raises quit.
  void RunFrames(Engine& engine, std::int64_t frames);

private:
  Event<bool> focusChanged_;
  Event<bool> pauseChanged_;
  Event<> quitting_;
  bool hasFocus_ = true;
  bool paused_ = false;
  bool quit_ = false;
  Application* previous_ = nullptr;
};

} // namespace engine
