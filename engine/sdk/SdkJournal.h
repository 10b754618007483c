#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

namespace engine::sdk {

// One thing that crossed an SDK seam: a call the game made or a callback the SDK delivered.
struct SdkJournalEntry {
  std::uint64_t sequence = 0; // 1, 2, 3 ... in recording order, never reused
  std::string sdk;            // "ads", "analytics", "vibration", ...
  std::string kind;           // SdkJournal::Call, SdkJournal::Callback, or a stand-in's own
  std::string name;           // the call or callback name
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  UtcTime time{}; // Clock::UtcNow() when recorded
};

// The ordered record the SDK stand-ins keep of every call and callback, so tests and
// headless runs can see what the game asked of a platform SDK and what came back. In memory
// always (the oldest entries drop past the capacity); optionally also appended as JSON lines
// to a file, one object per entry, flushed per line so a crashed run still leaves its trail.
class SdkJournal {
public:
  static constexpr std::string_view Call = "call";
  static constexpr std::string_view Callback = "callback";
  // About a megabyte of entries at most.
  static constexpr std::size_t DefaultCapacity = 2000;
  static constexpr std::string_view DefaultFileName = "sdk-journal.jsonl";

  SdkJournal() = default;
  ~SdkJournal();
  SdkJournal(const SdkJournal&) = delete;
  SdkJournal& operator=(const SdkJournal&) = delete;

  // The journal the stand-ins write to unless they are given another.
  static SdkJournal& Shared();

  const SdkJournalEntry& Record(std::string_view sdk, std::string_view kind, std::string_view name,
                                nlohmann::ordered_json payload = nlohmann::ordered_json::object());
  const SdkJournalEntry& RecordCall(std::string_view sdk, std::string_view name,
                                    nlohmann::ordered_json payload = nlohmann::ordered_json::object()) {
    return Record(sdk, Call, name, std::move(payload));
  }
  const SdkJournalEntry& RecordCallback(std::string_view sdk, std::string_view name,
                                        nlohmann::ordered_json payload = nlohmann::ordered_json::object()) {
    return Record(sdk, Callback, name, std::move(payload));
  }

  const std::deque<SdkJournalEntry>& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // Copies of the entries of one SDK (and, when given, one kind), in order.
  std::vector<SdkJournalEntry> Of(std::string_view sdk, std::string_view kind = {}) const;
  // The names of one SDK's entries (and, when given, one kind), in order: handy in tests.
  std::vector<std::string> Names(std::string_view sdk, std::string_view kind = {}) const;
  // Entries recorded after `sequence` (0 = all).
  std::vector<SdkJournalEntry> Since(std::uint64_t sequence) const;
  std::uint64_t LastSequence() const { return nextSequence_ - 1; }

  // Forgets the in-memory entries; the sequence keeps counting and the file is untouched.
  void Clear() { entries_.clear(); }

  // 0 keeps everything.
  void SetCapacity(std::size_t capacity);
  std::size_t Capacity() const { return capacity_; }

  // From now on every entry is also appended to `path` (the folder is created when
  // missing). With `includeExisting` the entries already in memory are written first.
  // A file that cannot be opened logs an error and leaves the journal in memory only.
  bool OpenFile(const std::filesystem::path& path, bool includeExisting = true);
  // The default sink: DefaultFileName in the user data folder.
  bool OpenDefaultFile(bool includeExisting = true);
  void CloseFile();
  bool FileOpen() const { return file_.is_open(); }
  const std::filesystem::path& FilePath() const { return filePath_; }

  // "YYYY-MM-DDTHH:MM:SS.mmmZ" (UTC).
  static std::string FormatTime(UtcTime time);
  static nlohmann::ordered_json ToJson(const SdkJournalEntry& entry);
  static std::string ToJsonLine(const SdkJournalEntry& entry);

private:
  void WriteLine(const SdkJournalEntry& entry);

  std::deque<SdkJournalEntry> entries_;
  std::size_t capacity_ = DefaultCapacity;
  std::uint64_t nextSequence_ = 1;
  std::ofstream file_;
  std::filesystem::path filePath_;
};

} // namespace engine::sdk
