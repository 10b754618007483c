#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace framework {

// One asset to preload: its id, its address in the asset system and its type.
struct LoadingRequest {
  std::string Id;
  std::string Path;
  std::type_index AssetType;

  LoadingRequest(std::string id, std::string path, std::type_index assetType);
  template <class T> static LoadingRequest Of(std::string id, std::string path) {
    return LoadingRequest(std::move(id), std::move(path), std::type_index(typeid(T)));
  }

  // The four-line form used in failure messages.
  std::string ToString() const;

  bool operator==(const LoadingRequest& other) const = default;
};

} // namespace framework

// Requests hash by id alone.
template <> struct std::hash<framework::LoadingRequest> {
  std::size_t operator()(const framework::LoadingRequest& request) const noexcept {
    return std::hash<std::string>()(request.Id);
  }
};
