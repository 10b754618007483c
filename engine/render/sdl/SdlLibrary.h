/*
 * Lists the SDL functions the engine calls and builds a table of function pointers from each list.
 * Each list is a macro that takes another macro X and applies it to every name, so one list serves
 * twice: here X declares a field, and in SdlLibrary.cpp X looks the same name up in the loaded
 * library. The SDL headers give the types and constants at compile time, while the functions
 * themselves are reached only through the tables. A caller gets a table from its accessor, checks
 * it for null, and then calls through it.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace engine::sdl {

// The SDL libraries, each loaded when a run first needs it: SDL itself for a window or an
// offscreen frame, SDL_image to decode or write pixels, SDL_ttf when a text is first drawn
// into pixels, SDL_mixer (and its codecs) when a sound first plays. A headless run on the
// null backends loads none of them. Their functions are called through these tables, by
// their own names; the error texts of all four come from SDL_GetError.

#define KELVRA_SDL_FUNCTIONS(X)                                                                                        \
  X(SDL_InitSubSystem)                                                                                                 \
  X(SDL_QuitSubSystem)                                                                                                 \
  X(SDL_OpenURL)                                                                                                       \
  X(SDL_GetError)                                                                                                      \
  X(SDL_SetHint)                                                                                                       \
  X(SDL_ResetHint)                                                                                                     \
  X(SDL_GetDisplayUsableBounds)                                                                                        \
  X(SDL_CreateWindow)                                                                                                  \
  X(SDL_DestroyWindow)                                                                                                 \
  X(SDL_GetWindowSize)                                                                                                 \
  X(SDL_GetWindowID)                                                                                                   \
  X(SDL_CreateRenderer)                                                                                                \
  X(SDL_CreateSoftwareRenderer)                                                                                        \
  X(SDL_DestroyRenderer)                                                                                               \
  X(SDL_GetRendererInfo)                                                                                               \
  X(SDL_RenderSetLogicalSize)                                                                                          \
  X(SDL_RenderWindowToLogical)                                                                                         \
  X(SDL_RenderPresent)                                                                                                 \
  X(SDL_RenderFlush)                                                                                                   \
  X(SDL_RenderClear)                                                                                                   \
  X(SDL_RenderGeometry)                                                                                                \
  X(SDL_RenderCopyF)                                                                                                   \
  X(SDL_RenderCopyExF)                                                                                                 \
  X(SDL_RenderReadPixels)                                                                                              \
  X(SDL_GetRendererOutputSize)                                                                                         \
  X(SDL_RenderSetClipRect)                                                                                             \
  X(SDL_SetRenderDrawBlendMode)                                                                                        \
  X(SDL_SetRenderDrawColor)                                                                                            \
  X(SDL_CreateTexture)                                                                                                 \
  X(SDL_DestroyTexture)                                                                                                \
  X(SDL_UpdateTexture)                                                                                                 \
  X(SDL_SetTextureBlendMode)                                                                                           \
  X(SDL_SetTextureScaleMode)                                                                                           \
  X(SDL_GetTextureScaleMode)                                                                                           \
  X(SDL_SetTextureColorMod)                                                                                            \
  X(SDL_SetTextureAlphaMod)                                                                                            \
  X(SDL_CreateRGBSurfaceWithFormat)                                                                                    \
  X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                                \
  X(SDL_ConvertSurfaceFormat)                                                                                          \
  X(SDL_FreeSurface)                                                                                                   \
  X(SDL_LockSurface)                                                                                                   \
  X(SDL_UnlockSurface)                                                                                                 \
  X(SDL_RWFromConstMem)                                                                                                \
  X(SDL_RWclose)                                                                                                       \
  X(SDL_PollEvent)                                                                                                     \
  X(SDL_PushEvent)                                                                                                     \
  X(SDL_GetPerformanceCounter)                                                                                         \
  X(SDL_GetPerformanceFrequency)                                                                                       \
  X(SDL_Delay)                                                                                                         \
  X(SDL_GetTicks64)                                                                                                    \
  X(SDL_DisableScreenSaver)                                                                                            \
  X(SDL_GetNumAudioDevices)                                                                                            \
  X(SDL_GetCurrentAudioDriver)

// A name added to a list becomes required: if the installed library lacks it, the whole table is
// refused, not just that one function. IMG_Load_RW reads from an SDL_RWops and returns an
// SDL_Surface, and the functions that make the first from memory and free the second,
// SDL_RWFromConstMem and SDL_FreeSurface, are in SDL's own list. This table is therefore of little
// use without that one.
#define KELVRA_SDL_IMAGE_FUNCTIONS(X)                                                                                  \
  X(IMG_Load_RW)                                                                                                       \
  X(IMG_SavePNG)

// TTF_Init has to succeed before TTF_OpenFont, and fonts are to be closed before TTF_Quit.
// TTF_GlyphIsProvided32 takes a full 32-bit code point, so it can be asked about characters above
// U+FFFF, such as U+1F600, which a 16-bit parameter would cut short. The surface that
// TTF_RenderUTF8_Blended returns belongs to the caller and is freed with SDL_FreeSurface from
// SDL's own list.
#define KELVRA_SDL_TTF_FUNCTIONS(X)                                                                                    \
  X(TTF_Init)                                                                                                          \
  X(TTF_Quit)                                                                                                          \
  X(TTF_OpenFont)                                                                                                      \
  X(TTF_CloseFont)                                                                                                     \
  X(TTF_FontAscent)                                                                                                    \
  X(TTF_FontLineSkip)                                                                                                  \
  X(TTF_GlyphIsProvided32)                                                                                             \
  X(TTF_RenderUTF8_Blended)                                                                                            \
  X(TTF_SizeUTF8)

// Mix_OpenAudio comes before Mix_LoadWAV_RW, because a chunk is converted to the format of the
// opened device as it loads. Chunks are to be freed before Mix_CloseAudio. An entry must name a
// real exported function, as it is looked up by that name; a convenience macro of the SDL headers
// has no symbol to find.
#define KELVRA_SDL_MIXER_FUNCTIONS(X)                                                                                  \
  X(Mix_OpenAudio)                                                                                                     \
  X(Mix_CloseAudio)                                                                                                    \
  X(Mix_AllocateChannels)                                                                                              \
  X(Mix_LoadWAV_RW)                                                                                                    \
  X(Mix_FreeChunk)                                                                                                     \
  X(Mix_PlayChannelTimed)                                                                                              \
  X(Mix_HaltChannel)                                                                                                   \
  X(Mix_Playing)                                                                                                       \
  X(Mix_Volume)

// Turns a list entry into a field with the function's own name and exact pointer type:
// X(SDL_Delay) becomes a field SDL_Delay of type pointer to void(Uint32), null until it is bound.
// The leading :: keeps the lookup on the global function although the field has the same name.
// decltype does not evaluate its operand, so naming the function here creates no link-time
// reference to it.
#define KELVRA_SDL_FIELD(name) decltype(&::name) name = nullptr;
// Holds plain pointers and owns nothing, so copying it is harmless and destroying it unloads
// nothing. A table made by default has every field null, but a loader hands one out only after
// every name in the list was bound, so callers of Sdl() need to check the table and not its
// fields. Inline functions and macros of the SDL headers, such as SDL_RectEquals and SDL_MUSTLOCK,
// are used directly and need no entry here.
struct SdlApi {
  KELVRA_SDL_FUNCTIONS(KELVRA_SDL_FIELD)
};
// Filled apart from SdlApi, so a missing image library leaves windows and drawing available.
struct SdlImageApi {
  KELVRA_SDL_IMAGE_FUNCTIONS(KELVRA_SDL_FIELD)
};
// Having this table means only that the functions were found; TTF_Init is still the caller's to
// call.
struct SdlTtfApi {
  KELVRA_SDL_TTF_FUNCTIONS(KELVRA_SDL_FIELD)
};
// As with fonts, a filled table does not mean that an audio device is open: Mix_OpenAudio can
// still fail after the library has loaded.
struct SdlMixerApi {
  KELVRA_SDL_MIXER_FUNCTIONS(KELVRA_SDL_FIELD)
};
#undef KELVRA_SDL_FIELD

// Loaded at the first call; null, with the reason logged once, when the library cannot be.
// The image, font and mixer tables are there only when SDL's own is too.
const SdlApi* Sdl();
// Points into a static that lives to the end of the program, so callers may keep the pointer and
// must not delete it. The first call can take longer than later ones, as it may load SDL as well
// as the image library.
const SdlImageApi* SdlImage();
// Null here says nothing about the image or mixer tables, which load on their own; only a failure
// of SDL itself makes all of them null.
const SdlTtfApi* SdlTtf();
// A null result holds for the rest of the run, so a caller can treat it as "no sound" and need not
// ask again in the hope of a later success.
const SdlMixerApi* SdlMixer();

// For code that runs only once its library loaded (what a loaded library made, and
// backends that exist only because it loaded).
inline const SdlApi& LoadedSdl() { return *Sdl(); }

} // namespace engine::sdl
