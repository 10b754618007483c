/*
 * Builds one actor from a row, hangs it under the world's root and, for a mock, dresses it as a
 * coloured placeholder with a floating label. The constructors, SetName and Demo only store
 * settings, so a missing world or repository shows up as an error when OnExecute runs. OnExecute
 * goes from row to world to scene object, then hands mocks to DecorateMock.
 */
#include "level/runtime/commands/actors/CreateActor.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "level/runtime/commands/actors/ActorDebugView.h"

namespace level::commands {
namespace {

constexpr const char* kMockRow = "Mock";

// Through the pool like every spawned template; a scene without one still gets its label.
level::ActorDebugView* SpawnLabel(const engine::TemplateRef& label) {
  // A null result from here only costs the label: DecorateMock skips its label steps and the actor
  // is still made.
  if (auto pool = framework::ServiceLocator::GetService<framework::IPoolService>())
    return pool->Spawn<level::ActorDebugView>(label, engine::Vec3{}, engine::Quat::Identity());
  engine::GameObject* instance = engine::Templates::Instantiate(label);
  if (instance == nullptr) return nullptr;
  auto* view = instance->GetComponent<level::ActorDebugView>();
  if (view == nullptr) engine::Log::Error("The actor label template has no ActorDebugView");
  return view;
}

} // namespace

// The one string serves as both row and actor id. It is copied into templateId_ before being moved
// into id_, which relies on templateId_ being declared first in the class.
CreateActor::CreateActor(std::string templateId, const game::SheetRepository<game::ActorData>* actorRepo,
                         level::WorldRef world)
    : templateId_(templateId), id_(std::move(templateId)), actorRepo_(actorRepo), world_(std::move(world)) {}

CreateActor::CreateActor(std::string id, std::string templateId,
                         const game::SheetRepository<game::ActorData>* actorRepo, level::WorldRef world)
    : templateId_(std::move(templateId)), id_(std::move(id)), actorRepo_(actorRepo), world_(std::move(world)) {}

std::shared_ptr<CreateActor> CreateActor::SetName(std::string name) {
  name_ = std::move(name);
  return SelfAs<CreateActor>();
}

// Replaces the row but not the id: a command made with "crate" and then Demo(2, 3) builds actor
// "crate" from the row "Mock".
std::shared_ptr<CreateActor> CreateActor::Demo(float w, float h) {
  mock_ = true;
  templateId_ = kMockRow;
  width_ = w;
  height_ = h;
  return SelfAs<CreateActor>();
}

engine::Task<void> CreateActor::OnExecute() {
  if (!world_) throw std::invalid_argument("CreateActor " + id_ + " without a world");
  if (actorRepo_ == nullptr) throw std::invalid_argument("CreateActor " + id_ + " without actor rows");
  std::shared_ptr<level::World> world = world_.Lock();
  // Nothing is built for a level whose scene objects are gone.
  engine::Transform* root = world->Root();
  if (root == nullptr) throw std::runtime_error("CreateActor " + id_ + ": the world view is gone");
  // The repository logs a missing row, the world then refuses to build.
  std::shared_ptr<const game::ActorData> row = actorRepo_->Get(templateId_);
  std::shared_ptr<level::IActor> actor = world->BuildActor(id_, row);
  if (!actor) throw std::runtime_error("the builder of " + templateId_ + " made no actor for " + id_);

  engine::Transform* transform = actor->Transform();
  if (transform == nullptr) throw std::runtime_error("actor " + id_ + " has no scene object");
  transform->SetParent(root, false);
  // Set after parenting, so zero means the root's own origin.
  transform->SetLocalPosition({});

  if (!name_.empty()) actor->SceneObject()->SetName(name_);
  if (mock_) DecorateMock(*actor, actor);
  co_return;
}

void CreateActor::DecorateMock(level::IActor& actor, const std::shared_ptr<level::IActor>& shared) const {
  // The size is applied as scale: Demo(2, 3) gives {2, 3, 1}.
  actor.Transform()->SetLocalScale({width_, height_, 1});

  level::ActorDebugView* label = nullptr;
  if (engine::TemplateRef labelTemplate = level::ActorDebugView::LabelTemplate()) label = SpawnLabel(labelTemplate);
  if (label) label->SetId(actor.Id());

  if (auto* renderer = actor.SceneObject()->GetComponentInChildren<engine::SpriteRenderer>()) {
    const float r = engine::Random::Value();
    const float g = engine::Random::Value();
    const float b = engine::Random::Value();
    renderer->SetColor({r, g, b, 1});
  }

  if (label) {
    // The label shares ownership, so the actor stays in memory while the label points at it, even
    // once its scene object is gone.
    label->SetActor(shared);
    // Half the height: a mock 3 high gets its label 1.5 above the actor's position.
    label->SetOffset({0, height_ * 0.5f, 0});
  }
}

} // namespace level::commands
