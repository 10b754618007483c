#pragma once

#include <concepts>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "framework/controllers/ISceneMemory.h"

namespace framework {

// Typed records that one scene leaves for the next, at most one per type. Records are
// filed under the type argument, never under their own dynamic type, and stay until a
// Forget or CheckAndForget of that type: nothing empties the store on a scene change.
class ShortTermMemory {
public:
  // Replaces an earlier record filed under T.
  template <std::derived_from<ISceneMemory> T> void Remember(std::shared_ptr<T> memory) {
    memories_[Key<T>()] = std::move(memory);
  }

  // Null when nothing is filed under T.
  template <std::derived_from<ISceneMemory> T> std::shared_ptr<T> RetrieveMemory() const {
    auto it = memories_.find(Key<T>());
    // Only Remember<T> files under T, so the record is a T.
    return it == memories_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  template <std::derived_from<ISceneMemory> T> bool RetrieveMemory(std::shared_ptr<T>& memory) const {
    auto it = memories_.find(Key<T>());
    if (it == memories_.end()) {
      memory = nullptr;
      return false;
    }
    memory = std::static_pointer_cast<T>(it->second);
    return true;
  }

  template <std::derived_from<ISceneMemory> T> bool HasMemory() const { return memories_.contains(Key<T>()); }

  // True when a record was removed.
  template <std::derived_from<ISceneMemory> T> bool Forget() { return memories_.erase(Key<T>()) > 0; }

  // True once for a stored record, which is removed.
  template <std::derived_from<ISceneMemory> T> bool CheckAndForget() { return Forget<T>(); }

private:
  template <class T> static std::type_index Key() { return std::type_index(typeid(T)); }

  std::unordered_map<std::type_index, std::shared_ptr<ISceneMemory>> memories_;
};

} // namespace framework
