#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class SceneManager;
class Transform;

// A named set of root game objects, owned by a SceneManager. Objects made in a scene
// stay in it until destroyed, moved to another scene, or the scene is unloaded.
class Scene {
public:
  // Only a SceneManager can make one.
  class CreateKey {
    friend class SceneManager;
    CreateKey() = default;
  };
  Scene(CreateKey, SceneManager& manager, std::string name);
  // Frees what is left without callbacks; SceneManager::UnloadScene runs them first.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  // False from the moment an unload starts.
  bool IsLoaded() const { return loaded_; }
  SceneManager& Manager() const { return *manager_; }

  // A new active object with an identity local pose. With a parent it becomes that
  // parent's last child and lives in the parent's scene, which may not be this one.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  // A copy, so callers may create or destroy objects while they walk it.
  std::vector<GameObject*> RootObjects() const;
  std::size_t RootCount() const { return roots_.size(); }
  // The first root with this name.
  GameObject* FindRoot(std::string_view name) const;

private:
  friend class SceneManager;
  friend class Transform;

  SceneManager* manager_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool loaded_ = true;
};

} // namespace engine
