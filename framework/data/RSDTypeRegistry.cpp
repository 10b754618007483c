/*
 * Keeps record and enumeration descriptions in one process-wide store. Records sit in a map by
 * full name, and a second map leads from type to name, so finding by type takes two lookups.
 * Adding a record keeps both maps in agreement.
 */
#include "framework/data/RSDTypeRegistry.h"

#include <unordered_map>

#include "framework/localization/LocalizationData.h"

namespace framework {
namespace {

struct Registry {
  std::unordered_map<std::string, RSDRecordInfo> byName;
  std::unordered_map<std::type_index, std::string> nameOfType;
  std::unordered_map<std::type_index, RSDEnumInfo> enums;

  void Add(RSDRecordInfo info) {
    // A type registered again under a new name must not stay findable under the old one.
    if (auto old = nameOfType.find(info.type); old != nameOfType.end() && old->second != info.fullName) {
      byName.erase(old->second);
    }
    if (auto previous = byName.find(info.fullName); previous != byName.end() && previous->second.type != info.type) {
      // The name now belongs to another type. Without this, looking up the type that held it would
      // return the newcomer's record.
      nameOfType.erase(previous->second.type);
    }
    nameOfType[info.type] = info.fullName;
    // The key is a separate copy because info is moved whole, its fullName included.
    std::string name = info.fullName;
    byName.insert_or_assign(std::move(name), std::move(info));
  }
};

Registry& Storage() {
  // The framework's own records are there before any sheet is read.
  static Registry registry = [] {
    Registry r;
    // Fills the local r directly, since going through RSDTypeRegistry::Add would re-enter this
    // initialisation.
    r.Add(LocalizationData::RecordType().Build());
    return r;
  }();
  return registry;
}

} // namespace

void RSDTypeRegistry::Add(RSDRecordInfo info) { Storage().Add(std::move(info)); }

void RSDTypeRegistry::AddEnum(std::type_index type, RSDEnumInfo info) {
  Storage().enums.insert_or_assign(type, std::move(info));
}

const RSDRecordInfo* RSDTypeRegistry::Find(std::string_view fullName) {
  auto& byName = Storage().byName;
  auto it = byName.find(std::string(fullName));
  // The pointer survives a rehash, but not the erasure of its entry.
  return it == byName.end() ? nullptr : &it->second;
}

const RSDRecordInfo* RSDTypeRegistry::Find(std::type_index type) {
  auto& registry = Storage();
  auto it = registry.nameOfType.find(type);
  return it == registry.nameOfType.end() ? nullptr : Find(it->second);
}

const RSDEnumInfo* RSDTypeRegistry::FindEnum(std::type_index type) {
  auto& enums = Storage().enums;
  auto it = enums.find(type);
  return it == enums.end() ? nullptr : &it->second;
}

} // namespace framework
