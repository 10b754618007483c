/*
 * Puts an instance of an authored template into the scene as the level's world. OnExecute resolves
 * the id to a row, the row to a template and the template to an instance, and each step throws
 * when it yields nothing. These checks come before the instance is named and parented, so a failed
 * lookup leaves the view root as it was.
 */
#include "level/runtime/commands/actors/LoadWorld.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"

namespace level::commands {

LoadWorld::LoadWorld(level::WorldRef world, std::string worldId, const game::WorldRepository* worldRepo)
    : world_(std::move(world)), worldId_(std::move(worldId)), worldRepo_(worldRepo) {}

// OnExecute does not go through here: this makes a bare object with a "Points" child and loads no
// template.
void LoadWorld::CreateTemplatePrefab(const std::string& id, const std::string& resourcePath) {
  (void)resourcePath; // the object is empty: the template fills it
  engine::Transform* root = world_->Root();
  if (root == nullptr) throw std::invalid_argument("LoadWorld: the world view is gone");
  engine::Scene* scene = root->Owner()->GetScene();
  engine::GameObject* object = scene->CreateGameObject(id);
  object->GetTransform()->SetParent(root, false);
  object->GetTransform()->SetLocalPosition({});
  engine::GameObject* points = scene->CreateGameObject("Points");
  points->GetTransform()->SetParent(object->GetTransform(), false);
  points->GetTransform()->SetLocalPosition({});
}

engine::Task<void> LoadWorld::OnExecute() {
  if (!world_) throw std::invalid_argument("LoadWorld without a world");
  // A null repository and an unknown id end in the same error below.
  auto row = worldRepo_ ? worldRepo_->GetByWorldId(worldId_) : nullptr;
  if (!row) throw std::invalid_argument("World id not found " + worldId_);
  engine::Transform* root = world_->Root();
  if (root == nullptr) throw std::invalid_argument("LoadWorld: the world view is gone");
  auto templ = engine::Templates::Load(row->TemplatePath());
  if (!templ) throw std::invalid_argument("LoadWorld: no template at " + row->TemplatePath());
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  engine::GameObject* instance =
      pool ? pool->Spawn(templ, engine::Vec3{}, engine::Quat{}) : engine::Templates::Instantiate(templ);
  if (instance == nullptr) throw std::invalid_argument("LoadWorld: " + row->TemplatePath() + " did not spawn");
  instance->SetName(worldId_);
  // Nothing resets the local position afterwards, unlike in CreateTemplatePrefab, so the placement
  // comes from the spawn position and this call.
  instance->GetTransform()->SetParent(root, true);
  // The point lookups address the root's first child.
  instance->GetTransform()->SetAsFirstSibling();
  co_return;
}

} // namespace level::commands
