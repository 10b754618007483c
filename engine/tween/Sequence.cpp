/*
 * Plays a sorted list of child tweens and callbacks as if it were one tween. The handle methods
 * fill the list through Editable, which refuses once play has begun, and Adopt, which resets a
 * tween and gives it a parent. During play, Apply turns eased loop progress into a timeline
 * position, and MoveTimeline sends the children there and runs the callbacks it passes. The
 * position and loop of the last step decide which callbacks fire and in which direction the list
 * is walked.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace detail {

class SequenceCore final : public TweenCore {
public:
  struct Item {
    double start;
    std::shared_ptr<TweenCore> child; // or
    std::function<void()> callback;
  };

  // Kept sorted by start; equal starts keep the order they were added in.
  std::vector<Item> items;
  // The end given by intervals and callbacks alone.
  double timelineEnd = 0;
  // Where Join places its tween. Adopt sets it; intervals at the end and callbacks leave it alone.
  double lastInsertStart = 0;

  bool VisitsLoopEnds() const override { return true; }

  // Searches nested sequences as well, so Adopt can refuse a child that would close a ring of
  // parents.
  bool Contains(const TweenCore* other) const override {
    for (const auto& item : items) {
      if (item.child && (item.child.get() == other || item.child->Contains(other))) return true;
    }
    return false;
  }

  void Add(Item item) {
    // upper_bound finds the first later start, so a new item lands after its equals: adding 1 to
    // starts 0, 1, 2 puts it just before 2.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    items.insert(at, std::move(item));
    Measure();
  }

  void Shift(double seconds) {
    for (auto& item : items)
      item.start += seconds;
    timelineEnd += seconds;
    lastInsertStart += seconds;
    Measure();
  }

  void Measure() {
    // With timelineEnd 1 and a child at 2 that lasts 0.5, the duration becomes 2.5. A callback
    // counts as zero length.
    double end = timelineEnd;
    for (const auto& item : items) {
      end = std::fmax(end, item.start + (item.child ? item.child->FullLength() : 0.0));
    }
    duration = static_cast<float>(end);
  }

  void Rewind() override {
    TweenCore::Rewind();
    RewindChildren();
    // -1 lies below every item's start, so a callback at 0 can fire again.
    lastPos_ = -1;
    lastLoop_ = 0;
  }

protected:
  // Children may have changed their loops or delay since they were added.
  void Startup() override { Measure(); }

  void OnKilled() override {
    for (auto& item : items) {
      if (item.child) item.child->MarkKilled(true);
    }
  }

  void Apply(int loop, float r) override {
    const double pos = duration > 0 ? static_cast<double>(Eased(loop, r)) * duration : 0.0;
    // Yoyo keeps lastPos_ across loops, so its falling positions take the backward branch of
    // MoveTimeline.
    if (loop != lastLoop_) {
      // A new Restart loop plays from the top again, callbacks at 0 included.
      if (loop > lastLoop_ && loopType != LoopType::Yoyo) {
        RewindChildren();
        lastPos_ = -1;
      }
      lastLoop_ = loop;
    }
    MoveTimeline(pos);
  }

private:
  void RewindChildren() {
    // Goes last to first: if one child moved x from 0 to 1 and the next from 1 to 2, the first
    // writes last and x ends at 0.
    for (std::size_t i = items.size(); i-- > 0;) {
      auto& child = items[i].child;
      if (child && child->started && !child->killed) child->Goto(-1.0);
    }
  }

  void MoveChild(TweenCore& child, double local) {
    if (child.killed) return;
    if (child.TargetDead()) {
      child.MarkKilled(true);
      return;
    }
    // A child at 2 that lasts 1 has local time 3 at position 5, which is cut to 1, its end.
    child.Goto(local < 0 ? -1.0 : std::fmin(local, child.FullLength()));
  }

  void MoveTimeline(double pos) {
    // The list cannot change once the sequence has started, so indexes stay valid.
    if (pos >= lastPos_) {
      for (std::size_t i = 0; i < items.size() && !killed; ++i) {
        Item& item = items[i];
        if (!item.child) {
          // The range leaves out the last position and includes the new one, so a callback at 1
          // runs on the step from 0.9 to 1 and not again on the next.
          if (lastPos_ < item.start && item.start <= pos) Invoke(item.callback);
          continue;
        }
        double local = pos - item.start;
        // A child that has not started is left alone until its slot, or it would read its start
        // value too early.
        if (local < 0 && !item.child->started) continue;
        MoveChild(*item.child, local);
      }
    } else {
      for (std::size_t i = items.size(); i-- > 0 && !killed;) {
        Item& item = items[i];
        if (!item.child || !item.child->started) continue;
        MoveChild(*item.child, pos - item.start);
      }
    }
    lastPos_ = pos;
  }

  double lastPos_ = -1; // -1: before the start of the current loop
  int lastLoop_ = 0;
};

namespace {
// Gives null for a dead, started or non-sequence core, and the callers then change nothing.
// Testing elapsed closes the list during the delay too.
std::shared_ptr<SequenceCore> Editable(const std::shared_ptr<TweenCore>& core) {
  if (!core || core->killed) return nullptr;
  if (core->started || core->elapsed > 0) {
    Log::Error("A sequence cannot change once it has started");
    return nullptr;
  }
  return std::dynamic_pointer_cast<SequenceCore>(core);
}
} // namespace

} // namespace detail

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  std::weak_ptr<detail::TweenCore> weak = core;
  TweenManager::Current().Add(std::move(core), true);
  return Sequence(std::move(weak));
}

namespace {
// Takes `tween` out of the manager's hands into `seq` at `start`; false when it cannot.
bool Adopt(detail::SequenceCore& seq, const std::shared_ptr<detail::TweenCore>& child, double start) {
  if (!child || child->killed) {
    Log::Error("A sequence was given a tween that is gone");
    return false;
  }
  if (child->Nested()) {
    Log::Error("A tween can be in one sequence only");
    return false;
  }
  if (child.get() == &seq || child->Contains(&seq)) {
    Log::Error("A sequence cannot hold itself");
    return false;
  }
  // An endless child would give Measure no usable length.
  if (child->Endless()) {
    Log::Warning("A tween inside a sequence cannot loop for ever; it plays once");
    child->loops = 1;
  }
  // A tween that already ran as its own plays again from its slot.
  child->elapsed = 0;
  child->started = false;
  child->complete = false;
  child->completedLoops = 0;
  child->paused = false;
  child->parent = std::static_pointer_cast<detail::TweenCore>(seq.shared_from_this());
  // The first tween added counts here, not the earliest on the timeline, since later ones find the
  // target already set.
  if (!seq.targetExplicit && !seq.target.IsSet() && child->target.IsSet()) seq.target = child->target;
  seq.lastInsertStart = start;
  seq.Add({start, child, {}});
  return true;
}
} // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (auto seq = detail::Editable(Lock())) Adopt(*seq, tween.Core().lock(), seq->duration);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // After appending 1 second and then 2 seconds, a joined tween starts at 1, beside the second.
  if (auto seq = detail::Editable(Lock())) Adopt(*seq, tween.Core().lock(), seq->lastInsertStart);
  return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
  if (auto seq = detail::Editable(Lock())) Adopt(*seq, tween.Core().lock(), time > 0 ? time : 0.0);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto seq = detail::Editable(Lock())) {
    // Counts from the whole duration, children included: 2 seconds of tweens and an interval of
    // 0.5 end at 2.5.
    seq->timelineEnd = static_cast<double>(seq->duration) + (seconds > 0 ? seconds : 0.0f);
    seq->Measure();
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto seq = detail::Editable(Lock())) {
    if (seconds > 0) seq->Shift(seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto seq = detail::Editable(Lock())) seq->Add({seq->duration, nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
  if (auto seq = detail::Editable(Lock())) {
    double at = time > 0 ? time : 0.0;
    // A callback at 3 in a sequence of 2 seconds stretches it to 3, so the timeline reaches it.
    seq->timelineEnd = std::fmax(seq->timelineEnd, at);
    seq->Add({at, nullptr, std::move(callback)});
  }
  return *this;
}

} // namespace engine
