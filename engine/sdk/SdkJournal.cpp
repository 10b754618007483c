/*
 * Numbers, timestamps and stores SDK events in a bounded in-memory queue, and mirrors them to a
 * JSON-lines file while one is open. Each new entry goes through Record, which writes it to the
 * file before queuing it and trimming the oldest. The queries scan the queue and return copies, so
 * they see only what trimming has left, while the file can hold more. A failed write closes the
 * file, and recording carries on in memory.
 */
#include "engine/sdk/SdkJournal.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

SdkJournal::~SdkJournal() { CloseFile(); }

SdkJournal& SdkJournal::Shared() {
  static SdkJournal journal;
  return journal;
}

const SdkJournalEntry& SdkJournal::Record(std::string_view sdk, std::string_view kind, std::string_view name,
                                          nlohmann::ordered_json payload) {
  SdkJournalEntry entry;
  entry.sequence = nextSequence_++;
  entry.sdk = std::string(sdk);
  entry.kind = std::string(kind);
  entry.name = std::string(name);
  // A null payload is stored as {}, so an entry recorded without data still has an object there.
  entry.payload = payload.is_null() ? nlohmann::ordered_json::object() : std::move(payload);
  entry.time = Clock::UtcNow();
  // Must come before the push_back, which moves the entry's strings and payload away.
  WriteLine(entry);
  entries_.push_back(std::move(entry));
  // Trimming after the push leaves at least the new entry, so back() is valid: with capacity 3 and
  // sequences 1 to 4 queued, 1 is dropped. The returned reference lasts until that entry is itself
  // trimmed or cleared.
  if (capacity_ > 0) {
    while (entries_.size() > capacity_)
      entries_.pop_front();
  }
  return entries_.back();
}

std::vector<SdkJournalEntry> SdkJournal::Of(std::string_view sdk, std::string_view kind) const {
  std::vector<SdkJournalEntry> out;
  for (const auto& e : entries_) {
    if (e.sdk == sdk && (kind.empty() || e.kind == kind)) out.push_back(e);
  }
  return out;
}

std::vector<std::string> SdkJournal::Names(std::string_view sdk, std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& e : entries_) {
    if (e.sdk == sdk && (kind.empty() || e.kind == kind)) out.push_back(e.name);
  }
  return out;
}

std::vector<SdkJournalEntry> SdkJournal::Since(std::uint64_t sequence) const {
  std::vector<SdkJournalEntry> out;
  for (const auto& e : entries_) {
    if (e.sequence > sequence) out.push_back(e);
  }
  return out;
}

void SdkJournal::SetCapacity(std::size_t capacity) {
  capacity_ = capacity;
  if (capacity_ > 0) {
    while (entries_.size() > capacity_)
      entries_.pop_front();
  }
}

bool SdkJournal::OpenFile(const std::filesystem::path& path, bool includeExisting) {
  CloseFile();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Log::Error("SDK journal: cannot create the folder of " + path.string() + ": " + ec.message());
    return false;
  }
  // Append mode keeps the lines of earlier runs; binary mode keeps '\n' as a single byte on every
  // platform.
  file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!file_.is_open()) {
    Log::Error("SDK journal: cannot open " + path.string());
    return false;
  }
  // Set before the entries are written, because WriteLine names this path if a write fails.
  filePath_ = path;
  if (includeExisting) {
    for (const auto& e : entries_)
      WriteLine(e);
  }
  return true;
}

bool SdkJournal::OpenDefaultFile(bool includeExisting) {
  return OpenFile(Storage::DataDir() / DefaultFileName, includeExisting);
}

void SdkJournal::CloseFile() {
  if (file_.is_open()) file_.close();
  filePath_.clear();
}

std::string SdkJournal::FormatTime(UtcTime time) {
  // Latencies are fractions of a second: the milliseconds go in too.
  using namespace std::chrono;
  // Rounding down, not toward zero, keeps the remainder within 0 to 999 ms even for times before
  // the epoch.
  const auto whole = floor<seconds>(time);
  const auto millis = duration_cast<milliseconds>(time - whole).count();
  std::string text = Clock::FormatIso8601(time_point_cast<Ticks>(whole));
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(millis));
  // Goes in before the final character, the Z: 12:00:05Z with 42 ms becomes 12:00:05.042Z.
  text.insert(text.size() - 1, fraction);
  return text;
}

nlohmann::ordered_json SdkJournal::ToJson(const SdkJournalEntry& entry) {
  nlohmann::ordered_json j;
  j["seq"] = entry.sequence;
  j["time"] = FormatTime(entry.time);
  j["sdk"] = entry.sdk;
  j["kind"] = entry.kind;
  j["name"] = entry.name;
  j["payload"] = entry.payload;
  return j;
}

std::string SdkJournal::ToJsonLine(const SdkJournalEntry& entry) {
  // Replace keeps a stray invalid UTF-8 byte from throwing out of the journal.
  return ToJson(entry).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SdkJournal::WriteLine(const SdkJournalEntry& entry) {
  if (!file_.is_open()) return;
  file_ << ToJsonLine(entry) << '\n';
  file_.flush();
  if (!file_) {
    // Logged before CloseFile, which clears filePath_.
    Log::Error("SDK journal: writing " + filePath_.string() + " failed; the journal stays in memory only");
    CloseFile();
  }
}

} // namespace engine::sdk
