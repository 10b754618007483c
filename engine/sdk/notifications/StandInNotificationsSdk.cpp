#include "engine/sdk/notifications/StandInNotificationsSdk.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

using Json = nlohmann::ordered_json;
using Entry = StandInNotificationsSdk::Entry;

// An id appears once at most in each list, but may be in both: a repeating notification is
// displayed while its next firing waits. The journal is not owned and must outlive the core.
struct StandInNotificationsSdk::Core {
  std::filesystem::path storePath;
  SdkJournal* journal = nullptr;
  std::vector<NotificationChannel> channels;
  std::vector<Entry> scheduled;
  std::vector<Entry> displayed;
  Event<const ReceivedNotification&> received;
  // True while a Watch coroutine runs, so that a second one is not started.
  bool watching = false;
  // The store's text as last read or written: a change that leaves it the same is not
  // written again (the game clears and schedules the same notification at every start).
  mutable std::string stored;

  void Save() const;
  void Load();
  // Moves every notification due at `now` to the tray; gives those that fired.
  std::vector<Entry> TakeDue(UtcTime now);
  // TakeDue at the clock's now, then the arrivals, in fire-time order.
  void Deliver();
};

namespace {

Json ToJson(const Entry& e) {
  Json j;
  j["id"] = e.id;
  j["channel"] = e.channelId;
  j["title"] = e.notification.title;
  j["text"] = e.notification.text;
  j["fireTime"] = Clock::FormatIso8601(e.notification.fireTime);
  if (e.notification.repeatInterval) {
    j["repeatSeconds"] = e.notification.repeatInterval->count();
  } else {
    // EntryFrom reads null and a missing key alike, as firing once.
    j["repeatSeconds"] = nullptr;
  }
  j["intentData"] = e.notification.intentData;
  return j;
}

// Gives nothing when a required field is missing or has the wrong type; only repeatSeconds may be
// absent. The text pointers refer into `j`, which must stay in place until they are copied.
std::optional<Entry> EntryFrom(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto text = [&](const char* key) -> const std::string* {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
  };
  auto id = j.find("id");
  const std::string* channel = text("channel");
  const std::string* title = text("title");
  const std::string* body = text("text");
  const std::string* fire = text("fireTime");
  const std::string* intent = text("intentData");
  if (id == j.end() || !id->is_number_integer() || !channel || !title || !body || !fire || !intent) {
    return std::nullopt;
  }
  // Read as 64 bits so the range can be checked before narrowing: 3000000000 is refused instead of
  // wrapping to another id.
  const auto idValue = id->get<std::int64_t>();
  if (idValue < INT32_MIN || idValue > INT32_MAX) return std::nullopt;
  auto fireTime = Clock::ParseIso8601(*fire);
  if (!fireTime) return std::nullopt;
  Entry e;
  e.id = static_cast<int>(idValue);
  e.channelId = *channel;
  e.notification.title = *title;
  e.notification.text = *body;
  e.notification.fireTime = *fireTime;
  e.notification.intentData = *intent;
  if (auto repeat = j.find("repeatSeconds"); repeat != j.end() && !repeat->is_null()) {
    // TakeDue divides by the interval, so a zero must not get in from the store.
    if (!repeat->is_number_integer() || repeat->get<std::int64_t>() <= 0) return std::nullopt;
    e.notification.repeatInterval = std::chrono::seconds(repeat->get<std::int64_t>());
  }
  return e;
}

// Stable, so notifications with equal fire times keep their order and arrive in it.
void SortByFireTime(std::vector<Entry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.notification.fireTime < b.notification.fireTime; });
}

void RemoveId(std::vector<Entry>& entries, int id) {
  std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

// The form that goes to the journal; the intent data reaches only the store and the arrival
// handlers.
Json Describe(const Entry& e) {
  Json j = ToJson(e);
  j.erase("intentData");
  return j;
}

} // namespace

