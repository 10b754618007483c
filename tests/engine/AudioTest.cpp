// The engine's Audio over the null backend: what reaches the backend (sound, bus, gain,
// loop, stops), how voices end on real frames, playlists, and the sound catalogue.
#include "engine/audio/Audio.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/WavInfo.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace engine;
using Kind = AudioJournalEntry::Kind;

namespace {

// A power of two is exact in binary, so adding up steps gives no rounding error: a clip of 0.25 s
// is exactly 16 steps long.
constexpr float kStep = 1.0f / 64.0f;

// RIFF numbers are little-endian, so the low byte goes first, whatever the byte order of the
// machine.
void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<int>(v & 0xFFFF));
  Put16(out, static_cast<int>(v >> 16));
}

// A PCM WAV file of silence. `declaredFrames` lets a test claim more data than it holds.
std::string Wav(std::uint32_t frames, int rate = 1000, int channels = 1, int bits = 8, int format = 1,
                std::uint32_t declaredFrames = 0) {
  // Bytes per frame, a frame being one sample for each channel: 16-bit stereo gives 2 * 16 / 8 =
  // 4.
  const int block = channels * bits / 8;
  const std::uint32_t data = frames * static_cast<std::uint32_t>(block);
  // Zero means "declare what is there", so this helper cannot make a file with data that declares
  // none.
  const std::uint32_t declared = declaredFrames ? declaredFrames * static_cast<std::uint32_t>(block) : data;
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36. It counts the real data even when the data chunk declares
  // more.
  Put32(out, 36 + data);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, format);
  Put16(out, channels);
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * block));
  Put16(out, block);
  Put16(out, bits);
  out += "data";
  Put32(out, declared);
  // 8-bit PCM is unsigned with its middle at 128, while the wider formats are signed or float and
  // silent at 0.
  out.append(data, static_cast<char>(bits == 8 ? 128 : 0));
  return out;
}
// At the default rate of 1000, mono and 8-bit, a millisecond is one frame and one byte, so 0.25 s
// becomes 250 frames.
std::string WavSeconds(double seconds) { return Wav(static_cast<std::uint32_t>(std::lround(seconds * 1000))); }

// A view without a copy: the string must outlive the span, so do not pass a temporary whose span
// is kept.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class AudioTest : public ::testing::Test {
protected:
  Engine engine_;
  // Owned by `audio_`; it dangles once that is reset and is set again by Fresh.
  NullAudioBackend* backend_ = nullptr;
  std::unique_ptr<Audio> audio_;

  void SetUp() override {
    Resources::Mount("Test/Short.wav", WavSeconds(0.25));
    Resources::Mount("Test/Long.wav", WavSeconds(5));
    Resources::Mount("Test/A.wav", WavSeconds(0.25));
    Resources::Mount("Test/B.wav", WavSeconds(0.25));
    Resources::Mount("Test/NotAWav.wav", "this is text");
    Fresh();
  }
  void TearDown() override {
    // The Audio goes first, while the files it was playing from are still mounted.
    audio_.reset();
    Resources::Reset();
  }

  // A new Audio (default bus volumes, empty journal) over the test catalogue.
  void Fresh() {
    // Assigning over the old pointer would build the new Audio before the old one is destroyed,
    // and for a moment two would share `engine_`.
    audio_.reset();
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move, as the local pointer is null afterwards.
    backend_ = backend.get();
    audio_ = std::make_unique<Audio>(engine_, std::move(backend));
    AudioCatalogue catalogue;
    catalogue.AddSound("Short", {"Test/Short.wav", "SFX"});
    catalogue.AddSound("Long", {"Test/Long.wav", "SFX"});
    catalogue.AddSound("Tap", {"Test/Short.wav", "UI"});
    // The catalogue does not look at files: this entry and the garbled one are accepted here and
    // fail when they are played.
    catalogue.AddSound("Missing", {"Test/Nowhere.wav", "SFX"});
    catalogue.AddSound("Garbled", {"Test/NotAWav.wav", "SFX"});
    catalogue.AddPlaylist("Loop", {{"Test/A.wav", "Test/B.wav"}, true});
    catalogue.AddPlaylist("Once", {{"Test/A.wav", "Test/B.wav"}, false});
    catalogue.AddPlaylist("Single", {{"Test/Long.wav"}, true});
    catalogue.AddPlaylist("Broken", {{"Test/Nowhere.wav"}, true});
    audio_->SetCatalogue(std::move(catalogue));
  }

  void Seconds(float s) {
    // Rounds to whole steps, so times are approximate: 0.2 s is 12.8 steps and runs 13, which is
    // about 0.203 s.
    for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i)
      engine_.Step(kStep);
  }
  std::vector<AudioJournalEntry> Plays() const { return backend_->Entries(Kind::Play); }
  // Clip paths in the order they were started, with repeats kept, so a looping playlist shows each
  // new round.
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> clips;
    for (const auto& e : Plays())
      clips.push_back(e.clip);
    return clips;
  }
};

} // namespace

