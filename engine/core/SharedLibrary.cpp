#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include <deque>

namespace engine {

namespace {

// A deque, so a record stays where it is as more are added. The handles are never closed.
std::deque<SharedLibrary>& Libraries() {
  static std::deque<SharedLibrary> libraries;
  return libraries;
}

} // namespace

const SharedLibrary* SharedLibrary::Load(std::string_view fileName, std::string& error) {
  for (const auto& library : Libraries()) {
    if (library.fileName_ == fileName) return &library;
  }
  const std::string name(fileName);
  // Lazy binding: only the functions a run calls are resolved. Local: its symbols do not
  // stand in for anything the program or later libraries look up by name.
  void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = "cannot load " + name + (why ? std::string(": ") + why : std::string());
    return nullptr;
  }
  return &Libraries().emplace_back(Key{}, name, handle);
}

std::vector<std::string> SharedLibrary::Loaded() {
  std::vector<std::string> names;
  for (const auto& library : Libraries())
    names.push_back(library.fileName_);
  return names;
}

void* SharedLibrary::Symbol(const char* name) const { return ::dlsym(handle_, name); }

} // namespace engine
