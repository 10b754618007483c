/*
 * Filters, shortens and delivers log lines. The static functions share one LogState, and each line
 * passes through Write, which checks the switch and the threshold before it does any other work,
 * then hands the text to the sink or to stderr. LogCapture builds on the same settings: it
 * installs a sink that stores lines for later searching, so it sees text already shortened.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace engine {
namespace {

struct LogState {
  bool enabled = true;
  LogLevel level = LogLevel::Info;
  Log::Sink sink;
};

LogState& State() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static LogState state;
  return state;
}

void WriteStderr(LogLevel level, std::string_view message) {
  auto name = Log::LevelName(level);
  // The explicit lengths are needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(message.size()),
               message.data());
}

} // namespace

void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& state = State();
  // Higher numbers are less severe: with the threshold at Warning (1), Error (0) passes and Info
  // (2) is dropped.
  if (!state.enabled || static_cast<int>(level) > static_cast<int>(state.level)) return;
  // Declared outside the branch because message may point into it until the sink returns.
  std::string shortened;
  std::string_view message = text;
  if (text.size() > kMaxLineBytes) {
    shortened = Shorten(text);
    message = shortened;
  }
  if (state.sink) {
    state.sink(level, message);
  } else {
    WriteStderr(level, message);
  }
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::Level() { return State().level; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
  case LogLevel::Error: return "error";
  case LogLevel::Warning: return "warning";
  case LogLevel::Info: return "info";
  }
  return "info";
}

std::string Log::Shorten(std::string_view message) {
  if (message.size() <= kMaxLineBytes) return std::string(message);
  // Room for the note: " [... " + up to 20 digits + " bytes cut]".
  constexpr std::size_t kNoteRoom = 40;
  // message[keep] is the first byte dropped. Keep starts at 1960; if a three-byte character fills
  // 1959 to 1961, it moves back to 1959 and the whole character goes.
  std::size_t keep = kMaxLineBytes - kNoteRoom;
  // Back off a continuation byte to the start of its character; a valid sequence has at
  // most three, so longer runs are not UTF-8 and are cut where they are.
  for (int step = 0; step < 3 && keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80; ++step)
    --keep;
  if ((static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80) keep = kMaxLineBytes - kNoteRoom;
  std::string line(message.substr(0, keep));
  line += " [... ";
  line += std::to_string(message.size() - keep);
  line += " bytes cut]";
  return line;
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  // The match is exact and case-sensitive; on failure out keeps its old value.
  for (auto level : {LogLevel::Error, LogLevel::Warning, LogLevel::Info}) {
    if (text == LevelName(level)) {
      out = level;
      return true;
    }
  }
  return false;
}

LogCapture::LogCapture(bool captureAll) : previousEnabled_(Log::Enabled()), previousLevel_(Log::Level()) {
  if (captureAll) {
    Log::SetEnabled(true);
    Log::SetLevel(LogLevel::Info);
  }
  // The text is copied because the view may point into a buffer local to Write. The sink holds
  // this, so the capture must stay in place while installed.
  Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
  Log::SetSink({});
  Log::SetEnabled(previousEnabled_);
  Log::SetLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// Level and fragment must match on the same line; an empty fragment matches any line of that
// level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (const auto& line : lines_) {
    if (line.level == level) ++n;
  }
  return n;
}

} // namespace engine
