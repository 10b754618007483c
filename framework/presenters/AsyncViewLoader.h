#pragma once

#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/Template.h"

namespace framework {

enum class AsyncLoadStatus { Succeeded, Failed };

// Loads a view's template by address when asked and places a pooled instance under its
// own rectangle, stretched over it.
class AsyncViewLoader : public engine::Component {
public:
  // The status, and the instance (null when the load failed).
  using LoadCallback = std::function<void(AsyncLoadStatus, engine::GameObject*)>;

  ~AsyncViewLoader() override;

  void SetLoadAction(LoadCallback callback) { OnLoadCompleted = std::move(callback); }
  // Starts the load; when it ends, a loaded template is spawned and placed, then
  // OnLoadCompleted hears the outcome either way. Nothing happens once the loader is gone.
  void Load();
  // Lets go of the loaded template; the instance stays where it is.
  void Unload();
  bool IsLoaded() const { return isLoaded_; }

  // Address of the view's template.
  std::string viewAssetReference;
  LoadCallback OnLoadCompleted;

private:
  static engine::Task<void> LoadRoutine(engine::Ref<AsyncViewLoader> loader, std::string address);
  void Complete(engine::TemplateRef loaded);

  engine::TemplateRef loadedTemplate_;
  bool isLoaded_ = false;
};

} // namespace framework
