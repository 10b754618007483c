/*
 * Loads timed touch events from JSON and replays them by frame number. Each event is checked on
 * its own, the source's constructor sorts them by frame, and the sorted sequence is then checked
 * finger by finger. The first problem logs an error and yields null, so a partly read script never
 * comes out. During play a single index moves forward through the sorted list.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using nlohmann::json;

// Accepts integers only, so 10 passes and 10.0 doesn't. When the result is false, out may still
// have been overwritten. hi must not be negative, because it is also compared as unsigned.
[[nodiscard]] bool ReadWhole(const json& value, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  // is_number_integer is true for unsigned values as well, so this test comes first; a value above
  // hi is refused before the cast could turn it negative.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(v);
  } else if (value.is_number_integer()) {
    out = value.get<std::int64_t>();
  } else {
    return false;
  }
  return out >= lo && out <= hi;
}

// A double past a float's range does not convert to one: the conversion is undefined.
[[nodiscard]] bool ReadFloat(const json& value, float& out) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

// Worded for the middle of an error text, as in "finger 0 goes down while already down".
const char* PhaseName(FingerPhase phase) {
  switch (phase) {
  case FingerPhase::Down: return "goes down";
  case FingerPhase::Move: return "moves";
  case FingerPhase::Up: return "goes up";
  }
  return "";
}

// False with `problem` set when the event is not well formed.
[[nodiscard]] bool ParseEvent(const json& item, ScriptedFingerEvent& out, std::string& problem) {
  if (!item.is_object()) {
    problem = "is not an object";
    return false;
  }
  auto field = [&item](const char* key) -> const json* {
    auto it = item.find(key);
    return it == item.end() ? nullptr : &*it;
  };
  const json* frame = field("frame");
  if (!frame || !ReadWhole(*frame, 1, std::numeric_limits<std::int64_t>::max(), out.frame)) {
    problem = "needs \"frame\", a whole number from 1 up";
    return false;
  }
  const json* finger = field("finger");
  std::int64_t index = 0;
  if (!finger || !ReadWhole(*finger, 0, std::numeric_limits<int>::max(), index)) {
    problem = "needs \"finger\", a whole number from 0 up";
    return false;
  }
  out.event.finger = static_cast<int>(index);
  const json* phase = field("phase");
  static const std::map<std::string, FingerPhase> phases{
      {"down", FingerPhase::Down}, {"move", FingerPhase::Move}, {"up", FingerPhase::Up}};
  // A missing phase, one that isn't a string and an unknown word all end up at end(), so one check
  // covers them. Matching is case-sensitive.
  auto found = phase && phase->is_string() ? phases.find(phase->get<std::string>()) : phases.end();
  if (found == phases.end()) {
    problem = "needs \"phase\", one of \"down\", \"move\" or \"up\"";
    return false;
  }
  out.event.phase = found->second;
  const json* x = field("x");
  const json* y = field("y");
  float screenX = 0, screenY = 0;
  if (!x || !y || !ReadFloat(*x, screenX) || !ReadFloat(*y, screenY)) {
    problem = "needs numbers \"x\" and \"y\" within a float's range";
    return false;
  }
  out.event.screen = {screenX, screenY};
  return true;
}

} // namespace

ScriptedInputSource::ScriptedInputSource(std::vector<ScriptedFingerEvent> events) : events_(std::move(events)) {
  // The sort has to be stable: a down and an up of one finger in the same frame must keep their
  // order.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptedFingerEvent& a, const ScriptedFingerEvent& b) { return a.frame < b.frame; });
}

void ScriptedInputSource::OffsetFrames(std::int64_t offset) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (ScriptedFingerEvent& e : events_) {
    // Compares before adding, since signed overflow is undefined. With offset 5, a frame of kMax -
    // 2 is above kMax - 5 and becomes kMax. Clamping never reverses two frames, so the list stays
    // sorted.
    if (offset > 0 && e.frame > kMax - offset) {
      e.frame = kMax;
    } else if (offset < 0 && e.frame < kMin - offset) {
      e.frame = kMin;
    } else {
      e.frame += offset;
    }
  }
}

void ScriptedInputSource::Poll(std::vector<FingerEvent>& out) {
  const std::int64_t frame = Time::FrameCount();
  // At frame 12, events for frames 10, 12 and 15 give the first two; next_ then waits at the third
  // until its frame comes.
  while (next_ < events_.size() && events_[next_].frame <= frame)
    out.push_back(events_[next_++].event);
}

std::unique_ptr<ScriptedInputSource> ParseInputScript(const std::string& text, const std::string& name) {
  auto fail = [&name](const std::string& problem) {
    Log::Error("Input script " + name + ": " + problem);
    return std::unique_ptr<ScriptedInputSource>();
  };
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    // Besides syntax errors, a number past a double's range ("1e999") is refused here.
    return fail(std::string("not valid JSON (") + e.what() + ")");
  }
  if (!root.is_object()) return fail("the top level must be an object");
  auto events = root.find("events");
  if (events == root.end() || !events->is_array()) return fail("needs an \"events\" array");

  std::vector<ScriptedFingerEvent> parsed;
  parsed.reserve(events->size());
  for (std::size_t i = 0; i < events->size(); ++i) {
    ScriptedFingerEvent e;
    std::string problem;
    if (!ParseEvent((*events)[i], e, problem)) return fail("event " + std::to_string(i) + " " + problem);
    parsed.push_back(e);
  }

  auto source = std::make_unique<ScriptedInputSource>(std::move(parsed));
  // Each finger must go down, move and up in turn; anything else is a recording mistake that
  // would otherwise be dropped silently at play time.
  std::map<int, bool> isDown;
  // Walks the source's sorted events rather than the parsed file order, because that is the order
  // they are played in.
  for (const ScriptedFingerEvent& e : source->Events()) {
    bool& down = isDown[e.event.finger];
    // A finger not seen before counts as not down, so its first event has to be a down. Downs at
    // frames 10 and 20 with no up between them fail at frame 20; a finger still down at the end is
    // accepted.
    const bool ok = e.event.phase == FingerPhase::Down ? !down : down;
    if (!ok) {
      return fail("at frame " + std::to_string(e.frame) + " finger " + std::to_string(e.event.finger) + " " +
                  PhaseName(e.event.phase) + (down ? " while already down" : " while not down"));
    }
    down = e.event.phase != FingerPhase::Up;
  }
  return source;
}

std::unique_ptr<IInputSource> LoadInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("Input script " + path + ": cannot be opened");
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseInputScript(text.str(), path);
}

} // namespace engine
