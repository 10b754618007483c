#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace framework {

// Marker for everything the ServiceLocator keeps.
class IService {
public:
  virtual ~IService() = default;
};

// One service per interface type, filled once at start-up. Main thread only.
class ServiceLocator {
public:
  // T is spelled out at the call (Register<IAudioService>(audio)): deducing it from the
  // argument would file the service under its concrete class, where nobody looks.
  template <class T> static void Register(std::type_identity_t<std::shared_ptr<T>> service) {
    static_assert(std::is_base_of_v<IService, T>, "services implement IService");
    Services()[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
  }

  // Null when nothing was registered under T.
  template <class T> static std::shared_ptr<T> GetService() {
    static_assert(std::is_base_of_v<IService, T>, "services implement IService");
    auto& services = Services();
    auto it = services.find(std::type_index(typeid(T)));
    if (it == services.end()) return nullptr;
    // Stored as the T it was registered as, so the cast back is exact.
    return std::static_pointer_cast<T>(it->second);
  }

  // For tests and shutdown only: the game never removes a service.
  static void Clear();

private:
  static std::unordered_map<std::type_index, std::shared_ptr<void>>& Services();
};

} // namespace framework
