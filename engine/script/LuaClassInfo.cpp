/*
 * Keeps one map of bound classes and walks the inheritance links between them. A class is declared
 * first, then given its base and its overloads; Upcast and Descend later follow those links to
 * adjust an object's address. The links are raw pointers, which hold because each ClassInfo sits
 * on the heap and nothing here removes one.
 */
#include "engine/script/LuaClassInfo.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/TypeName.h"

namespace engine::script::detail {
namespace {

// Bindings are described once, at start-up, and shared by every state.
std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>>& Classes() {
  static std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes;
  return classes;
}

ClassInfo* FindMutable(std::type_index type) {
  auto& classes = Classes();
  auto it = classes.find(type);
  return it == classes.end() ? nullptr : it->second.get();
}

} // namespace

const ClassInfo* FindClass(std::type_index type) { return FindMutable(type); }

const ClassInfo& RequireClass(std::type_index type, const char* mangledName) {
  if (const ClassInfo* info = FindClass(type)) return *info;
  throw std::logic_error("no Lua binding for " + Demangle(mangledName));
}

// Declaring a type again under the same name answers the first entry, which keeps its own
// polymorphic and identity.
ClassInfo& DeclareClass(std::type_index type, std::string name, bool polymorphic, const void* (*identity)(void*)) {
  if (ClassInfo* existing = FindMutable(type)) {
    if (existing->name != name) throw std::logic_error("Lua class " + existing->name + " is bound again as " + name);
    return *existing;
  }
  auto info = std::make_unique<ClassInfo>(std::move(name), type);
  info->polymorphic = polymorphic;
  info->identity = identity;
  ClassInfo& ref = *info;
  Classes().emplace(type, std::move(info));
  return ref;
}

void SetBase(ClassInfo& info, std::type_index baseType, void* (*toBase)(void*), void* (*fromBase)(void*)) {
  ClassInfo* base = FindMutable(baseType);
  if (!base) throw std::logic_error("Lua class " + info.name + ": bind its base class first");
  if (info.base == base) return;
  if (info.base) throw std::logic_error("Lua class " + info.name + " already has the base " + info.base->name);
  info.base = base;
  info.toBase = toBase;
  info.fromBase = fromBase;
  // Descend finds subclasses through this list; the early return above keeps a repeated call from
  // listing the class twice.
  base->derived.push_back(&info);
}

void AddOverload(ClassInfo& info, std::string name, Overload overload) {
  MethodGroup* group = nullptr;
  for (auto& existing : info.methods) {
    if (existing->name == name) group = existing.get();
  }
  if (!group) {
    // Each group has its own allocation, because method closures in Lua hold its address while
    // this vector may still grow.
    info.methods.push_back(std::make_unique<MethodGroup>());
    group = info.methods.back().get();
    group->name = std::move(name);
    group->owner = &info;
  }
  for (Overload& existing : group->overloads) {
    if (existing.minArgs == overload.minArgs && existing.maxArgs == overload.maxArgs) {
      existing = std::move(overload);
      return;
    }
  }
  group->overloads.push_back(std::move(overload));
}

// With C deriving from B and B from A, going from C to A calls C's toBase, then B's.
void* Upcast(const ClassInfo* from, void* ptr, const ClassInfo* to) {
  while (from && from != to) {
    if (!from->base) return nullptr;
    ptr = from->toBase(ptr);
    from = from->base;
  }
  return from ? ptr : nullptr;
}

void Descend(const ClassInfo*& cls, void*& ptr) {
  bool moved = true;
  while (moved) {
    moved = false;
    for (const ClassInfo* derived : cls->derived) {
      if (!derived->fromBase) continue;
      if (void* down = derived->fromBase(ptr)) {
        cls = derived;
        ptr = down;
        moved = true;
        // The loop runs over the old class's list, so it must stop once cls has changed; the outer
        // loop then tries the next level down.
        break;
      }
    }
  }
}

} // namespace engine::script::detail
