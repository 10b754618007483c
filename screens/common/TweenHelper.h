#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace screens {

// Shared number count-ups and ids for tweens that screens kill later by id.
class TweenHelper {
public:
  // Counts `objText` from `current` to `end`: a quick first stage of 0.2 s to within a
  // tenth of `end`, then the rest over `duration` - 0.2 s, ending on the text of `end`.
  // Answers the id of the sequence, for TweenManager::Kill.
  static int TweenCoinTo(engine::ui::Text* objText, int current, int end, float duration);

  // Gives `tween` an id that no earlier call of this run handed out, and completes with
  // the same tween. One candidate is drawn per frame, so the id is set a frame later at
  // the earliest; the tween plays meanwhile.
  static engine::Task<engine::Tween> RandomId(engine::Tween tween);

  static void ClearIds();
  // The ids handed out so far, in order.
  static const std::vector<int>& Ids() { return listId(); }

  // The candidate ids lie in [kIdLow, kIdHigh].
  static constexpr int kIdLow = -100;
  static constexpr int kIdHigh = 158;

private:
  static std::vector<int>& listId();
  static int DrawId();
};

} // namespace screens