TEST_F(AudioTest, APlayReachesTheBackendWithItsBusGainAndLoop) {
  struct Case {
    const char* name;
    // Runs on the fresh Audio before the play; an empty function leaves the buses at their
    // defaults.
    std::function<void(Audio&)> before;
    std::string id;
    float volume;
    bool loop;
    std::string bus;
    float gain;
  };
  // NaN compares false with everything, so an ordinary clamp to 0..1 would let it through to the
  // mixer.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The gain is play volume times bus volume, each limited to 0..1 before they are multiplied: 0.8
  // * 0.25 = 0.2. The last case shows why the order matters, since limiting just the product of
  // 0.5 and 100 would give 1, not 0.5.
  const std::vector<Case> cases = {
      {"a sound effect at its own volume", {}, "Short", 0.5f, false, "SFX", 0.5f},
      {"a looping play", {}, "Short", 1, true, "SFX", 1},
      {"the bus volume scales the play", [](Audio& a) { a.SetBusVolume("SFX", 0.25f); }, "Short", 0.8f, false, "SFX",
       0.2f},
      {"a sound on a bus of its own",
       [](Audio& a) {
         a.SetBusVolume("SFX", 0);
         a.SetBusVolume("UI", 0.5f);
       },
       "Tap", 0.5f, false, "UI", 0.25f},
      {"louder than full is full", {}, "Short", 3, false, "SFX", 1},
      {"below silence is silence", {}, "Short", -1, false, "SFX", 0},
      {"not a number is silence", {}, "Short", nan, false, "SFX", 0},
      {"a bus above full stays at full", [](Audio& a) { a.SetBusVolume("SFX", 100); }, "Short", 0.5f, false, "SFX",
       0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.before) c.before(*audio_);
    const VoiceId voice = audio_->PlaySound(c.id, c.volume, c.loop);
    // A gain of 0 is still a real play with a voice, so that a bus turned up later can make it
    // heard.
    ASSERT_NE(voice, 0u);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].voice, voice);
    EXPECT_EQ(plays[0].sound, c.id);
    EXPECT_EQ(plays[0].bus, c.bus);
    EXPECT_FLOAT_EQ(plays[0].volume, c.gain);
    EXPECT_EQ(plays[0].loop, c.loop);
    EXPECT_TRUE(audio_->IsPlaying(c.id));
  }
}

TEST_F(AudioTest, ABusVolumeChangesTheRunningVoicesOfThatBusOnly) {
  const VoiceId effect = audio_->PlaySound("Long", 0.5f);
  const VoiceId tap = audio_->PlaySound("Tap", 1);
  ASSERT_TRUE(audio_->PlayMusic("Single", 0.8f));
  // Drops the journal, not the voices. No frame is stepped in this test, so even the short tap is
  // still running when the bus volumes change.
  backend_->ClearJournal();

  audio_->SetBusVolume(Audio::SfxBus, 0.5f);
  auto changes = backend_->Entries(Kind::SetVolume);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].voice, effect);
  // The voice keeps its own volume of 0.5 and the bus is multiplied in anew, giving 0.25. The tap
  // and the music get no SetVolume at all.
  EXPECT_FLOAT_EQ(changes[0].volume, 0.25f);

  backend_->ClearJournal();
  audio_->SetBusVolume(Audio::MusicBus, 0.5f);
  changes = backend_->Entries(Kind::SetVolume);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].bus, "Music");
  // 0.8 * 0.5: a playlist's voices follow the Music bus, though its tracks name no bus in the
  // catalogue.
  EXPECT_FLOAT_EQ(changes[0].volume, 0.4f);

  // Later plays start at the new level; the other bus kept its own.
  EXPECT_FLOAT_EQ(audio_->BusVolume("UI"), 1);
  audio_->PlaySound("Short", 1);
  EXPECT_FLOAT_EQ(Plays().back().volume, 0.5f);
  EXPECT_NE(tap, 0u);
}

