#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A platform library opened when it is first needed (dlopen), so that a run which never
// needs it never maps it, nor the libraries it pulls in. A library stays loaded until the
// process ends: nothing that came from it can outlive it.
class SharedLibrary {
public:
  // The library by its file name ("libcurl.so.4"): loaded on the first call, the same one
  // after. Null, with `error` set, when it cannot be loaded.
  static const SharedLibrary* Load(std::string_view fileName, std::string& error);
  // The file names of the libraries loaded through Load so far, in load order.
  static std::vector<std::string> Loaded();

  // The address of an exported symbol; null when the library has none of that name.
  void* Symbol(const char* name) const;

  // Sets `function` to the library's function `name`: false, with `error` naming the symbol,
  // when there is none.
  template <class Function> bool Bind(const char* name, Function*& function, std::string& error) const {
    function = reinterpret_cast<Function*>(Symbol(name));
    if (!function) error = fileName_ + " has no " + name;
    return function != nullptr;
  }

  const std::string& FileName() const { return fileName_; }

  struct Key {
  private:
    friend class SharedLibrary;
    Key() = default;
  };
  SharedLibrary(Key, std::string fileName, void* handle) : fileName_(std::move(fileName)), handle_(handle) {}

private:
  std::string fileName_;
  void* handle_;
};

} // namespace engine
