/*
 * Loads the four SDL libraries at run time and fills one function table for each. An accessor runs
 * its loader on the first call and keeps the result, success or failure, in a function-local
 * static. The image, font and mixer loaders ask Sdl() first, so calling any of them can load SDL
 * itself.
 */
#include "engine/render/sdl/SdlLibrary.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine::sdl {

namespace {

// Binds every function of the list into `api`; false, logged once by the caller, when the
// library or one of its functions is missing.
#define KELVRA_SDL_BIND(name) bound = bound && library->Bind(#name, api.name, error);

// Lets a loader log and return an empty result in one statement; the log reads, for example, "No
// sound this run: SDL is not loaded".
template <class Api> std::optional<Api> Fail(const char* what, const std::string& error) {
  Log::Error(std::string("No ") + what + " this run: " + error);
  return std::nullopt;
}

std::optional<SdlApi> LoadSdlLibrary() {
  std::string error;
  const SharedLibrary* library = SharedLibrary::Load("libSDL2-2.0.so.0", error);
  SdlApi api;
  bool bound = library != nullptr;
  // The chain stops at the first failure: a null library is never called, and no later Bind can
  // overwrite the error text.
  KELVRA_SDL_FUNCTIONS(KELVRA_SDL_BIND)
  if (!bound) return Fail<SdlApi>("window, offscreen drawing or sound", error);
  return api;
}

std::optional<SdlImageApi> LoadImageLibrary() {
  // Stays as the reason when Sdl() is null, since Load is then not called.
  std::string error = "SDL is not loaded";
  const SharedLibrary* library = Sdl() ? SharedLibrary::Load("libSDL2_image-2.0.so.0", error) : nullptr;
  SdlImageApi api;
  bool bound = library != nullptr;
  KELVRA_SDL_IMAGE_FUNCTIONS(KELVRA_SDL_BIND)
  if (!bound) return Fail<SdlImageApi>("image decoding", error);
  return api;
}

std::optional<SdlTtfApi> LoadTtfLibrary() {
  std::string error = "SDL is not loaded";
  const SharedLibrary* library = Sdl() ? SharedLibrary::Load("libSDL2_ttf-2.0.so.0", error) : nullptr;
  SdlTtfApi api;
  bool bound = library != nullptr;
  KELVRA_SDL_TTF_FUNCTIONS(KELVRA_SDL_BIND)
  if (!bound) return Fail<SdlTtfApi>("text drawing", error);
  return api;
}

std::optional<SdlMixerApi> LoadMixerLibrary() {
  std::string error = "SDL is not loaded";
  const SharedLibrary* library = Sdl() ? SharedLibrary::Load("libSDL2_mixer-2.0.so.0", error) : nullptr;
  SdlMixerApi api;
  bool bound = library != nullptr;
  KELVRA_SDL_MIXER_FUNCTIONS(KELVRA_SDL_BIND)
  if (!bound) return Fail<SdlMixerApi>("sound", error);
  return api;
}

#undef KELVRA_SDL_BIND

} // namespace

const SdlApi* Sdl() {
  // Initialised once even with several threads calling; a failure is kept too, so it is neither
  // retried nor logged again.
  static const std::optional<SdlApi> api = LoadSdlLibrary();
  return api ? &*api : nullptr;
}

const SdlImageApi* SdlImage() {
  static const std::optional<SdlImageApi> api = LoadImageLibrary();
  return api ? &*api : nullptr;
}

const SdlTtfApi* SdlTtf() {
  static const std::optional<SdlTtfApi> api = LoadTtfLibrary();
  return api ? &*api : nullptr;
}

const SdlMixerApi* SdlMixer() {
  static const std::optional<SdlMixerApi> api = LoadMixerLibrary();
  return api ? &*api : nullptr;
}

} // namespace engine::sdl
