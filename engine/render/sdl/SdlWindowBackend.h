#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/FingerEvent.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace engine::sdl {

struct WindowOptions {
  std::string title = "kelvra";
  // Window size in screen points; 0 fits the reference resolution to the display.
  int width = 0;
  int height = 0;
  bool vsync = true;
};

// A portrait window showing the reference resolution scaled to fit (letterboxed when
// resized), and its event pump. The mouse is finger 0 and touch fingers take 1, 2, ...;
// their positions become reference-screen pixels with the origin at the bottom left.
// Closing the window asks the current engine to quit.
class SdlWindowBackend final : public SdlRenderBackend {
public:
  // Null (logged) when there is no display or SDL cannot open the window.
  static std::unique_ptr<SdlWindowBackend> Create(const WindowOptions& options = {});
  ~SdlWindowBackend() override;

  void EndFrame() override;
  // The last frame kept (see KeepFrames) at the window's pixel size, letterbox included;
  // false when none is kept and while a frame is being drawn.
  [[nodiscard]] bool ReadPixels(Image& out) override;
  // Reads every finished frame back from the window before it is shown. Off by default:
  // it stalls the frame on the read.
  void KeepFrames(bool keep);

  // The fingers of the events pumped from now on; a newer source replaces the older,
  // and with no source alive finger events are dropped.
  std::unique_ptr<IInputSource> CreateInputSource();

  // Reads every pending SDL event. Run once per frame before the engine steps.
  void PumpEvents();
  bool CloseRequested() const { return closeRequested_; }
  // What the renderer reports; software renderers may claim it without waiting.
  bool VsyncActive() const { return vsync_; }

  // The application's callbacks: keyboard focus gained (true) or lost; minimized or
  // sent to the background (true) and back.
  Event<bool>& FocusChanged() { return focusChanged_; }
  Event<bool>& PauseChanged() { return pauseChanged_; }

  SDL_Window* Window() const { return window_.get(); }

  struct Key {
  private:
    friend class SdlWindowBackend;
    Key() = default;
  };
  SdlWindowBackend(Key, WindowPtr window, RendererPtr renderer, bool vsync);

private:
  struct Queue;
  struct ActiveFinger {
    std::int64_t touch;
    std::int64_t sdlFinger;
    int id;
    Vec2 last;
  };
  void Handle(const SDL_Event& event);
  void Emit(int finger, FingerPhase phase, Vec2 screen);
  // Window points to reference pixels, y up; pixel centres.
  Vec2 FromLogical(float x, float y) const;
  Vec2 FromTouch(float normalizedX, float normalizedY) const;
  void ReleaseAllFingers();
  void KeepFrame();

  WindowPtr window_;
  bool vsync_;
  std::weak_ptr<Queue> queue_;
  bool mouseDown_ = false;
  Vec2 mouseLast_;
  std::vector<ActiveFinger> fingers_;
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool keepFrames_ = false;
  bool warnedRead_ = false;
  Image kept_;
  Event<bool> focusChanged_;
  Event<bool> pauseChanged_;
};

} // namespace engine::sdl
