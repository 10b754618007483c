/*
 * Converts the version 0 record to and from JSON, and the last-play time to and from short text.
 * Reading goes through Reader, which fetches members by name and stops at the first value of a
 * wrong kind; nested readers share one problem text, so the message names the full path of that
 * value. FromJson fills a local record and assigns it only on success, so a refused file leaves
 * the previous PlayerSave in place. Reading and writing spell the member names separately, so a
 * member added or renamed on one side must be changed on the other.
 */
#include "game/save/SaveRootVer0.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// These names are part of the file format: CurrencyTypeFrom compares against the same spellings,
// capitals included.
std::string CurrencyTypeName(CurrencyType type) {
  switch (type) {
  case CurrencyType::Gold: return "Gold";
  case CurrencyType::Gem: return "Gem";
  }
  return std::to_string(static_cast<int>(type));
}

// Takes the written names and also the plain numbers 0 and 1. Anything else, such as "gold" in
// lower case or the number 2, gives nothing, and the caller decides what that means.
std::optional<CurrencyType> CurrencyTypeFrom(const Json& value) {
  if (value.is_string()) {
    const auto& name = value.get_ref<const std::string&>();
    if (name == "Gold") return CurrencyType::Gold;
    if (name == "Gem") return CurrencyType::Gem;
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number == 0) return CurrencyType::Gold;
    if (number == 1) return CurrencyType::Gem;
  }
  return std::nullopt;
}

// Reads the members of one record. A member that is absent or null keeps its default; one of
// the wrong kind makes the whole file unreadable, since it was not written by this game.
class Reader {
public:
  // Keeps references to the JSON object and the problem text, so both must outlive the reader. The
  // path is its own copy.
  Reader(const Json& object, std::string path, std::string& problem)
      : object_(object), path_(std::move(path)), problem_(problem) {}

  bool Ok() const { return ok_; }

  // The other typed reads follow this pattern: a null from Member leaves out untouched, so the
  // default already in the record stands, and a wrong kind records the problem and leaves early.
  void Text(const char* name, std::string& out) {
    const Json* v = Member(name);
    if (v == nullptr) return;
    if (!v->is_string()) return Fail(name, "a text");
    out = v->get<std::string>();
  }

  void Bool(const char* name, bool& out) {
    const Json* v = Member(name);
    if (v == nullptr) return;
    if (!v->is_boolean()) return Fail(name, "true or false");
    out = v->get<bool>();
  }

  void Float(const char* name, float& out) {
    const Json* v = Member(name);
    if (v == nullptr) return;
    if (!v->is_number()) return Fail(name, "a number");
    const double d = v->get<double>();
    // Checked as a double before the cast, because converting a value beyond the float range is
    // undefined. A value such as 1e39 is refused here, whereas the integer read clamps.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return Fail(name, "a float");
    out = static_cast<float>(d);
  }

