/*
 * Plays animations on numbered tracks, with queues and crossfades. SetAnimation replaces a track's
 * entry at once and AddAnimation queues one behind it; Update moves the times and hands over to
 * queued entries, and Apply then writes the pose, so Update goes before Apply in a frame. An entry
 * links forward to the next in its queue and back to the one it fades from. Happenings are
 * collected in pending_ and told to listeners by Drain once the tracks have been changed, so a
 * listener may call back into the state.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

const std::string& SkeletonEvent::Name() const {
  // Static, so the returned reference stays valid when there is no event data.
  static const std::string none;
  return data ? data->name : none;
}

TrackEntry::TrackEntry(Key, int track, std::shared_ptr<const Animation> animation, bool loop)
    : track_(track), animation_(std::move(animation)), loop_(loop) {}

// A loop wraps and a single play holds its end: with duration 2, track time 5 gives 1 when looped
// and 2 otherwise. A loop of no length skips fmod, which cannot divide by zero, and gives 0.
float TrackEntry::AnimationTime() const {
  const float duration = animation_->Duration();
  if (loop_ && duration > 0) return std::fmod(std::max(trackTime_, 0.0f), duration);
  return std::clamp(trackTime_, 0.0f, duration);
}

bool TrackEntry::IsComplete() const { return trackTime_ >= animation_->Duration(); }

// The track time at which the present pass ends. With duration 2, a loop at 5 gives 6 and one at
// exactly 4 also gives 6; a single play at 1 gives 2, and once over it gives its own track time.
float TrackEntry::TrackComplete() const {
  const float duration = animation_->Duration();
  if (duration > 0) {
    if (loop_) return duration * (1 + std::floor(std::max(trackTime_, 0.0f) / duration));
    if (trackTime_ < duration) return duration;
  }
  return trackTime_;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Drain holds its own reference to this flag and can read it after the state is gone.
AnimationState::~AnimationState() { *alive_ = false; }

bool AnimationState::CheckTrack(int track) const {
  if (track >= 0 && track < MaxTracks) return true;
  Log::Error("Animation track " + std::to_string(track) + " is out of range (0 to " + std::to_string(MaxTracks - 1) +
             ")");
  return false;
}

// Compares addresses, not names, so an equally named animation from other skeleton data is refused
// with null.
std::shared_ptr<const Animation> AnimationState::Share(const Animation& animation) const {
  if (&animation == Animation::Empty().get()) return Animation::Empty();
  if (data_) {
    for (const auto& own : data_->Animations()) {
      // Shares the data's lifetime, so an entry kept by a caller can still name it.
      if (own.get() == &animation) return std::shared_ptr<const Animation>(data_, own.get());
    }
  }
  Log::Error("Animation " + animation.Name() + " does not belong to this skeleton's data");
  return nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
  auto shared = Share(animation);
  if (!shared) return nullptr;
  auto entry = std::make_shared<TrackEntry>(TrackEntry::Key{}, track, std::move(shared), loop);
  // The default mix is copied here, so changing it later does not affect entries already made.
  entry->mixDuration_ = defaultMix_;
  return entry;
}

// Only queues the happening; no listener runs until Drain, when the track links are consistent
// again.
void AnimationState::Note(Happening kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent event) {
  pending_.push_back({kind, entry, std::move(event)});
}

void AnimationState::End(const std::shared_ptr<TrackEntry>& entry) {
  // Makes sure an entry reports its end only once.
  if (entry->ended_) return;
  entry->ended_ = true;
  Note(Happening::End, entry);
}

// Unlinks the queue entry by entry. Queued entries report End although they never reported Start.
void AnimationState::EndQueue(TrackEntry& from) {
  std::shared_ptr<TrackEntry> next = std::exchange(from.next_, nullptr);
  while (next) {
    End(next);
    next = std::exchange(next->next_, nullptr);
  }
}

void AnimationState::SetCurrent(int track, const std::shared_ptr<TrackEntry>& entry) {
  if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
  std::shared_ptr<TrackEntry> current = tracks_[static_cast<std::size_t>(track)];
  if (current) {
    EndQueue(*current);
    // An entry never shown has no pose to fade from: fade from what it was fading from.
    std::shared_ptr<TrackEntry> from = current->applied_ ? current : current->mixingFrom_;
    // Cuts the older fade, so a fade has at most one source and chains of past entries are not
    // kept alive.
    if (from) from->mixingFrom_.reset();
    if (current != from) current->mixingFrom_.reset();
    entry->mixingFrom_ = from;
    entry->mixTime_ = 0;
    // Listeners hear of the ended queue first, then Interrupt and End of the old entry, then Start
    // of the new one.
    Note(Happening::Interrupt, current);
    End(current);
  }
  tracks_[static_cast<std::size_t>(track)] = entry;
  Note(Happening::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
  if (!CheckTrack(track)) return nullptr;
  const Animation* animation = data_ ? data_->FindAnimation(animationName) : nullptr;
  if (!animation) {
    Log::Error("Animation not found: " + std::string(animationName));
    return nullptr;
  }
  return SetAnimation(track, *animation, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
  if (!CheckTrack(track)) return nullptr;
  auto entry = NewEntry(track, animation, loop);
  if (!entry) return nullptr;
  SetCurrent(track, entry);
  // Start is normally delivered before the caller receives the entry, so a listener added to the
  // returned entry misses it. Inside a listener this Drain returns at once and the outer one
  // delivers it later.
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                         float delay) {
  if (!CheckTrack(track)) return nullptr;
  const Animation* animation = data_ ? data_->FindAnimation(animationName) : nullptr;
  if (!animation) {
    Log::Error("Animation not found: " + std::string(animationName));
    return nullptr;
  }
  return AddAnimation(track, *animation, loop, delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const Animation& animation, bool loop,
                                                         float delay) {
  if (!CheckTrack(track)) return nullptr;
  auto entry = NewEntry(track, animation, loop);
  if (!entry) return nullptr;
  std::shared_ptr<TrackEntry> last = GetCurrent(track);
  if (!last) {
    SetCurrent(track, entry);
    // On an empty track the entry is current at once, and the delay is a wait that Update counts
    // down while Apply skips the entry. It is set before Drain so that listeners see it.
    entry->delay_ = std::max(delay, 0.0f);
    Drain();
    return entry;
  }
  while (last->next_)
    last = last->next_;
  last->next_ = entry;
  // The delay of a queued entry is a track time of the entry before it. Zero or less counts from
  // the end of that entry's pass, less the mix: a pass ending at 2 with a mix of 0.25 gives 1.75,
  // so the fade finishes as the pass does.
  entry->delay_ = delay > 0 ? delay : std::max(delay + last->TrackComplete() - entry->mixDuration_, 0.0f);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  // The empty animation keys nothing, so Apply fades whatever the old entry keyed back towards the
  // base over the mix duration.
  auto entry = SetAnimation(track, *Animation::Empty(), false);
  if (entry) entry->mixDuration_ = std::max(mixDuration, 0.0f);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  auto entry = AddAnimation(track, *Animation::Empty(), false, delay);
  if (!entry) return nullptr;
  mixDuration = std::max(mixDuration, 0.0f);
  // Measured to the end of the fade-out rather than to the end of the default mix.
  if (delay <= 0 && entry.get() != GetCurrent(track).get()) {
    // Takes back the default mix and subtracts the given one: 1.75 with a default of 0.25 and a
    // fade of 0.5 becomes 1.5.
    entry->delay_ = std::max(entry->delay_ + entry->mixDuration_ - mixDuration, 0.0f);
  }
  entry->mixDuration_ = mixDuration;
  return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
  // The size is read on every pass because listeners run inside the loop and may add tracks.
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    if (tracks_[i]) SetEmptyAnimation(static_cast<int>(i), mixDuration);
  }
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  // The track is emptied before listeners run, so they find no current entry. Clearing reports End
  // but no Interrupt.
  std::shared_ptr<TrackEntry> current = std::exchange(tracks_[static_cast<std::size_t>(track)], nullptr);
  if (!current) return;
  EndQueue(*current);
  current->mixingFrom_.reset();
  End(current);
  Drain();
}

void AnimationState::ClearTracks() {
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> current = std::exchange(tracks_[i], nullptr);
    if (!current) continue;
    EndQueue(*current);
    current->mixingFrom_.reset();
    End(current);
  }
  // Left until the whole loop is done, so listeners do not meet half-cleared tracks.
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

// Covers times after `from` up to and including `to`, so steps that meet at 0.5 fire an event at
// 0.5 once, in the first step. fromIncluded adds the start itself, for a first step or a new loop.
void AnimationState::NoteEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool fromIncluded) {
  for (const EventKey& key : entry->animation_->Events()) {
    if (key.time > to) break;
    if (key.time < from || (key.time == from && !fromIncluded)) continue;
    SkeletonEvent event;
    // An event index outside the data leaves event.data null; the event is still reported, with an
    // empty name.
    if (data_ && key.event >= 0 && static_cast<std::size_t>(key.event) < data_->Events().size()) {
      event.data = &data_->Events()[static_cast<std::size_t>(key.event)];
    }
    event.time = key.time;
    event.intValue = key.intValue;
    event.floatValue = key.floatValue;
    event.stringValue = key.stringValue;
    Note(Happening::Event, entry, std::move(event));
  }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, float delta) {
  TrackEntry& e = *entry;
  // On its first advance an entry also fires events lying exactly at its start, even when the step
  // is zero.
  const bool fresh = !e.advanced_;
  e.advanced_ = true;
  const float t0 = e.trackTime_;
  if (delta < 0) {
    // Played backwards: the time runs back, and nothing is fired.
    e.trackTime_ = std::max(t0 + delta, 0.0f);
    return;
  }
  if (delta == 0 && !fresh) return;
  const float t1 = t0 + delta;
  e.trackTime_ = t1;
  const float duration = e.animation_->Duration();
  if (e.loop_) {
    // A loop of no length has no passes to count, so it completes on every step that gets this
    // far.
    if (duration <= 0) {
      NoteEvents(entry, 0, 0, true);
      Note(Happening::Complete, entry);
      return;
    }
    const double loops0 = std::floor(static_cast<double>(t0) / duration);
    const double loops1 = std::floor(static_cast<double>(t1) / duration);
    const float a0 = std::fmod(t0, duration);
    const float a1 = std::fmod(t1, duration);
    // With duration 2, a step from 1.5 to 2.5 fires events after 1.5 up to 2, then Complete, then
    // those from 0 to 0.5.
    if (loops1 > loops0) {
      // Loops skipped over inside one long step are not replayed: one completion.
      NoteEvents(entry, a0, duration, fresh);
      Note(Happening::Complete, entry);
      NoteEvents(entry, 0, a1, true);
    } else {
      NoteEvents(entry, a0, a1, fresh);
    }
    return;
  }
  // Once a single play is over, further steps fire nothing; a first step still goes on, so an
  // animation of no length completes too.
  if (!fresh && t0 >= duration) return;
  NoteEvents(entry, t0, std::min(t1, duration), fresh);
  if (t1 >= duration) Note(Happening::Complete, entry);
}

void AnimationState::Update(float delta) {
  delta *= timeScale_;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> entry = tracks_[i];
    if (!entry) continue;
    // The fade runs on the state's time, not on the entry's own time scale.
    if (entry->mixingFrom_) entry->mixTime_ += delta;
    float step = delta * entry->timeScale_;
    if (entry->delay_ > 0) {
      entry->delay_ -= delta;
      if (entry->delay_ > 0) continue;
      // The overshoot past the delay is already playing time: a delay of 0.2 and a delta of 0.5
      // leave -0.3, so 0.3 seconds are played, scaled by the entry.
      step = -entry->delay_ * entry->timeScale_;
      entry->delay_ = 0;
    }
    while (true) {
      std::shared_ptr<TrackEntry> next = entry->next_;
      if (next) {
        const float remaining = next->delay_ - entry->trackTime_;
        if (step >= remaining) {
          // Negative when the entry has already passed the handover time; it is then not moved
          // back. With a delay of 1, track time 0.8 and step 0.5, 0.2 is used and 0.3 carries over
          // at time scale 1.
          const float used = std::max(remaining, 0.0f);
          Advance(entry, used);
          // What is left of the step, in seconds, carries over to the next entry.
          const float left = entry->timeScale_ != 0 ? (step - used) / entry->timeScale_ : 0.0f;
          // The delay has served as the handover time; left in place, it would be taken for a
          // wait.
          next->delay_ = 0;
          // The rest of the queue goes on after the new entry.
          entry->next_.reset();
          // SetCurrent ends whatever still hangs behind the old entry, so the link had to be cut
          // first or the next entry would be ended as well.
          SetCurrent(static_cast<int>(i), next);
          // SetCurrent set the mix time to 0; the fade gets the leftover time too.
          next->mixTime_ = left;
          // Goes round again, so one long step can run through several queued entries.
          entry = next;
          step = left * entry->timeScale_;
          continue;
        }
      }
      Advance(entry, step);
      break;
    }
  }
  Drain();
}

bool AnimationState::Apply(Skeleton& skeleton) {
  bool applied = false;
  for (const std::shared_ptr<TrackEntry>& entry : tracks_) {
    if (!entry || entry->delay_ > 0) continue;
    // The first track applied starts from the setup pose; higher tracks are layered on what the
    // lower ones left.
    const MixBlend base = applied ? MixBlend::Current : MixBlend::Setup;
    const Animation& animation = *entry->animation_;
    const std::shared_ptr<TrackEntry> from = entry->mixingFrom_;
    float mix = 1;
    if (from) {
      mix = entry->mixDuration_ > 0 ? std::min(1.0f, entry->mixTime_ / entry->mixDuration_) : 1.0f;
      // What both animations key is crossfaded below; what only the old one keys fades
      // back towards the base.
      const float time = from->AnimationTime();
      for (const auto& timeline : from->animation_->Timelines()) {
        const bool shared = animation.HasProperty(timeline->PropertyId());
        // A shared property is written at the old entry's full weight, and the new one then moves
        // it by the mix: from 10 to 30 degrees at mix 0.25 gives 15. Lowering both weights would
        // let the setup pose show through mid-fade.
        const float alpha = shared ? from->alpha_ : from->alpha_ * (1 - mix);
        timeline->Apply(skeleton, time, alpha, base);
      }
    }
    const float time = entry->AnimationTime();
    for (const auto& timeline : animation.Timelines()) {
      const bool shared = from && from->animation_->HasProperty(timeline->PropertyId());
      timeline->Apply(skeleton, time, entry->alpha_ * mix, shared ? MixBlend::Current : base);
    }
    // Tells SetCurrent that this entry has a pose to fade from.
    entry->applied_ = true;
    // The fade is over, so the old entry is released and no longer applied.
    if (from && mix >= 1) entry->mixingFrom_.reset();
    applied = true;
  }
  return applied;
}

void AnimationState::Drain() {
  // A listener that changes tracks only adds to pending_; the outer loop delivers it, which keeps
  // the order and avoids nesting.
  if (draining_) return;
  draining_ = true;
  const std::shared_ptr<bool> alive = alive_;
  while (!pending_.empty()) {
    // Moved out first, because listeners may add to the queue; the copy also keeps the entry alive
    // during the calls.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    TrackEntry& entry = *p.entry;
    try {
      switch (p.kind) {
      case Happening::Start:
        // The entry's own listeners come before the state's, which are skipped if the state was
        // destroyed meanwhile.
        entry.OnStart.Invoke(entry);
        if (*alive) OnStart.Invoke(entry);
        break;
      case Happening::Interrupt:
        entry.OnInterrupt.Invoke(entry);
        if (*alive) OnInterrupt.Invoke(entry);
        break;
      case Happening::End:
        entry.OnEnd.Invoke(entry);
        if (*alive) OnEnd.Invoke(entry);
        break;
      case Happening::Complete:
        entry.OnComplete.Invoke(entry);
        if (*alive) OnComplete.Invoke(entry);
        break;
      case Happening::Event:
        entry.OnEvent.Invoke(entry, p.event);
        if (*alive) OnEvent.Invoke(entry, p.event);
        break;
      }
    } catch (const std::exception& e) {
      Log::Error(std::string("A skeleton animation listener failed: ") + e.what());
    } catch (...) {
      Log::Error("A skeleton animation listener failed");
    }
    // A listener may have destroyed the state that calls it.
    if (!*alive) return;
  }
  // Reached only while the state still exists, so writing the member here is valid.
  draining_ = false;
}

} // namespace engine::skeleton
