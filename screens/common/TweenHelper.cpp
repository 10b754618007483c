/*
 * Runs number count-ups on a text and hands out tween ids. A count-up is two integer tweens in one
 * sequence, which share a heap-held state so that it outlives the call. Ids come from one random
 * draw; the awaitable path also checks each draw against a list that lasts for the whole run and
 * records the ones it gives.
 */
#include "screens/common/TweenHelper.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/async/Awaitables.h"
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "framework/utils/StringNumber.h"

namespace screens {
namespace {

constexpr float kFirstStageSeconds = 0.2f;

// Shared by both stages' setters and the completion.
struct CountUp {
  int origin = 0;
  int current = 0;
  engine::Ref<engine::ui::Text> objText;
  int end = 0;

  // The value is kept even when the text is gone, because the second stage reads it back.
  void Write(int value) {
    current = value;
    if (auto* text = objText.Get()) text->SetText(framework::StringNumber::IntToText(value));
  }
};

int UtcSeconds() {
  const auto now = engine::Clock::UtcNow();
  const auto sinceMinute = now.time_since_epoch() % std::chrono::minutes(1);
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(sinceMinute).count());
}

} // namespace

std::vector<int>& TweenHelper::listId() {
  static std::vector<int> ids;
  return ids;
}

// The seconds give 0 to 59 and the random part -100 to 99, its upper end being exclusive. Sums
// thus run from -100 to 99 + 59 = 158, which kIdLow and kIdHigh must match.
int TweenHelper::DrawId() { return UtcSeconds() + engine::Random::Range(-100, 100); }

int TweenHelper::TweenCoinTo(engine::ui::Text* objText, int current, int end, float duration) {
  auto count = std::make_shared<CountUp>();
  count->origin = current;
  count->current = current;
  count->objText = engine::Ref<engine::ui::Text>(objText);
  count->end = end;

  // The tenth is of the end value, in single precision, cut toward zero.
  const float tenth = static_cast<float>(end) * 0.1f;
  // For an end of 1234 the tenth is 123.4, cut to 123, so the first stage stops at 1111. For an
  // end of 9 the cut gives 0 and the first stage already reaches 9.
  const int firstStageEnd = end - static_cast<int>(std::trunc(tenth));
  // A duration under 0.2 s leaves this at zero; the first stage still takes its full 0.2 s.
  const float secondStageSeconds = std::max(0.0f, duration - kFirstStageSeconds);

  engine::Tween first = engine::To<int>([count] { return count->origin; }, [count](int value) { count->Write(value); },
                                        firstStageEnd, kFirstStageSeconds);
  first.SetId(DrawId());
  // Reads `current`, which the first stage keeps writing, so this stage goes on from where that
  // one stopped.
  engine::Tween second = engine::To<int>([count] { return count->current; },
                                         [count](int value) { count->Write(value); }, end, secondStageSeconds);
  second.SetId(DrawId());

  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(first).Append(second);
  const int id = DrawId();
  sequence.SetId(id).OnComplete([count] { count->Write(count->end); });
  // The count stops with its text.
  if (objText) sequence.SetTarget(engine::TweenTarget(objText));
  return id;
}

engine::Task<engine::Tween> TweenHelper::RandomId(engine::Tween tween) {
  // Held on the heap because the wait's condition writes it and the code after the wait reads it.
  auto candidate = std::make_shared<int>(0);
  auto wait = engine::WaitUntil([candidate] {
    // Every candidate taken: no draw could ever succeed, so the list starts over.
    if (listId().size() >= static_cast<std::size_t>(kIdHigh - kIdLow + 1)) ClearIds();
    *candidate = DrawId();
    const auto& ids = listId();
    return std::find(ids.begin(), ids.end(), *candidate) == ids.end();
  });
  co_await wait;
  tween.SetId(*candidate);
  listId().push_back(*candidate);
  co_return tween;
}

void TweenHelper::ClearIds() { listId().clear(); }

} // namespace screens