  // Integers out of range are clamped: a hand-edited count must not wrap around.
  template <class T> void Integer(const char* name, T& out) {
    const Json* v = Member(name);
    if (v == nullptr) return;
    // Must be tested before is_number_integer, which is true for unsigned values as well: a number
    // above the 64-bit signed maximum would come out negative there. For an int target, 3000000000
    // becomes 2147483647.
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      out = u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                          : static_cast<T>(u);
      return;
    }
    if (v->is_number_integer()) {
      const auto i = v->get<std::int64_t>();
      out = static_cast<T>(std::clamp<std::int64_t>(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
      return;
    }
    if (v->is_number_float()) {
      const double d = v->get<double>();
      if (!std::isfinite(d)) return Fail(name, "a whole number");
      // A fraction is cut toward zero: 12.7 loads as 12 and -3.9 as -3. The limits themselves are
      // caught by <= and >= because the 64-bit maximum rounds up to 2^63 as a double, a value the
      // cast could not hold.
      const double lo = static_cast<double>(std::numeric_limits<T>::min());
      const double hi = static_cast<double>(std::numeric_limits<T>::max());
      out = d <= lo ? std::numeric_limits<T>::min() : d >= hi ? std::numeric_limits<T>::max() : static_cast<T>(d);
      return;
    }
    Fail(name, "a whole number");
  }

  // Written as the name; an older form stored the number, which is read too. An unknown
  // language falls back to the default rather than losing the whole save.
  void LanguageValue(const char* name, framework::Language& out) {
    const Json* v = Member(name);
    if (v == nullptr) return;
    if (v->is_string()) {
      if (auto language = framework::LanguageFromName(v->get<std::string>())) {
        out = *language;
      } else {
        engine::Log::Warning("Save: unknown language " + path_ + "." + name + ", default kept");
      }
      return;
    }
    if (v->is_number_integer()) {
      const auto number = v->get<std::int64_t>();
      // The range is tested before the cast, so a number below 0 or above Unknown never becomes a
      // Language.
      if (number >= 0 && number <= static_cast<std::int64_t>(framework::Language::Unknown)) {
        out = static_cast<framework::Language>(number);
      } else {
        engine::Log::Warning("Save: language number out of range " + path_ + "." + name + ", default kept");
      }
      return;
    }
    Fail(name, "a language");
  }

  // Gives each entry a fresh record and a child reader. When readOne returns false only that entry
  // is dropped; when the child reader has failed, this reader fails too, and so on up to the
  // outermost one.
  template <class T, class ReadOne> void Array(const char* name, std::vector<T>& out, ReadOne readOne) {
    const Json* v = Member(name);
    if (v == nullptr) return;
    if (!v->is_array()) return Fail(name, "an array");
    // An array that is present replaces the list even when it is empty; an absent or null one
    // leaves the list as it was.
    out.clear();
    for (std::size_t i = 0; i < v->size() && ok_; ++i) {
      const Json& item = (*v)[i];
      if (item.is_null()) continue;
      if (!item.is_object()) return Fail(name, "an array of records");
      // Paths grow with the nesting, so a bad renter id is reported as
      // "PlayerSave.RentRooms[2].Renters[0].Id is not a text". The index is the position in the
      // file, with null entries counted.
      std::string itemPath = path_ + "." + name + "[" + std::to_string(i) + "]";
      T record{};
      Reader reader(item, itemPath, problem_);
      if (readOne(reader, record)) out.push_back(std::move(record));
      // Sets the flag without calling Fail, which would overwrite the child's more exact message.
      // The failed record may already be in the list by now, but FromJson then discards the whole
      // player record.
      if (!reader.Ok()) ok_ = false;
    }
  }

  // Returns null once the reader has failed, so later reads do nothing and callers can run through
  // all their members without checking after each. The pointer leads into the JSON object and is
  // valid only as long as that is.
  const Json* Member(const char* name) const {
    if (!ok_) return nullptr;
    auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  // Only the first problem is kept.
  void Fail(const char* name, const char* expected) {
    if (!ok_) return;
    ok_ = false;
    problem_ = path_ + "." + name + " is not " + expected;
  }

private:
  const Json& object_;
  std::string path_;
  std::string& problem_;
  bool ok_ = true;
};

// Success is checked once, at the end. On failure p may be partly filled and must be thrown away.
// The order of the reads matters only for which problem is reported when a file has several.
[[nodiscard]] bool ReadPlayerSave(Reader& r, PlayerSave& p) {
  r.Float("SoundVolume", p.SoundVolume);
  r.Float("MusicVolume", p.MusicVolume);
  r.Bool("Vibration", p.Vibration);
  r.Integer("CurrentStageId", p.CurrentStageId);
  r.Integer("SessionCount", p.SessionCount);
  r.Integer("PlaySecs", p.PlaySecs);
  r.Text("SelectedSkinId", p.SelectedSkinId);
  r.Integer("ReplayCount", p.ReplayCount);
  r.Text("lastTimePlayGame", p.lastTimePlayGame);
  r.Text("FirstOpenTime", p.FirstOpenTime);
  r.Integer("ForcedAdCount", p.ForcedAdCount);
  r.Array("SkinSaves", p.SkinSaves, [](Reader& item, SkinSave& s) {
    item.Text("Id", s.Id);
    item.Bool("Unlock", s.Unlock);
    return true;
  });
  r.Array("PetSaves", p.PetSaves, [](Reader& item, PetSave& s) {
    item.Text("Id", s.Id);
    item.Bool("Unlock", s.Unlock);
    return true;
  });
  r.Array("CurrencySaves", p.CurrencySaves, [](Reader& item, CurrencySave& s) {
    // An entry without a Type keeps the default type of CurrencySave. Returning false for an
    // unknown type drops the entry but does not mark the reader as failed, so the currencies after
    // it are still read.
    if (const Json* type = item.Member("Type")) {
      auto parsed = CurrencyTypeFrom(*type);
      if (!parsed) {
        // A currency this build does not know: skipped, like one the repository lacks.
        engine::Log::Warning("Save: unknown currency type skipped");
        return false;
      }
      s.Type = *parsed;
    }
    item.Integer("Amount", s.Amount);
    return true;
  });
  r.Array("RentRooms", p.RentRooms, [](Reader& item, RentRoomSave& s) {
    item.Text("Id", s.Id);
    item.Bool("Unlock", s.Unlock);
    item.Array("Renters", s.Renters, [](Reader& renter, RenterSave& one) {
      renter.Text("Id", one.Id);
      return true;
    });
    return true;
  });
  r.Array("DecorRooms", p.DecorRooms, [](Reader& item, DecorRoomSave& s) {
    item.Text("Id", s.Id);
    item.Bool("Unlock", s.Unlock);
    item.Array("Decors", s.Decors, [](Reader& decor, DecorSave& one) {
      decor.Text("Id", one.Id);
      decor.Bool("IsDecorated", one.IsDecorated);
      return true;
    });
    return true;
  });
  r.Bool("IsDailyRewardsClaim", p.IsDailyRewardsClaim);
  r.Bool("IsShowDailyRewardsSecondTime", p.IsShowDailyRewardsSecondTime);
  r.LanguageValue("LanguageCurrent", p.LanguageCurrent);
  r.Bool("FirstSetLanguageOK", p.FirstSetLanguageOK);
  r.Bool("IsShowNotificationButtonSkinOnHome", p.IsShowNotificationButtonSkinOnHome);
  r.Bool("Rated", p.Rated);
  return r.Ok();
}

// Starts from an explicit array so that an empty list is written as []. A default Json would be
// written as null, which the reader takes for an absent member.
template <class T, class WriteOne> Json WriteArray(const std::vector<T>& items, WriteOne writeOne) {
  Json array = Json::array();
  for (const T& item : items)
    array.push_back(writeOne(item));
  return array;
}

// Members appear in the file in the order they are assigned here, because ordered_json keeps
// insertion order.
Json WritePlayerSave(const PlayerSave& p) {
  Json j = Json::object();
  j["SoundVolume"] = p.SoundVolume;
  j["MusicVolume"] = p.MusicVolume;
  j["Vibration"] = p.Vibration;
  j["CurrentStageId"] = p.CurrentStageId;
  j["SessionCount"] = p.SessionCount;
  j["PlaySecs"] = p.PlaySecs;
  j["SelectedSkinId"] = p.SelectedSkinId;
  j["ReplayCount"] = p.ReplayCount;
  j["lastTimePlayGame"] = p.lastTimePlayGame;
  j["FirstOpenTime"] = p.FirstOpenTime;
  j["ForcedAdCount"] = p.ForcedAdCount;
  j["SkinSaves"] = WriteArray(p.SkinSaves, [](const SkinSave& s) { return Json{{"Id", s.Id}, {"Unlock", s.Unlock}}; });
  j["PetSaves"] = WriteArray(p.PetSaves, [](const PetSave& s) { return Json{{"Id", s.Id}, {"Unlock", s.Unlock}}; });
  j["CurrencySaves"] = WriteArray(p.CurrencySaves, [](const CurrencySave& s) {
    return Json{{"Type", CurrencyTypeName(s.Type)}, {"Amount", s.Amount}};
  });
  j["RentRooms"] = WriteArray(p.RentRooms, [](const RentRoomSave& s) {
    return Json{{"Id", s.Id}, {"Unlock", s.Unlock}, {"Renters", WriteArray(s.Renters, [](const RenterSave& r) {
                                                       // The double braces matter: Json{"Id", r.Id} would
                                                       // be an array of two texts, and Reader::Array
                                                       // refuses entries that are not objects.
                                                       return Json{{"Id", r.Id}};
                                                     })}};
  });
  j["DecorRooms"] = WriteArray(p.DecorRooms, [](const DecorRoomSave& s) {
    return Json{{"Id", s.Id}, {"Unlock", s.Unlock}, {"Decors", WriteArray(s.Decors, [](const DecorSave& d) {
                                                       return Json{{"Id", d.Id}, {"IsDecorated", d.IsDecorated}};
                                                     })}};
  });
  j["IsDailyRewardsClaim"] = p.IsDailyRewardsClaim;
  j["IsShowDailyRewardsSecondTime"] = p.IsShowDailyRewardsSecondTime;
  // Written as a name, so LanguageFromName has to know every name LanguageName produces; otherwise
  // the next load keeps the default language.
  j["LanguageCurrent"] = framework::LanguageName(p.LanguageCurrent);
  j["FirstSetLanguageOK"] = p.FirstSetLanguageOK;
  j["IsShowNotificationButtonSkinOnHome"] = p.IsShowNotificationButtonSkinOnHome;
  j["Rated"] = p.Rated;
  return j;
}

} // namespace

// A missing record becomes one with default values, and an existing one is not touched. After this
// the player loader takes its full path instead of leaving early.
void SaveRootVer0::FixNullSaveContainers() {
  if (!PlayerSave) PlayerSave.emplace();
}

nlohmann::ordered_json SaveRootVer0::ToJson() const {
  Json root = Json::object();
  // A missing record is written as null, which FromJson reads back as missing, so it stays
  // distinct from a record full of defaults.
  root["PlayerSave"] = PlayerSave ? WritePlayerSave(*PlayerSave) : Json();
  return root;
}

bool SaveRootVer0::FromJson(const nlohmann::ordered_json& json, std::string& problem) {
  if (!json.is_object()) {
    problem = "the save is not a JSON object";
    return false;
  }
  auto it = json.find("PlayerSave");
  // A missing or null record counts as success and clears the one held. The loader then starts the
  // player from defaults.
  if (it == json.end() || it->is_null()) {
    PlayerSave.reset();
    return true;
  }
  if (!it->is_object()) {
    problem = "PlayerSave is not a record";
    return false;
  }
  // Starts from default values, which is what members absent from the file end up with.
  game::PlayerSave player;
  Reader reader(*it, "PlayerSave", problem);
  if (!ReadPlayerSave(reader, player)) return false;
  PlayerSave = std::move(player);
  return true;
}

// Month and day are written without padding, hour and minute with two digits, so day 7 of month 3
// at 9:05:59 gives "3/7/", the year and then "09:05". Seconds are dropped, so a time read back can
// be up to a minute earlier than the one written.
std::string FormatLastPlayTime(engine::UtcTime time) {
  // Rounds down rather than toward zero, so a time before 1970 still gets its own day and a clock
  // part that is not negative.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss<engine::Ticks> clock{time - day};
  char text[48];
  std::snprintf(text, sizeof text, "%u/%u/%04d %02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
  return text;
}

std::optional<engine::UtcTime> ParseLastPlayTime(std::string_view text) {
  // M/d/yyyy H:mm with one or two digits for month, day and hour, as the invariant pattern reads.
  auto number = [&text](std::size_t minDigits, std::size_t maxDigits, char end, int& out) {
    // Consumes one field from the front of text: up to maxDigits digits, then the end character,
    // where '\0' means that none is expected. With a maximum of 2, "123/" stops after 12, finds 3
    // in place of the slash and fails. The digit limit, at most 4 here, also keeps value from
    // overflowing. out is written only on success.
    std::size_t n = 0;
    int value = 0;
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9')
      value = value * 10 + (text[n++] - '0');
    if (n < minDigits) return false;
    text.remove_prefix(n);
    if (end != '\0') {
      if (text.empty() || text.front() != end) return false;
      text.remove_prefix(1);
    }
    out = value;
    return true;
  };
  text = framework::InvariantNumber::Trim(text);
  int month = 0, day = 0, year = 0, hour = 0, minute = 0;
  // Each call shortens text, so the order of the calls is the order of the fields, and the first
  // failure ends the chain. Characters left over after the minute make the whole text invalid.
  if (!number(1, 2, '/', month) || !number(1, 2, '/', day) || !number(4, 4, ' ', year) || !number(1, 2, ':', hour) ||
      !number(2, 2, '\0', minute) || !text.empty())
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Digits alone do not make a date: ok() refuses 2/30, and 2/29 outside leap years. Year 0 passes
  // ok() and needs its own test, and so do hour 24 and minute 60.
  if (!date.ok() || year < 1 || hour > 23 || minute > 59) return std::nullopt;
  return engine::UtcTime{std::chrono::sys_days{date}} + std::chrono::hours{hour} + std::chrono::minutes{minute};
}

} // namespace game
