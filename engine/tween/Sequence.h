#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks that plays as one tween: it has its own delay,
// loops, ease (linear unless set), ids, target and callbacks.
//
// - A tween added to a sequence leaves the manager: the sequence alone moves it, from
//   the start of its slot (its delay counts inside the slot; endless loops play once).
//   Kill still stops it; other controls of a nested tween do nothing.
// - Within one update the tweens are moved in timeline order, so a tween that starts
//   where another ends reads its start value after the other's last step. A callback
//   runs when the timeline passes its time going forward.
// - Restart and Incremental loops rewind every tween to its start value and play
//   again; Yoyo loops play the timeline backwards (callbacks do not run backwards).
// - A sequence with no target of its own takes the first target among its tweens, so
//   killing that target, or destroying it, stops the whole sequence.
// - A sequence can be filled only before it starts (before its first update).
class Sequence : public TweenHandle<Sequence> {
public:
  using TweenHandle<Sequence>::TweenHandle;

  // A new empty sequence; needs a running engine.
  static Sequence Create();
  operator Tween() const { return Tween(Core()); }

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start of the tween added last (0 when none was).
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float time, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float time, std::function<void()> callback);
};

} // namespace engine
