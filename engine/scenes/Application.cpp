/*
 * Tracks the live application object, raises its focus, pause and quit events, and holds the
 * process-wide platform settings. Each constructor saves the previous current object and the
 * destructor puts it back, so nested instances unwind in reverse order.
 */
#include "engine/scenes/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"

namespace engine {
namespace {
Application* g_current = nullptr;
} // namespace

Application::Application() : previous_(g_current) { g_current = this; }

Application::~Application() {
  if (g_current == this) g_current = previous_;
}

Application* Application::Current() { return g_current; }

void Application::RaiseFocus(bool hasFocus) {
  // The new state is stored before the handlers run, so HasFocus() already agrees with the event
  // and a handler raising the same state again returns here.
  if (hasFocus == hasFocus_) return;
  hasFocus_ = hasFocus;
  focusChanged_.Invoke(hasFocus);
}

void Application::RaisePause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pauseChanged_.Invoke(paused);
}

void Application::RaiseQuit() {
  if (quit_) return;
  quit_ = true;
  quitting_.Invoke();
}

void Application::RunFrames(Engine& engine, std::int64_t frames) {
  engine.RunFrames(frames);
  RaiseQuit();
}

namespace {
int g_targetFrameRate = 60;
int g_sleepTimeout = Application::NeverSleep;
} // namespace

void Application::SetTargetFrameRate(int framesPerSecond) {
  // Zero and negative rates fall back to 60, so -1 gives 60.
  g_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}
int Application::TargetFrameRate() { return g_targetFrameRate; }
void Application::SetSleepTimeout(int seconds) { g_sleepTimeout = seconds; }
int Application::SleepTimeout() { return g_sleepTimeout; }

namespace {
Application::UrlOpener& Opener() {
  static Application::UrlOpener opener;
  return opener;
}
} // namespace

bool Application::OpenURL(const std::string& url) {
  // Recorded before the attempt, so requests that fail or are only logged reach the journal too.
  sdk::SdkJournal::Shared().RecordCall("platform", "openURL", {{"url", url}});
  if (const UrlOpener& opener = Opener()) {
    if (opener(url)) return true;
    Log::Warning("The desktop could not open " + url);
    return false;
  }
  Log::Info("Open URL: " + url);
  return false;
}

void Application::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

} // namespace engine
