// The SDL_mixer backend: the fallback when there is no sound output, and real voices on
// SDL's "dummy" driver, which mixes into nothing at real-time pace.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/sdl/SdlLibrary.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// Gives null where SDL has no dummy driver, and the tests then skip instead of failing. The reason
// in `why` is dropped here.
std::unique_ptr<sdl::SdlAudioBackend> DummyDevice() {
  std::string why;
  return sdl::SdlAudioBackend::Create({"dummy"}, why);
}

// Real time passes while the device mixes; the frame loop is not involved.
bool EndsWithin(const IAudioBackend& backend, VoiceId voice, Uint32 ms) {
  const Uint64 until = sdl::LoadedSdl().SDL_GetTicks64() + ms;
  while (backend.IsPlaying(voice)) {
    // The deadline is checked only while the voice is playing, so false means that it was still
    // running past the limit.
    if (sdl::LoadedSdl().SDL_GetTicks64() > until) return false;
    sdl::LoadedSdl().SDL_Delay(5);
  }
  return true;
}

} // namespace

TEST(AudioSdlTest, WithoutSoundOutputItFallsBackToTheNullBackendWithOneInfoLine) {
  LogCapture log;
  // A made-up driver name makes opening the device fail on every machine, with or without sound
  // hardware.
  auto backend = CreateAudioBackend(AudioBackendKind::Sdl, {"kelvra-no-such-driver"});
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->Name(), "null");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_TRUE(log.Contains("Sound off: "));

  // Asking for the null backend outright is no fallback, so nothing is logged.
  log.Clear();
  EXPECT_EQ(CreateAudioBackend(AudioBackendKind::Null)->Name(), "null");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioSdlTest, VoicesOnARealDevicePlayLoopAndStop) {
  auto backend = DummyDevice();
  if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_EQ(backend->Driver(), "dummy");

  auto beep = Resources::LoadBytes("Sounds/Beep.wav");
  ASSERT_TRUE(beep);
  const ClipId clip = backend->LoadClip("Sounds/Beep.wav", *beep);
  ASSERT_NE(clip, 0u);
  const std::string text = "not a sound";
  // Zero stands for "none" for both clips and voices: bytes that do not decode give clip 0, and
  // playing clip 0 gives voice 0.
  EXPECT_EQ(backend->LoadClip("text", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0u);
  EXPECT_EQ(backend->Play({0, "none", "SFX", 1, false}), 0u);

  const VoiceId loop = backend->Play({clip, "Beep", "SFX", 0.5f, true});
  const VoiceId once = backend->Play({clip, "Beep", "SFX", 1, false});
  ASSERT_NE(loop, 0u);
  ASSERT_NE(once, 0u);
  EXPECT_NE(loop, once);
  EXPECT_TRUE(backend->IsPlaying(loop));
  // The beep lasts 0.12 s; the loop is still there long after.
  EXPECT_TRUE(EndsWithin(*backend, once, 3000));
  EXPECT_TRUE(backend->IsPlaying(loop));

  // Changing the volume of a running voice must not end it or alter its id, since the Stop that
  // follows still uses that id.
  backend->SetVolume(loop, 0.2f);
  backend->Stop(loop);
  EXPECT_FALSE(backend->IsPlaying(loop));
  // A later voice on the freed channel is not the stopped one.
  const VoiceId next = backend->Play({clip, "Beep", "SFX", 1, true});
  EXPECT_TRUE(backend->IsPlaying(next));
  EXPECT_FALSE(backend->IsPlaying(loop));
  // Stopping an old id a second time must do nothing. If ids were plain channel numbers, this call
  // would silence the new voice that took over the channel.
  backend->Stop(loop);
  EXPECT_TRUE(backend->IsPlaying(next));
  backend->StopAll();
  EXPECT_FALSE(backend->IsPlaying(next));
}

TEST(AudioSdlTest, AClipLetGoStopsItsVoicesAndPlaysNoMore) {
  auto backend = DummyDevice();
  if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
  auto beep = Resources::LoadBytes("Sounds/Beep.wav");
  ASSERT_TRUE(beep);
  const ClipId gone = backend->LoadClip("Sounds/Beep.wav", *beep);
  // Loading the same bytes twice gives two clips with lives of their own, so unloading one leaves
  // the other's voice playing.
  const ClipId kept = backend->LoadClip("Sounds/Beep.wav", *beep);
  const VoiceId a = backend->Play({gone, "Beep", "SFX", 1, true});
  const VoiceId b = backend->Play({gone, "Beep", "SFX", 1, true});
  const VoiceId other = backend->Play({kept, "Beep", "SFX", 1, true});
  ASSERT_TRUE(backend->IsPlaying(a) && backend->IsPlaying(b) && backend->IsPlaying(other));

  backend->UnloadClip(gone);
  EXPECT_FALSE(backend->IsPlaying(a));
  EXPECT_FALSE(backend->IsPlaying(b));
  EXPECT_TRUE(backend->IsPlaying(other));
  EXPECT_EQ(backend->Play({gone, "Beep", "SFX", 1, false}), 0u);
  backend->UnloadClip(gone); // again: nothing left to let go
  backend->UnloadClip(0);
  // If an id came back for a new clip, code still holding the old one would play or unload the
  // wrong sound.
  EXPECT_NE(backend->LoadClip("Sounds/Beep.wav", *beep), gone) << "ids are not given out again";
  EXPECT_TRUE(backend->IsPlaying(other));
}

TEST(AudioSdlTest, EveryVoiceBusyMeansTheNextPlayIsRefused) {
  std::string why;
  // The last option limits the backend to two voices. The plays below loop, so neither can end and
  // free a voice before the third play is refused with 0.
  auto backend = sdl::SdlAudioBackend::Create({"dummy", 44100, 2}, why);
  if (!backend) GTEST_SKIP() << why;
  auto beep = Resources::LoadBytes("Sounds/Beep.wav");
  ASSERT_TRUE(beep);
  const ClipId clip = backend->LoadClip("Sounds/Beep.wav", *beep);
  EXPECT_NE(backend->Play({clip, "Beep", "SFX", 1, true}), 0u);
  EXPECT_NE(backend->Play({clip, "Beep", "SFX", 1, true}), 0u);
  EXPECT_EQ(backend->Play({clip, "Beep", "SFX", 1, true}), 0u);
}

TEST(AudioSdlTest, TheEngineAudioPlaysShippedSoundsThroughIt) {
  auto backend = DummyDevice();
  if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
  Engine engine;
  // Resources are shared between tests. Resetting them drops files mounted by others, so the
  // shipped catalogue and sounds are used.
  Resources::Reset();
  // Audio takes over the backend and works with the engine by reference, so it is declared after
  // the engine and destroyed before it.
  Audio audio(engine, std::move(backend));
  LogCapture log;
  // Looped, because the device mixes in real time: a beep of 0.12 s could end by itself before the
  // check on a slow machine.
  EXPECT_NE(audio.PlaySound("Beep", 1, true), 0u);
  EXPECT_TRUE(audio.PlayMusic("Theme", 1));
  engine.RunFrames(3);
  EXPECT_TRUE(audio.IsPlaying("Beep"));
  EXPECT_EQ(audio.CurrentPlaylist(), "Theme");
  audio.StopAll();
  engine.RunFrames(1);
  EXPECT_FALSE(audio.IsPlaying("Beep"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}