void StandInNotificationsSdk::Core::Save() const {
  Json root;
  root["channels"] = Json::array();
  for (const auto& c : channels) {
    root["channels"].push_back(
        {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  }
  root["scheduled"] = Json::array();
  for (const auto& e : scheduled)
    root["scheduled"].push_back(ToJson(e));
  root["displayed"] = Json::array();
  for (const auto& e : displayed)
    root["displayed"].push_back(ToJson(e));

  std::error_code ec;
  if (storePath.has_parent_path()) std::filesystem::create_directories(storePath.parent_path(), ec);
  // The replace handler turns invalid UTF-8 in a title or text into replacement characters, where
  // the default would throw.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (text == stored) return;
  // The game schedules its notifications again at every start, and Load takes a damaged
  // store as an empty one: a power cut may lose this file, so no write waits for the disk.
  if (auto status = FileIO::WriteAtomic(storePath, text, FileIO::Flush::No); !status.Ok()) {
    Log::Error("Notifications: the schedule could not be written: " + status.message);
    return;
  }
  // Set only after a successful write, so after a failure the next Save tries again even if
  // nothing has changed since.
  stored = text;
}

void StandInNotificationsSdk::Core::Load() {
  // No file is the normal first run: the lists stay empty and nothing is logged.
  if (!FileIO::Exists(storePath)) return;
  std::string text;
  if (auto status = FileIO::ReadAll(storePath, text); !status.Ok()) {
    Log::Error("Notifications: the schedule could not be read: " + status.message);
    return;
  }
  auto root = Json::parse(text, nullptr, false);
  // `stored` stays empty here, so the next Save replaces the damaged file.
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("Notifications: " + storePath.string() + " is not a JSON object; the schedule starts empty");
    return;
  }
  // The text as read, not as understood: if entries are dropped below, the next Save produces
  // different text and rewrites the file.
  stored = std::move(text);
  std::size_t skipped = 0;
  if (auto it = root.find("channels"); it != root.end() && it->is_array()) {
    for (const auto& c : *it) {
      // Only the id is required; other fields fall back to the defaults of NotificationChannel. On
      // a const object operator[] needs an existing key, hence contains() first.
      if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) {
        ++skipped;
        continue;
      }
      NotificationChannel channel;
      channel.id = c["id"].get<std::string>();
      if (c.contains("name") && c["name"].is_string()) channel.name = c["name"].get<std::string>();
      if (c.contains("description") && c["description"].is_string()) {
        channel.description = c["description"].get<std::string>();
      }
      if (c.contains("importance") && c["importance"].is_number_integer()) {
        channel.importance = c["importance"].get<int>();
      }
      channels.push_back(std::move(channel));
    }
  }
  auto readList = [&](const char* key, std::vector<Entry>& out) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return;
    for (const auto& item : *it) {
      if (auto e = EntryFrom(item)) {
        // If the file repeats an id within a list, the later entry wins.
        RemoveId(out, e->id);
        out.push_back(std::move(*e));
      } else {
        ++skipped;
      }
    }
  };
  readList("scheduled", scheduled);
  readList("displayed", displayed);
  SortByFireTime(scheduled);
  if (skipped > 0) {
    Log::Warning("Notifications: " + std::to_string(skipped) + " malformed entries of " + storePath.string() +
                 " were dropped");
  }
}

std::vector<Entry> StandInNotificationsSdk::Core::TakeDue(UtcTime now) {
  std::vector<Entry> fired;
  std::vector<Entry> waiting;
  for (auto& e : scheduled) {
    if (e.notification.fireTime > now) {
      waiting.push_back(std::move(e));
      continue;
    }
    // A copy with the original fire time, because a repeating entry goes on below with a new one.
    fired.push_back(e);
    if (auto interval = e.notification.repeatInterval) {
      // The next fire time after now, however long the app was away.
      const auto step = std::chrono::duration_cast<Ticks>(*interval);
      // Fire time 100 s, step 60 s, now 250 s: 150 / 60 = 2, plus 1 is 3 steps, so the next is 280
      // s. The firings at 100, 160 and 220 give a single arrival. Due exactly now gives one step,
      // which is still after now.
      const auto missed = (now - e.notification.fireTime) / step + 1;
      e.notification.fireTime += step * missed;
      waiting.push_back(std::move(e));
    }
  }
  scheduled = std::move(waiting);
  // An advanced repeat may now lie behind entries it used to precede.
  SortByFireTime(scheduled);
  for (const auto& e : fired) {
    // The tray holds one entry per id, so a repeat replaces its earlier showing and moves to the
    // end.
    RemoveId(displayed, e.id);
    displayed.push_back(e);
  }
  return fired;
}

// Overdue entries are taken here, before the watch or DeliverDue can see them, which is what keeps
// them from raising arrivals.
StandInNotificationsSdk::StandInNotificationsSdk(std::filesystem::path storePath, SdkJournal& journal)
    : core_(std::make_shared<Core>()) {
  core_->storePath = std::move(storePath);
  core_->journal = &journal;
  core_->Load();
  // What came due while the app was closed is in the tray now, without an arrival.
  auto shown = core_->TakeDue(Clock::UtcNow());
  for (const auto& e : shown)
    core_->journal->Record(JournalName, PlatformKind, "DisplayedWhileClosed", Describe(e));
  if (!shown.empty()) core_->Save();
  EnsureWatch();
}

// Nothing has to stop the watch: with the core released, its next frame finds the weak pointer
// empty and returns.
StandInNotificationsSdk::~StandInNotificationsSdk() = default;

