#include "engine/scenes/Application.h"

#include "engine/core/Engine.h"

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
  g_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}
int Application::TargetFrameRate() { return g_targetFrameRate; }
void Application::SetSleepTimeout(int seconds) { g_sleepTimeout = seconds; }
int Application::SleepTimeout() { return g_sleepTimeout; }

} // namespace engine
