// The audio service over the engine's Audio with the shipped sound catalogue, seen
// through the null backend's journal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "framework/ServiceLocator.h"
#include "framework/services/AudioMaster.h"
#include "framework/services/EngineLogger.h"
#include "framework/services/GameplayCamera.h"
#include "support/ProcessState.h"

namespace framework {
namespace {

using engine::AudioJournalEntry;
using Kind = AudioJournalEntry::Kind;

class ServicesAudioTest : public ::testing::Test {
protected:
  // Declared before audio_, which is built from it. Members are destroyed in reverse order, so the
  // audio goes while the engine still exists.
  engine::Engine engine_;
  // Not an owner: the backend belongs to audio_. The pointer dangles from the moment audio_ is
  // reset until Fresh() sets it again.
  engine::NullAudioBackend* backend_ = nullptr;
  std::unique_ptr<engine::Audio> audio_;
  // The service is never handed the engine audio, so it has to find it by itself when a call comes
  // in. That lets Fresh() replace the audio under the same service.
  AudioMaster service_;
  testsupport::ProcessState state_;

  void SetUp() override { Fresh(); }
  void Fresh() {
    // Ends the old audio before the new one is built. Assigning alone would construct the new one
    // first and destroy the old one after it, so two would exist at once, and the old destructor
    // would run last.
    audio_.reset();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move below, which leaves the local pointer empty.
    backend_ = backend.get();
    audio_ = std::make_unique<engine::Audio>(engine_, std::move(backend));
  }
  std::vector<AudioJournalEntry> Plays() const { return backend_->Entries(Kind::Play); }
};

} // namespace

TEST_F(ServicesAudioTest, EachCallReachesTheEngineAudio) {
  struct Case {
    const char* name;
    // Takes the interface, so the cases go through the same calls as code that gets the service
    // from the locator.
    std::function<void(IAudioService&)> call;
    std::function<void(const engine::NullAudioBackend&)> check;
  };
  const std::vector<Case> cases = {
      {"a sound once", [](IAudioService& s) { s.PlaySound("Beep", 0.5f); },
       [](const engine::NullAudioBackend& b) {
         const auto plays = b.Entries(Kind::Play);
         ASSERT_EQ(plays.size(), 1u);
         EXPECT_EQ(plays[0].sound, "Beep");
         EXPECT_EQ(plays[0].bus, "SFX");
         EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
         EXPECT_FALSE(plays[0].loop);
       }},
      {"a sound in a loop", [](IAudioService& s) { s.PlaySoundLoop("Think", 0.7f); },
       [](const engine::NullAudioBackend& b) {
         const auto plays = b.Entries(Kind::Play);
         ASSERT_EQ(plays.size(), 1u);
         EXPECT_EQ(plays[0].sound, "Think");
         EXPECT_FLOAT_EQ(plays[0].volume, 0.7f);
         EXPECT_TRUE(plays[0].loop);
       }},
      {"music", [](IAudioService& s) { s.PlayMusic("Theme", 0.6f); },
       [](const engine::NullAudioBackend& b) {
         const auto plays = b.Entries(Kind::Play);
         ASSERT_EQ(plays.size(), 1u);
         EXPECT_EQ(plays[0].sound, "Theme");
         EXPECT_EQ(plays[0].bus, "Music");
         // The catalogue turns the name "Theme" into a clip file, so sound and clip differ in the
         // journal.
         EXPECT_EQ(plays[0].clip, "Sounds/ThemeA.wav");
         EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
       }},
      {"a stop ends every instance of the sound",
       [](IAudioService& s) {
         s.PlaySoundLoop("Noise", 1);
         s.PlaySoundLoop("Noise", 0.5f);
         s.PlaySoundLoop("Beep", 1);
         s.Stop("Noise");
       },
       [](const engine::NullAudioBackend& b) {
         // Two loops of "Noise" were started, so one Stop call has to journal two stops and leave
         // the single "Beep" voice playing.
         EXPECT_EQ(b.Entries(Kind::Stop).size(), 2u);
         ASSERT_EQ(b.Voices().size(), 1u);
         EXPECT_EQ(b.Voices()[0].sound, "Beep");
       }},
      {"everything stops",
       [](IAudioService& s) {
         s.PlaySoundLoop("Noise", 1);
         s.PlayMusic("Theme", 1);
         s.StopEverything();
       },
       [](const engine::NullAudioBackend& b) {
         // One StopAll entry covers the looping sound on its bus and the music on the other.
         EXPECT_EQ(b.Entries(Kind::StopAll).size(), 1u);
         EXPECT_TRUE(b.Voices().empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new backend starts with an empty journal. Without it, the counts of one case would include
    // the plays of the cases before it.
    Fresh();
    c.call(service_);
    c.check(*backend_);
  }
}

TEST_F(ServicesAudioTest, TheVolumeSettingsTakeTheSettingsScreensHundred) {
  struct Case {
    float setting;
    float bus;
  };
  // A setting is divided by 100 and held between 0 and 1: 50 gives 0.5, while 250 ends at 1 and -5
  // at 0.
  const std::vector<Case> cases = {{100, 1}, {0, 0}, {50, 0.5f}, {250, 1}, {-5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    service_.SetSoundVolume(c.setting);
    service_.SetMusicVolume(c.setting);
    EXPECT_FLOAT_EQ(audio_->BusVolume(engine::Audio::SfxBus), c.bus);
    EXPECT_FLOAT_EQ(audio_->BusVolume(engine::Audio::MusicBus), c.bus);
  }
}

TEST_F(ServicesAudioTest, APlayerWhoSwitchedSoundOffStaysUnheardWhenALevelPlaysSome) {
  // Both buses go to 0 before anything plays, so the volume journalled at the start of a sound
  // must already include its bus: 1 times 0 is 0.
  service_.SetMusicVolume(0);
  service_.SetSoundVolume(0);
  service_.PlayMusic("Theme", 1);
  service_.PlaySound("Beep", 1);
  for (const auto& play : Plays())
    EXPECT_FLOAT_EQ(play.volume, 0) << play.sound;

  // Switched back on, the music comes in at the level's own volume.
  service_.PlayMusic("Theme", 0.5f);
  // The music is already playing when its bus goes from 0 to 1, so the change shows up as a
  // SetVolume entry and not as a new play: 0.5 from the level times 1 from the bus gives 0.5.
  service_.SetMusicVolume(100);
  const auto changes = backend_->Entries(Kind::SetVolume);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().sound, "Theme");
  EXPECT_FLOAT_EQ(changes.back().volume, 0.5f);
}

TEST_F(ServicesAudioTest, WithoutAnEngineAudioTheCallsDoNothing) {
  // Destroying the audio also clears Audio::Current(), which the next line confirms. backend_
  // dangles from here on, so this test must not read the journal.
  audio_.reset();
  ASSERT_EQ(engine::Audio::Current(), nullptr);
  service_.PlaySound("Beep", 1);
  service_.PlaySoundLoop("Beep", 1);
  service_.PlayMusic("Theme", 1);
  service_.Stop("Beep");
  service_.SetMusicVolume(100);
  service_.SetSoundVolume(100);
  service_.StopEverything();
}

TEST(ServicesTest, TheGameContextFindsEachServiceUnderItsInterface) {
  testsupport::ProcessState state;
  auto audio = std::make_shared<AudioMaster>();
  auto camera = std::make_shared<GameplayCamera>();
  auto logger = std::make_shared<EngineLogger>();
  ServiceLocator::Register<IAudioService>(audio);
  ServiceLocator::Register<IGameplayCamera>(camera);
  ServiceLocator::Register<ILogger>(logger);
  // The owners here are held by concrete type and the lookup is by interface, so the raw addresses
  // are compared after the usual conversion to the base.
  EXPECT_EQ(ServiceLocator::GetService<IAudioService>().get(), audio.get());
  EXPECT_EQ(ServiceLocator::GetService<IGameplayCamera>().get(), camera.get());
  EXPECT_EQ(ServiceLocator::GetService<ILogger>().get(), logger.get());
}

} // namespace framework
