/*
 * Creates an empty world object with a "Points" child under the view root, then has
 * TextLevelEditor fill it from the layout named by the level row. The object must be in place as
 * first child before the layout loads, because the loader is given the root and not the object.
 */
#include "level/runtime/commands/actors/LoadWorldJson.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "level/runtime/world/TextLevelEditor.h"

namespace level::commands {

LoadWorldJson::LoadWorldJson(level::WorldRef world, std::string worldId, const game::WorldRepository* worldRepo)
    : world_(std::move(world)), worldId_(std::move(worldId)), worldRepo_(worldRepo) {}

engine::Task<void> LoadWorldJson::OnExecute() {
  if (!world_) throw std::invalid_argument("LoadWorld without a world");
  auto row = worldRepo_ ? worldRepo_->GetByWorldId(worldId_) : nullptr;
  engine::Transform* root = world_->Root();
  if (root == nullptr) throw std::invalid_argument("LoadWorld: the world view is gone");
  engine::Scene* scene = root->Owner()->GetScene();

  engine::GameObject* worldObject = scene->CreateGameObject(worldId_);
  worldObject->GetTransform()->SetParent(root, false);
  worldObject->GetTransform()->SetLocalPosition({});
  // The layout and the point lookups address the root's first child.
  worldObject->GetTransform()->SetAsFirstSibling();
  engine::GameObject* points = scene->CreateGameObject("Points");
  points->GetTransform()->SetParent(worldObject->GetTransform(), false);
  points->GetTransform()->SetLocalPosition({});

  // Tested after the objects are made, so an unknown id fails with the empty world object already
  // under the root.
  if (!row) throw std::invalid_argument("World id not found " + worldId_);
  level::TextLevelEditor::Load(row->TemplatePath(), root);
  co_return;
}

} // namespace level::commands