std::filesystem::path StandInNotificationsSdk::DefaultStorePath() { return Storage::DataDir() / StoreFileName; }

const std::filesystem::path& StandInNotificationsSdk::StorePath() const { return core_->storePath; }

void StandInNotificationsSdk::RegisterNotificationChannel(const NotificationChannel& channel) {
  core_->journal->RecordCall(JournalName, "RegisterNotificationChannel",
                             {{"id", channel.id},
                              {"name", channel.name},
                              {"description", channel.description},
                              {"importance", channel.importance}});
  auto it = std::find_if(core_->channels.begin(), core_->channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != core_->channels.end()) {
    *it = channel;
  } else {
    core_->channels.push_back(channel);
  }
  core_->Save();
}

void StandInNotificationsSdk::SendNotificationWithExplicitID(const PlatformNotification& notification,
                                                             const std::string& channelId, int id) {
  Entry entry{id, channelId, notification};
  // An interval of zero or less means firing once. Left in, zero would break the division in
  // TakeDue, and EntryFrom would drop the entry at the next load.
  if (entry.notification.repeatInterval && entry.notification.repeatInterval->count() <= 0) {
    entry.notification.repeatInterval.reset();
  }
  core_->journal->RecordCall(JournalName, "SendNotificationWithExplicitID", Describe(entry));
  const bool known = std::any_of(core_->channels.begin(), core_->channels.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  // The call is already journaled by now. A notification scheduled earlier under this id stays as
  // it was.
  if (!known) {
    Log::Warning("Notifications: channel \"" + channelId + "\" is not registered; notification " + std::to_string(id) +
                 " is not scheduled");
    return;
  }
  RemoveId(core_->scheduled, id);
  core_->scheduled.push_back(std::move(entry));
  SortByFireTime(core_->scheduled);
  core_->Save();
  // An earlier watch may have ended when the schedule ran empty. A fire time already past is
  // accepted and is due at the next delivery.
  EnsureWatch();
}

void StandInNotificationsSdk::CancelDisplayedNotification(int id) {
  core_->journal->RecordCall(JournalName, "CancelDisplayedNotification", {{"id", id}});
  RemoveId(core_->displayed, id);
  core_->Save();
}

void StandInNotificationsSdk::CancelAllScheduledNotifications() {
  core_->journal->RecordCall(JournalName, "CancelAllScheduledNotifications");
  // Displayed notifications stay; a running watch ends at its next frame unless something is
  // scheduled before then.
  core_->scheduled.clear();
  core_->Save();
}

Event<const ReceivedNotification&>& StandInNotificationsSdk::OnNotificationReceived() { return core_->received; }

void StandInNotificationsSdk::Core::Deliver() {
  auto fired = TakeDue(Clock::UtcNow());
  if (fired.empty()) return;
  // Saved before any handler runs, so an interruption among the handlers does not make the stored
  // schedule fire these again.
  Save();
  // `fired` is a local copy, so handlers may schedule or cancel notifications while this loop
  // runs.
  for (const auto& e : fired) {
    journal->RecordCallback(JournalName, "OnNotificationReceived", Describe(e));
    ReceivedNotification arrival{e.id, e.channelId, e.notification.title, e.notification.text,
                                 e.notification.intentData};
    received.Invoke(arrival);
  }
}

void StandInNotificationsSdk::DeliverDue() {
  // The core stays alive through handlers that might drop the stand-in.
  auto core = core_;
  core->Deliver();
}

std::vector<Entry> StandInNotificationsSdk::Scheduled() const { return core_->scheduled; }
std::vector<Entry> StandInNotificationsSdk::Displayed() const { return core_->displayed; }
std::vector<NotificationChannel> StandInNotificationsSdk::Channels() const { return core_->channels; }

void StandInNotificationsSdk::EnsureWatch() {
  // Without a frame scheduler no watch starts; a later send tries again, and DeliverDue works
  // without one.
  if (core_->watching || core_->scheduled.empty() || !FrameScheduler::TryCurrent()) return;
  core_->watching = true;
  Watch(core_).Forget();
}

// Taken by value so the coroutine keeps its own weak pointer across frames.
Task<void> StandInNotificationsSdk::Watch(std::weak_ptr<Core> weak) {
  // Clears the flag however the watch ends, an engine shutdown included.
  struct Stopped {
    std::weak_ptr<Core> core;
    ~Stopped() {
      if (auto c = core.lock()) c->watching = false;
    }
  } stopped{weak};
  while (true) {
    auto next = NextFrame();
    co_await next;
    auto core = weak.lock();
    // An empty schedule ends the watch, and the next send starts a new one.
    if (!core || core->scheduled.empty()) co_return;
    core->Deliver();
  }
}

} // namespace engine::sdk