TEST_F(AudioTest, UnknownIdsAndBadFilesWarnAndPlayNothing) {
  struct Case {
    const char* name;
    std::function<bool(Audio&)> play; // true when something claims to play
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"an unknown sound id", [](Audio& a) { return a.PlaySound("Nope", 1) != 0; }, "Sound id not found: Nope"},
      {"an unknown playlist id", [](Audio& a) { return a.PlayMusic("Nope", 1); }, "Playlist id not found: Nope"},
      {"a sound whose file is missing", [](Audio& a) { return a.PlaySound("Missing", 1) != 0; },
       "Sound file not found: Test/Nowhere.wav"},
      {"a sound whose file is no WAV", [](Audio& a) { return a.PlaySound("Garbled", 1) != 0; },
       "Cannot decode sound file: Test/NotAWav.wav"},
      {"a playlist none of whose tracks can play", [](Audio& a) { return a.PlayMusic("Broken", 1); },
       "Sound file not found: Test/Nowhere.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    LogCapture log;
    EXPECT_FALSE(c.play(*audio_));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    EXPECT_TRUE(Plays().empty());
    // A failed PlayMusic must not leave its playlist marked as current, or the game would believe
    // that music is playing.
    EXPECT_EQ(audio_->CurrentPlaylist(), "");
  }

  // A bad file is reported once, not at every play.
  Fresh();
  LogCapture log;
  audio_->PlaySound("Garbled", 1);
  audio_->PlaySound("Garbled", 1);
  // The second play finds the earlier failure remembered and stays silent. The memory belongs to
  // the Audio, which is why a fresh one is made first.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Each level brings sounds of its own: past the limit, the clips played longest ago go, and
// none that is still playing.
TEST_F(AudioTest, DecodedClipsAreBoundedAndAClipStillPlayingIsKept) {
  AudioCatalogue catalogue;
  // Six more than the cache holds, so clips must be let go even without the looping one added
  // below.
  const std::size_t sounds = Audio::ClipCacheLimit + 6;
  for (std::size_t i = 0; i < sounds; ++i) {
    const std::string path = "Test/Level" + std::to_string(i) + ".wav";
    Resources::Mount(path, WavSeconds(0.25));
    catalogue.AddSound("Level" + std::to_string(i), {path, "SFX"});
  }
  catalogue.AddSound("Long", {"Test/Long.wav", "SFX"});
  audio_->SetCatalogue(std::move(catalogue));

  // Played first and looping, this is the clip that would be let go first if age alone decided.
  ASSERT_NE(audio_->PlaySound("Long", 1, true), 0u);
  for (std::size_t i = 0; i < sounds; ++i) {
    ASSERT_NE(audio_->PlaySound("Level" + std::to_string(i), 1), 0u);
    // Twice the clip's length, so each sound has ended, and its clip may be let go, before the
    // next one is loaded.
    Seconds(0.5f);
    EXPECT_LE(audio_->CachedClipCount(), Audio::ClipCacheLimit);
    EXPECT_LE(backend_->LoadedClips(), Audio::ClipCacheLimit);
  }
  EXPECT_TRUE(audio_->IsPlaying("Long")) << "the oldest clip is still playing, so it stays";
  const auto unloaded = backend_->Entries(Kind::Unload);
  // The level sounds and "Long" make ClipCacheLimit + 7 loads, so 7 clips have to go for the cache
  // to be back at its limit.
  ASSERT_EQ(unloaded.size(), sounds + 1 - Audio::ClipCacheLimit);
  EXPECT_EQ(unloaded.front().clip, "Test/Level0.wav");
  EXPECT_TRUE(backend_->Entries(Kind::Stop).empty()) << "no clip is let go while it plays";

  // A sound let go is loaded again when it is next played.
  const auto loads = backend_->Entries(Kind::Load).size();
  EXPECT_NE(audio_->PlaySound("Level0", 1), 0u);
  // One more load shows that Level0 was really gone, and that being let go is not remembered like
  // a bad file.
  EXPECT_EQ(backend_->Entries(Kind::Load).size(), loads + 1);
}

TEST_F(AudioTest, StopEndsEveryInstanceOfThatSoundAndNothingElse) {
  const VoiceId first = audio_->PlaySound("Long", 1);
  const VoiceId second = audio_->PlaySound("Long", 1, true);
  audio_->PlaySound("Tap", 1, true);
  ASSERT_TRUE(audio_->PlayMusic("Single", 1));
  EXPECT_EQ(audio_->PlayingCount("Long"), 2u);

  audio_->StopSound("Long");
  std::vector<VoiceId> stopped;
  for (const auto& e : backend_->Entries(Kind::Stop))
    stopped.push_back(e.voice);
  // The two instances are stopped in the order they were started.
  EXPECT_EQ(stopped, (std::vector<VoiceId>{first, second}));
  EXPECT_FALSE(audio_->IsPlaying("Long"));
  EXPECT_TRUE(audio_->IsPlaying("Tap"));

  // A playlist's id names no sound, so the music goes on.
  audio_->StopSound("Single");
  audio_->StopSound("Long");
  // Still the two stops from before: neither a playlist's id nor a sound with no running voice
  // reaches the backend.
  EXPECT_EQ(backend_->Entries(Kind::Stop).size(), 2u);
  EXPECT_EQ(audio_->CurrentPlaylist(), "Single");

  audio_->StopAll();
  // Reaches the backend as one StopAll, not as a Stop for each voice, so code reading the journal
  // has to look for both kinds.
  EXPECT_EQ(backend_->Entries(Kind::StopAll).size(), 1u);
  EXPECT_TRUE(backend_->Voices().empty());
  EXPECT_FALSE(audio_->IsPlaying("Tap"));
  EXPECT_EQ(audio_->CurrentPlaylist(), "");
  // Nothing is left to move on to its next track.
  Seconds(1);
  EXPECT_TRUE(backend_->Voices().empty());
}

TEST_F(AudioTest, AOneShotEndsAfterItsLengthWhileALoopKeepsGoing) {
  audio_->PlaySound("Short", 1);
  const VoiceId loop = audio_->PlaySound("Short", 1, true);
  // 13 steps, about 0.203 s, fall short of the clip's 0.25 s. The next 10 bring the total to about
  // 0.359 s, past the end of the one-shot.
  Seconds(0.2f);
  EXPECT_EQ(audio_->PlayingCount("Short"), 2u);
  Seconds(0.15f);
  EXPECT_EQ(audio_->PlayingCount("Short"), 1u);
  // The loop has also passed its end once by now, but starting over is not reported as an end.
  ASSERT_EQ(backend_->Entries(Kind::Ended).size(), 1u);
  Seconds(2);
  EXPECT_TRUE(backend_->IsPlaying(loop));
  audio_->StopSound("Short");
  EXPECT_FALSE(backend_->IsPlaying(loop));
}

TEST_F(AudioTest, APlaylistPlaysItsTracksInTurn) {
  struct Case {
    const char* name;
    std::string playlist;
    std::vector<std::string> clips; // every track started over 1.2 s
    // Whether the backend loops the voice itself. That suits a playlist of one track; with
    // several, each voice has to end so that the next track can start.
    bool loopVoice;
    std::string playingAfter;
  };
  const std::vector<Case> cases = {
      {"a looping playlist starts over",
       "Loop",
       {"Test/A.wav", "Test/B.wav", "Test/A.wav", "Test/B.wav", "Test/A.wav"},
       false,
       "Loop"},
      {"a playlist that does not loop ends", "Once", {"Test/A.wav", "Test/B.wav"}, false, ""},
      {"one looping track loops without a restart", "Single", {"Test/Long.wav"}, true, "Single"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ASSERT_TRUE(audio_->PlayMusic(c.playlist, 0.5f));
    // With tracks of 0.25 s, starts fall at about 0, 0.25, 0.5, 0.75 and 1 s, which makes five. A
    // sixth would not come before 1.25 s. "Once" has played both tracks by about 0.5 s and leaves
    // no current playlist.
    Seconds(1.2f);
    EXPECT_EQ(PlayedClips(), c.clips);
    for (const auto& e : Plays()) {
      EXPECT_EQ(e.bus, "Music");
      EXPECT_EQ(e.sound, c.playlist);
      EXPECT_FLOAT_EQ(e.volume, 0.5f);
      EXPECT_EQ(e.loop, c.loopVoice);
    }
    EXPECT_EQ(audio_->CurrentPlaylist(), c.playingAfter);
  }
}

TEST_F(AudioTest, PlayingTheSamePlaylistOnlySetsItsVolumeAndAnotherReplacesIt) {
  ASSERT_TRUE(audio_->PlayMusic("Single", 1));
  ASSERT_TRUE(audio_->PlayMusic("Single", 0.5f));
  // Asking for the playlist that is already running does not restart it, so a scene may ask for
  // its music again without a break in the sound.
  EXPECT_EQ(Plays().size(), 1u);
  auto changes = backend_->Entries(Kind::SetVolume);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FLOAT_EQ(changes[0].volume, 0.5f);

  const VoiceId single = Plays()[0].voice;
  ASSERT_TRUE(audio_->PlayMusic("Loop", 1));
  ASSERT_EQ(backend_->Entries(Kind::Stop).size(), 1u);
  EXPECT_EQ(backend_->Entries(Kind::Stop)[0].voice, single);
  EXPECT_EQ(Plays().back().clip, "Test/A.wav");
  // The replaced track is stopped, not left to run out, so two pieces of music do not overlap.
  EXPECT_EQ(backend_->Voices().size(), 1u);

  // An unknown id leaves the music alone.
  LogCapture log;
  EXPECT_FALSE(audio_->PlayMusic("Nope", 1));
  // The id has to be looked up before the running music is stopped, or a wrong id would end it.
  EXPECT_EQ(audio_->CurrentPlaylist(), "Loop");

  audio_->StopMusic();
  EXPECT_TRUE(backend_->Voices().empty());
  EXPECT_EQ(audio_->CurrentPlaylist(), "");
}

TEST_F(AudioTest, TheCurrentAudioIsTheNewestAlive) {
  Audio* first = audio_.get();
  EXPECT_EQ(Audio::Current(), first);
  {
    Audio second(engine_, std::make_unique<NullAudioBackend>());
    EXPECT_EQ(Audio::Current(), &second);
  }
  // Falling back to the first means that an Audio going away must restore the one before it, not
  // just clear the pointer.
  EXPECT_EQ(Audio::Current(), first);
  audio_.reset();
  EXPECT_EQ(Audio::Current(), nullptr);
}

TEST(AudioCatalogueTest, MalformedEntriesAreLeftOutWithAWarning) {
  const auto json = nlohmann::json::parse(R"({
    "sounds": {
      "Good": { "path": "Sounds/Beep.wav" },
      "OnBus": { "path": "Sounds/Beep.wav", "bus": "UI" },
      "NoPath": { "bus": "SFX" },
      "EmptyPath": { "path": "" },
      "NotAnObject": "Sounds/Beep.wav",
      "BadBus": { "path": "Sounds/Beep.wav", "bus": 3 }
    },
    "playlists": {
      "Fine": { "tracks": ["Sounds/ThemeA.wav"] },
      "Once": { "tracks": ["Sounds/ThemeA.wav"], "loop": false },
      "NoTracks": { "tracks": [] },
      "BadTrack": { "tracks": ["Sounds/ThemeA.wav", 4] },
      "BadLoop": { "tracks": ["Sounds/ThemeA.wav"], "loop": "yes" }
    }
  })");
  LogCapture log;
  auto catalogue = AudioCatalogue::FromJson(json, "test");
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->SoundIds(), (std::vector<std::string>{"Good", "OnBus"}));
  // An entry without a "bus" goes to SFX; likewise a playlist without "loop" does loop.
  EXPECT_EQ(catalogue->FindSound("Good")->bus, "SFX");
  EXPECT_EQ(catalogue->FindSound("OnBus")->bus, "UI");
  EXPECT_EQ(catalogue->PlaylistIds(), (std::vector<std::string>{"Fine", "Once"}));
  EXPECT_TRUE(catalogue->FindPlaylist("Fine")->loop);
  EXPECT_FALSE(catalogue->FindPlaylist("Once")->loop);
  // Four sounds and three playlists, one warning each. A single bad track drops its whole
  // playlist, while the good entries beside it stay.
  EXPECT_EQ(log.Count(LogLevel::Warning), 7u);
  for (const char* id : {"NoPath", "EmptyPath", "NotAnObject", "BadBus", "NoTracks", "BadTrack", "BadLoop"}) {
    EXPECT_TRUE(log.Contains(std::string("\"") + id + "\" left out")) << id;
  }

  // Bad entries are skipped, but a document that is no object gives no catalogue at all and logs
  // an error instead of a warning.
  EXPECT_FALSE(AudioCatalogue::FromJson(nlohmann::json::array(), "test"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test: a sound catalogue is a JSON object"));
}

TEST(AudioCatalogueTest, TheShippedCatalogueHasTheGamesSoundsAndTheyAreShortWavs) {
  // Drops files that other tests mounted, so that the shipped ones are checked.
  Resources::Reset();
  auto catalogue = AudioCatalogue::Load(Audio::DefaultCataloguePath);
  ASSERT_TRUE(catalogue);
  for (const char* id : {"LevelComplete", "Success", "Noise", "Beep", "Think", "ClaimCoin", "Decor"}) {
    EXPECT_NE(catalogue->FindSound(id), nullptr) << id;
  }
  std::vector<std::string> paths;
  for (const auto& id : catalogue->SoundIds())
    paths.push_back(catalogue->FindSound(id)->path);
  for (const auto& id : catalogue->PlaylistIds()) {
    for (const auto& track : catalogue->FindPlaylist(id)->tracks)
      paths.push_back(track);
  }
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    auto bytes = Resources::LoadBytes(path);
    ASSERT_TRUE(bytes);
    auto info = ReadWavInfo(*bytes);
    ASSERT_TRUE(info);
    EXPECT_GT(info->Seconds(), 0.0);
    // The limit holds for playlist tracks as well as sounds, so adding longer music to the
    // catalogue fails here.
    EXPECT_LT(info->Seconds(), 3.0);
  }
}

TEST(WavInfoTest, ReadsTheShapeOfPcmFilesAndRefusesOthers) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    // Expected values for a valid file. Refused ones carry zeros that are not compared, as the
    // loop moves on before reaching them.
    int channels, rate, bits;
    std::uint32_t frames;
  };
  // Wav lays a file out as 12 bytes of RIFF header, 24 of format chunk from offset 12, and the
  // data chunk from offset 36. The substr offsets here rely on that.
  std::string dataFirst = Wav(10);
  // Swap the chunks: "data" (8 + 10 bytes) before "fmt " (8 + 16 bytes).
  dataFirst = dataFirst.substr(0, 12) + dataFirst.substr(36) + dataFirst.substr(12, 24);
  std::string oddChunk = Wav(4);
  // An odd-sized chunk before "fmt " is padded to an even length.
  oddChunk.insert(12, std::string("LIST\x03\x00\x00\x00"
                                  "abc\x00",
                                  12));
  // The format argument separates plain PCM (1) and float (3), which are read, from a compressed
  // format (2), which is refused. In the case cut short the file declares 900 frames but holds 300
  // bytes at one byte a frame, so 300 is the answer.
  const std::vector<Case> cases = {
      {"8-bit mono", Wav(500), true, 1, 1000, 8, 500},
      {"16-bit stereo", Wav(441, 44100, 2, 16), true, 2, 44100, 16, 441},
      {"32-bit float", Wav(100, 48000, 1, 32, 3), true, 1, 48000, 32, 100},
      {"data cut short counts what is there", Wav(300, 1000, 1, 8, 1, 900), true, 1, 1000, 8, 300},
      {"a padded chunk is skipped", oddChunk, true, 1, 1000, 8, 4},
      {"compressed", Wav(100, 1000, 1, 8, 2), false, 0, 0, 0, 0},
      {"data before its format", dataFirst, false, 0, 0, 0, 0},
      {"no RIFF", "RIFX" + Wav(10).substr(4), false, 0, 0, 0, 0},
      {"only the header", Wav(10).substr(0, 12), false, 0, 0, 0, 0},
      {"empty", "", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = ReadWavInfo(Bytes(c.bytes));
    ASSERT_EQ(info.has_value(), c.valid);
    if (!info) continue;
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->bitsPerSample, c.bits);
    EXPECT_EQ(info->frames, c.frames);
  }
}
