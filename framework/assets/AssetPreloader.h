#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/async/RoutineRunner.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/assets/LoadingRequest.h"
#include "framework/state/TypeNames.h"

namespace framework {

// Loads the assets a scene asks for before it is entered, strictly one after another so
// that Progress rises in equal steps, and hands them out by id and type until the next
// Clear. Ids are unique across all types.
//
// Hold it in a shared_ptr: a loading routine then keeps it alive until the routine ends.
class AssetPreloader : public std::enable_shared_from_this<AssetPreloader> {
public:
  explicit AssetPreloader(std::shared_ptr<IAssetLoader> loader);
  ~AssetPreloader();
  AssetPreloader(const AssetPreloader&) = delete;
  AssetPreloader& operator=(const AssetPreloader&) = delete;

  // A second request for an id (of any type) is refused with a warning.
  template <class T> void Request(const std::string& id, const std::string& path) {
    RequestAs(std::type_index(typeid(T)), id, path);
  }
  // Puts an asset that is already in memory under `id`; an asset already stored under
  // that id and type stays.
  template <class T> void AddAsset(const std::string& id, std::shared_ptr<T> asset) {
    AddAs(std::type_index(typeid(T)), id, LoadedAsset::Of<T>(std::move(asset)));
  }
  // Null, logged, when no such asset was loaded or added.
  template <class T> std::shared_ptr<T> GetAsset(const std::string& id) const {
    const LoadedAsset* stored = Find(std::type_index(typeid(T)), id);
    return stored ? stored->As<T>() : nullptr;
  }
  // Whether the asset is in: loaded or added. A request still waiting answers false.
  template <class T> bool HasRequest(const std::string& id) const { return Holds(std::type_index(typeid(T)), id); }

  // The loading routine, for the frame-routine scheduler. Each request is loaded in
  // turn, checked once per frame, then one frame passes before the next; a failed load
  // is logged and counts as loaded. At the end the requests are gone and IsDone is on.
  // With no request it ends at once. Clear, or a new run, ends a running one.
  engine::Task<void> LoadingProcessSynchronous();
  // Runs the loading routine on `scheduler` and waits for it.
  engine::Task<void> StartLoadingProcessParallel(engine::RoutineRunner& scheduler);

  // Gives every asset it loaded back to the loader and forgets all requests and assets.
  void Clear();

  float Progress() const { return progress_; }
  bool IsDone() const { return isDone_; }
  bool HasAnyRequest() const { return !requests_.empty(); }
  const std::vector<LoadingRequest>& Requests() const { return requests_; }

private:
  struct Stored {
    LoadedAsset asset;
    // Loaded through the loader, so released through it; added assets are not ours.
    bool loaded;
  };
  using IdMap = std::unordered_map<std::string, Stored>;

  void RequestAs(std::type_index type, const std::string& id, const std::string& path);
  void AddAs(std::type_index type, const std::string& id, LoadedAsset asset);
  const LoadedAsset* Find(std::type_index type, const std::string& id) const;
  bool Holds(std::type_index type, const std::string& id) const;
  engine::Task<LoadedAsset> StartLoad(const LoadingRequest& request);
  void Store(const LoadingRequest& request, const engine::Task<LoadedAsset>& load);
  void Release(const LoadedAsset& asset);
  // A load still running for an ended run: what it brings is handed straight back.
  void AbandonPending();

  std::shared_ptr<IAssetLoader> loader_;
  std::unordered_map<std::type_index, IdMap> resourceLookup_;
  std::vector<LoadingRequest> requests_;
  std::unordered_set<std::string> requestLookup_;
  engine::Task<LoadedAsset> pending_;
  std::uint64_t run_ = 0;
  float progress_ = 0;
  bool isDone_ = false;
};

} // namespace framework
