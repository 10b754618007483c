/*
 * Opens a window with an SDL renderer, shows the finished frames in it and turns what happens to
 * the window into finger events, focus and pause notices and a close request. PumpEvents drains
 * SDL's queue through Handle, which converts positions and passes them to Emit; Emit appends to a
 * list shared with the input source, which empties it when polled. EndFrame presents the frame,
 * first copying it if asked, and ReadPixels hands out that copy later. Create takes SDL's video
 * and event subsystems, and the destructor gives them back once the renderer and then the window
 * are gone.
 */
#include "engine/render/sdl/SdlWindowBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::sdl {

// Private to the backend, so WindowInput cannot name it and is given the vector inside instead.
struct SdlWindowBackend::Queue {
  std::vector<FingerEvent> events;
};

namespace {
class WindowInput final : public IInputSource {
public:
  explicit WindowInput(std::shared_ptr<std::vector<FingerEvent>> events) : events_(std::move(events)) {}
  // Appends, so events already in `out` from other sources stay; clearing the list afterwards
  // keeps an event from being delivered twice.
  void Poll(std::vector<FingerEvent>& out) override {
    out.insert(out.end(), events_->begin(), events_->end());
    events_->clear();
  }

private:
  std::shared_ptr<std::vector<FingerEvent>> events_;
};

// A window that fits the display's usable area (leaving room for its title bar).
void FitToDisplay(int& width, int& height) {
  // Stays 1 when the display cannot be asked, and is capped at 1 so the window is not enlarged
  // past the reference size. If height is the limit, 1000 usable points give a window 920 high.
  float scale = 1.0f;
  SDL_Rect usable;
  if (LoadedSdl().SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    scale = std::min(
        {1.0f, static_cast<float>(usable.w) / ReferenceWidth, 0.92f * static_cast<float>(usable.h) / ReferenceHeight});
  }
  width = std::max(1, static_cast<int>(std::lround(ReferenceWidth * scale)));
  height = std::max(1, static_cast<int>(std::lround(ReferenceHeight * scale)));
}
} // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const WindowOptions& options) {
  // SDL and the display libraries behind it are loaded here, for a window only.
  if (!Sdl()) {
    Log::Warning("No window: SDL cannot be loaded");
    return nullptr;
  }
  // SDL counts these calls: a success here needs one matching SDL_QuitSubSystem, made by the
  // failure paths below or, once the backend exists, by its destructor.
  if (LoadedSdl().SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Warning(std::string("No window: ") + LoadedSdl().SDL_GetError());
    return nullptr;
  }
  // Touch makes its own finger events; the mouse copies SDL would add are skipped anyway.
  LoadedSdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  int width = options.width, height = options.height;
  // One missing size replaces both: 800 x 0 is fitted to the display and the 800 is dropped.
  if (width <= 0 || height <= 0) FitToDisplay(width, height);
  WindowPtr window(LoadedSdl().SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    Log::Warning(std::string("Cannot open the window: ") + LoadedSdl().SDL_GetError());
    LoadedSdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  RendererPtr renderer(LoadedSdl().SDL_CreateRenderer(window.get(), -1, flags));
  // The fallback does not ask for vsync, which is why the flag is read back from the renderer
  // below rather than taken from the options.
  if (!renderer) renderer.reset(LoadedSdl().SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    Log::Warning(std::string("Cannot draw into the window: ") + LoadedSdl().SDL_GetError());
    // The window has to go before the video subsystem does; left to the end of the scope it would
    // be destroyed after the quit call.
    window.reset();
    LoadedSdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // Besides scaling and letterboxing, this makes SDL report mouse positions in reference pixels,
  // which Handle relies on.
  LoadedSdl().SDL_RenderSetLogicalSize(renderer.get(), ReferenceWidth, ReferenceHeight);
  SDL_RendererInfo info{};
  bool vsync =
      LoadedSdl().SDL_GetRendererInfo(renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Info(std::string("Window ") + std::to_string(width) + "x" + std::to_string(height) + " drawn by " +
            (info.name ? info.name : "?") + (vsync ? " with vsync" : ""));
  return std::make_unique<SdlWindowBackend>(Key{}, std::move(window), std::move(renderer), vsync);
}

SdlWindowBackend::SdlWindowBackend(Key, WindowPtr window, RendererPtr renderer, bool vsync)
    : SdlRenderBackend(std::move(renderer), ReferenceWidth, ReferenceHeight), window_(std::move(window)),
      vsync_(vsync) {}

SdlWindowBackend::~SdlWindowBackend() {
  // Members are destroyed before the base class, so without this call the window would go while
  // the base still held a renderer drawing into it.
  ReleaseRenderer();
  window_.reset();
  LoadedSdl().SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::EndFrame() {
  // After the present the back buffer's contents are undefined: read it first.
  if (keepFrames_) KeepFrame();
  LoadedSdl().SDL_RenderPresent(Renderer());
  SetInFrame(false);
}

void SdlWindowBackend::KeepFrame() {
  // Dropped first, so a failed read leaves no frame instead of an older one.
  kept_ = {};
  int width = 0, height = 0;
  bool read = LoadedSdl().SDL_GetRendererOutputSize(Renderer(), &width, &height) == 0 && width > 0 && height > 0;
  // Four bytes a pixel, multiplied as size_t to avoid int overflow: 1000 x 500 takes 2,000,000
  // bytes. A failed size query leaves the buffer empty, and the read below is then skipped.
  Image frame{width, height, std::vector<std::uint8_t>(read ? static_cast<std::size_t>(width) * height * 4 : 0, 0)};
  // SDL reads only the scaled game area; the letterbox bars stay transparent black.
  const SDL_Rect all{0, 0, width, height};
  read = read &&
         LoadedSdl().SDL_RenderReadPixels(Renderer(), &all, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(), width * 4) == 0;
  if (read) {
    kept_ = std::move(frame);
  } else if (!warnedRead_) {
    // Once: a renderer that cannot read back fails every frame alike.
    Log::Error(std::string("Cannot read the window's frame: ") + LoadedSdl().SDL_GetError());
    warnedRead_ = true;
  }
}

void SdlWindowBackend::KeepFrames(bool keep) {
  keepFrames_ = keep;
  if (!keep) kept_ = {};
}

bool SdlWindowBackend::ReadPixels(Image& out) {
  // On false `out` is left as it was. A success copies the kept frame, so the same frame can be
  // read again.
  if (kept_.Empty() || InFrame()) return false;
  out = kept_;
  return true;
}

std::unique_ptr<IInputSource> SdlWindowBackend::CreateInputSource() {
  auto queue = std::make_shared<Queue>();
  // The weak pointer lets the list die with its source. The pointer handed out below refers to the
  // vector but keeps the whole Queue alive.
  queue_ = queue;
  // The source shares only the event list; the backend keeps a weak view of it.
  return std::make_unique<WindowInput>(std::shared_ptr<std::vector<FingerEvent>>(queue, &queue->events));
}

void SdlWindowBackend::PumpEvents() {
  SDL_Event event;
  while (LoadedSdl().SDL_PollEvent(&event))
    Handle(event);
}

void SdlWindowBackend::Emit(int finger, FingerPhase phase, Vec2 screen) {
  if (auto queue = queue_.lock()) queue->events.push_back({finger, phase, screen});
}

Vec2 SdlWindowBackend::FromLogical(float x, float y) const {
  // Moves to the pixel's centre and turns y upward. With a screen height of 1000, the top row 0
  // becomes 999.5 and the bottom row 999 becomes 0.5.
  return {x + 0.5f, static_cast<float>(ScreenHeight()) - y - 0.5f};
}

Vec2 SdlWindowBackend::FromTouch(float normalizedX, float normalizedY) const {
  int w = 0, h = 0;
  LoadedSdl().SDL_GetWindowSize(window_.get(), &w, &h);
  float lx = 0, ly = 0;
  LoadedSdl().SDL_RenderWindowToLogical(Renderer(), static_cast<int>(normalizedX * static_cast<float>(w)),
                                        static_cast<int>(normalizedY * static_cast<float>(h)), &lx, &ly);
  // Floored so touches land on pixel centres as the mouse does: 12.7 becomes 12.5. Just left of
  // the picture, -0.3 becomes -0.5; truncation would have moved it inside, to 0.5.
  return FromLogical(std::floor(lx), std::floor(ly));
}

void SdlWindowBackend::ReleaseAllFingers() {
  // Fingers end at their last known position. With the state cleared as well, the real release,
  // should it still arrive, finds nothing held and is ignored.
  if (mouseDown_) Emit(0, FingerPhase::Up, mouseLast_);
  mouseDown_ = false;
  for (const auto& f : fingers_)
    Emit(f.id, FingerPhase::Up, f.last);
  fingers_.clear();
}

void SdlWindowBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_QUIT:
    // Recorded here too, since there may be no current engine to ask; the frame loop checks this
    // flag after pumping.
    closeRequested_ = true;
    if (Engine* engine = Engine::TryCurrent()) engine->RequestQuit();
    break;
  case SDL_WINDOWEVENT:
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      if (Engine* engine = Engine::TryCurrent()) engine->RequestQuit();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusChanged_.Invoke(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A finger held while focus goes would never see its release.
      ReleaseAllFingers();
      focusChanged_.Invoke(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The flag is shared with the background cases below, so being minimized and then sent to
      // the background gives one pause notice, not two.
      if (!minimized_) pauseChanged_.Invoke(true);
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (minimized_) pauseChanged_.Invoke(false);
      minimized_ = false;
      break;
    default: break;
    }
    break;
  case SDL_APP_WILLENTERBACKGROUND:
    if (!minimized_) pauseChanged_.Invoke(true);
    minimized_ = true;
    break;
  case SDL_APP_DIDENTERFOREGROUND:
    if (minimized_) pauseChanged_.Invoke(false);
    minimized_ = false;
    break;
  // The renderer has already turned mouse positions into logical (reference) pixels.
  case SDL_MOUSEBUTTONDOWN:
    // A second press while the button is held is ignored, keeping one Down for one Up.
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
    mouseDown_ = true;
    mouseLast_ = FromLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    Emit(0, FingerPhase::Down, mouseLast_);
    break;
  case SDL_MOUSEMOTION:
    // Movement with no button held is not reported: a finger has no hovering state.
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
    mouseLast_ = FromLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
    Emit(0, FingerPhase::Move, mouseLast_);
    break;
  case SDL_MOUSEBUTTONUP:
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
    mouseDown_ = false;
    mouseLast_ = FromLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    Emit(0, FingerPhase::Up, mouseLast_);
    break;
  case SDL_FINGERDOWN: {
    // Takes the lowest free number, 0 being the mouse: with 1 and 3 held, a new finger becomes 2.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const ActiveFinger& f) { return f.id == id; }))
      ++id;
    ActiveFinger finger{event.tfinger.touchId, event.tfinger.fingerId, id, FromTouch(event.tfinger.x, event.tfinger.y)};
    fingers_.push_back(finger);
    Emit(id, FingerPhase::Down, finger.last);
    break;
  }
  case SDL_FINGERMOTION:
  case SDL_FINGERUP: {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const ActiveFinger& f) {
      return f.touch == event.tfinger.touchId && f.sdlFinger == event.tfinger.fingerId;
    });
    // Unknown fingers are skipped, such as one already let go by ReleaseAllFingers.
    if (it == fingers_.end()) break;
    it->last = FromTouch(event.tfinger.x, event.tfinger.y);
    if (event.type == SDL_FINGERMOTION) {
      Emit(it->id, FingerPhase::Move, it->last);
    } else {
      // Sent before the erase, which invalidates `it`.
      Emit(it->id, FingerPhase::Up, it->last);
      fingers_.erase(it);
    }
    break;
  }
  default: break;
  }
}

} // namespace engine::sdl
