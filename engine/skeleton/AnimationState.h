#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

class Skeleton;

// An event as an animation fired it.
struct SkeletonEvent {
  const EventData* data = nullptr;
  float time = 0; // seconds into the animation
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  const std::string& Name() const;
};

// One animation played (or queued) on a track. Entries are shared: a caller may keep one
// after it has ended, when it only reads as ended and is never applied again.
//
// Listeners, called on the frame loop in the order things happen (the entry's own
// listeners before the state's):
//   OnStart      the entry became the track's current entry
//   OnInterrupt  another entry replaced it while it was current
//   OnEnd        it will not be applied any more: replaced, cleared, or dropped from the queue
//   OnComplete   its animation reached its end (each loop, for a looping entry)
//   OnEvent      its animation passed an event key
class TrackEntry {
public:
  const Animation& GetAnimation() const { return *animation_; }
  const std::string& AnimationName() const { return animation_->Name(); }
  int TrackIndex() const { return track_; }

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Multiplies the state's time scale for this entry.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  // Current entry: seconds before its track time starts to run. Queued entry: the track
  // time of the entry before it at which this one takes over.
  float Delay() const { return delay_; }
  void SetDelay(float delay) { delay_ = delay; }
  // Seconds it has played (its own time scale applied).
  float TrackTime() const { return trackTime_; }
  void SetTrackTime(float time) { trackTime_ = time; }
  // Where in its animation it stands: wrapped for a looping entry, held at the end
  // otherwise.
  float AnimationTime() const;
  // Seconds over which it fades in over the entry it replaced; 0 switches at once.
  float MixDuration() const { return mixDuration_; }
  void SetMixDuration(float seconds) { mixDuration_ = seconds; }
  float MixTime() const { return mixTime_; }
  // Weight of its pose, 0..1.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }

  // The track time has reached the animation's duration (for a looping entry, once its
  // first loop is done).
  bool IsComplete() const;
  bool IsEnded() const { return ended_; }
  // The entry queued after this one, and the one it is fading in over.
  const std::shared_ptr<TrackEntry>& Next() const { return next_; }
  const std::shared_ptr<TrackEntry>& MixingFrom() const { return mixingFrom_; }

  Event<TrackEntry&> OnStart;
  Event<TrackEntry&> OnInterrupt;
  Event<TrackEntry&> OnEnd;
  Event<TrackEntry&> OnComplete;
  Event<TrackEntry&, const SkeletonEvent&> OnEvent;

  struct Key {
  private:
    friend class AnimationState;
    Key() = default;
  };
  TrackEntry(Key, int track, std::shared_ptr<const Animation> animation, bool loop);

private:
  friend class AnimationState;
  // The track time at which a queued entry placed after this one with no delay of its
  // own would take over: the end of the current loop, or of the animation.
  float TrackComplete() const;

  int track_;
  std::shared_ptr<const Animation> animation_;
  bool loop_;
  float timeScale_ = 1;
  float delay_ = 0;
  float trackTime_ = 0;
  float mixDuration_ = 0;
  float mixTime_ = 0;
  float alpha_ = 1;
  bool advanced_ = false; // its track time has been run at least once
  bool applied_ = false;  // it has posed a skeleton at least once
  bool ended_ = false;
  std::shared_ptr<TrackEntry> next_;
  std::shared_ptr<TrackEntry> mixingFrom_;
};

// Plays animations of one skeleton data on numbered tracks. Each track has a current
// entry and a queue; higher tracks are applied over lower ones. Update runs the clocks
// and delivers what happened to the listeners; Apply poses a skeleton and calls nothing.
// The lowest track that plays poses what it keys from the setup pose, so what an
// animation keys never drifts; a replaced animation's own properties go back to their
// setup values (fading over the new entry's mix duration).
//
// Listeners may change the state (set, add, clear) from inside a call: what that causes
// is delivered after the listener returns, in order. A listener that throws is logged and
// what is still waiting to be delivered is delivered.
class AnimationState {
public:
  static constexpr int MaxTracks = 1000;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  // Mix duration given to every new entry (0, switching at once, unless set).
  float DefaultMix() const { return defaultMix_; }
  void SetDefaultMix(float seconds) { defaultMix_ = seconds; }

  // Replaces whatever plays on the track (and its queue). An animation name the data does
  // not hold logs the error "Animation not found: " + name and changes nothing; a track
  // outside 0..MaxTracks-1 logs an error. Both answer null.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
  std::shared_ptr<TrackEntry> SetAnimation(int track, const Animation& animation, bool loop);
  // Queues after the track's last entry. A delay above 0 counts from the start of the
  // entry before; 0 or less starts it when the entry before completes (its current loop
  // for a looping one), less its mix duration, plus the delay. On an empty track it
  // becomes current at once and its delay holds it back.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop, float delay);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const Animation& animation, bool loop, float delay);
  // An entry with no keys that fades the track out over `mixDuration`.
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
  std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
  void SetEmptyAnimations(float mixDuration);
  // Ends the track's entries at once; the pose stays as it was.
  void ClearTrack(int track);
  void ClearTracks();

  // Null when nothing plays there.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  // One past the highest track that was ever used.
  int TrackCount() const { return static_cast<int>(tracks_.size()); }

  void Update(float delta);
  // False when no track has anything to apply.
  bool Apply(Skeleton& skeleton);

  Event<TrackEntry&> OnStart;
  Event<TrackEntry&> OnInterrupt;
  Event<TrackEntry&> OnEnd;
  Event<TrackEntry&> OnComplete;
  Event<TrackEntry&, const SkeletonEvent&> OnEvent;

private:
  enum class Happening { Start, Interrupt, End, Complete, Event };
  struct Pending {
    Happening kind;
    std::shared_ptr<TrackEntry> entry;
    SkeletonEvent event;
  };

  bool CheckTrack(int track) const;
  std::shared_ptr<TrackEntry> NewEntry(int track, const Animation& animation, bool loop);
  std::shared_ptr<const Animation> Share(const Animation& animation) const;
  // Makes `entry` the track's current entry, ending what played there.
  void SetCurrent(int track, const std::shared_ptr<TrackEntry>& entry);
  void EndQueue(TrackEntry& from);
  void End(const std::shared_ptr<TrackEntry>& entry);
  // Runs `entry`'s track time forwards by `delta`, noting its events and completions.
  void Advance(const std::shared_ptr<TrackEntry>& entry, float delta);
  void NoteEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool fromIncluded);
  void Note(Happening kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent event = {});
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::deque<Pending> pending_;
  bool draining_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  float timeScale_ = 1;
  float defaultMix_ = 0;
};

} // namespace engine::skeleton
