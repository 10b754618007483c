#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

struct lua_State;

// What the binding knows about a bound C++ class. Internal to engine/script: use
// engine::script::Class<T> to describe a class.
namespace engine::script::detail {

struct ClassInfo;
struct CallFrame;

// One C++ callable under a method name, taking minArgs to maxArgs arguments after self.
struct Overload {
  int minArgs = 0;
  int maxArgs = 0;
  // Converts the arguments, calls, parks the result; returns how many results it parked.
  // May throw: the caller turns exceptions into Lua errors.
  int (*invoke)(const void* binding, CallFrame& frame, const std::shared_ptr<void>& self) = nullptr;
  std::shared_ptr<const void> binding;
};

struct MethodGroup {
  std::string name;
  const ClassInfo* owner = nullptr;
  std::vector<Overload> overloads;
};

struct ClassInfo {
  ClassInfo(std::string className, std::type_index typeIndex) : name(std::move(className)), type(typeIndex) {}

  std::string name;
  std::type_index type;
  bool polymorphic = false;
  const ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;         // a pointer to this class as a pointer to `base`
  void* (*fromBase)(void*) = nullptr;       // checked downcast from `base`; null when not polymorphic
  const void* (*identity)(void*) = nullptr; // the address of the complete object
  std::vector<const ClassInfo*> derived;
  std::vector<std::unique_ptr<MethodGroup>> methods;
  char methodsKey = 0; // its address keys the method table in a state's registry
};

const ClassInfo* FindClass(std::type_index type);
// Throws std::logic_error naming the type when it was never bound.
const ClassInfo& RequireClass(std::type_index type, const char* mangledName);

ClassInfo& DeclareClass(std::type_index type, std::string name, bool polymorphic, const void* (*identity)(void*));
void SetBase(ClassInfo& info, std::type_index baseType, void* (*toBase)(void*), void* (*fromBase)(void*));
// A second overload with the same argument range replaces the first, so that binding a
// class twice is harmless.
void AddOverload(ClassInfo& info, std::string name, Overload overload);

// `ptr`, an object of class `from`, seen as class `to`; null unless `from` is `to` or
// derives from it.
void* Upcast(const ClassInfo* from, void* ptr, const ClassInfo* to);
// Moves (cls, ptr) down to the most derived bound class that the object really is.
void Descend(const ClassInfo*& cls, void*& ptr);

} // namespace engine::script::detail
