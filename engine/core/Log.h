#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2 };

// The engine's log. Lines go to the sink (stderr by default) when output is on and the
// line's level is at or above the threshold. Never log secrets or decrypted save text.
// A line longer than kMaxLineBytes keeps its start, cut on a character boundary and
// followed by a note of how many bytes went, so that data echoed into a message (an id,
// a script error) cannot flood the log.
class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static constexpr std::size_t kMaxLineBytes = 2000;

  static void Error(std::string_view message);
  static void Warning(std::string_view message);
  static void Info(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // The global off switch (the game turns engine output off at start-up).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Lines less severe than `level` are dropped.
  static void SetLevel(LogLevel level);
  static LogLevel Level();

  // Replaces the sink; an empty sink restores stderr.
  static void SetSink(Sink sink);

  static std::string_view LevelName(LogLevel level);
  // "error", "warning", "info"; false when the text names no level.
  [[nodiscard]] static bool ParseLevel(std::string_view text, LogLevel& out);

  // `message` as it is written: unchanged when it fits, otherwise its start (never a
  // partial UTF-8 sequence) and " [... N bytes cut]", kMaxLineBytes at most in all.
  static std::string Shorten(std::string_view message);
};

// Captures every line written while it lives (ignoring the off switch and threshold
// only when `captureAll` is set), then restores the previous sink and settings.
class LogCapture {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool captureAll = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

private:
  std::vector<Line> lines_;
  bool previousEnabled_;
  LogLevel previousLevel_;
};

} // namespace engine
