/*
 * Builds actors in steps: New makes the scene object and the actor, the build steps add parts, and
 * GetResult hands the actor over and clears the builder. The graphic step must come before the
 * input step, because it records the object that the touch input goes on. A step whose object is
 * missing returns without effect, so the chain still yields an actor, which falls back on the
 * shared null parts.
 */
#include "level/runtime/actors/builders/ActorBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"
#include "framework/transitions/PoolAccess.h"
#include "level/runtime/actors/inputs/TouchInput.h"

namespace level {

IActorBuilder& ActorBuilder::New(const std::string& id, std::shared_ptr<const game::ActorData> data) {
  // Nothing of the last actor carries over, even when its GetResult never came.
  Forget();
  actor_.reset();
  // Stored before the two creation calls, so overrides of them can read the row.
  data_ = std::move(data);
  // The object is created before MakeActor is entered, so an override of the first can leave state
  // for the second, as CameraBuilder does.
  actor_ = MakeActor(id, CreateSceneObject(id));
  if (data_) actor_->Tagger().AddTags(data_->Tags());
  return *this;
}

std::shared_ptr<IActor> ActorBuilder::GetResult() {
  Forget();
  data_.reset();
  // Without a preceding New this gives null.
  return std::exchange(actor_, nullptr);
}

engine::GameObject* ActorBuilder::CreateSceneObject(const std::string& id) { return engine::CreateGameObject(id); }

std::shared_ptr<SimpleActor> ActorBuilder::MakeActor(const std::string& id, engine::GameObject* sceneObject) {
  return std::make_shared<SimpleActor>(id, sceneObject);
}

const std::string& ActorBuilder::ResourcePath() const {
  // Static, because the returned reference must outlive the call.
  static const std::string none;
  return data_ ? data_->ResourcePath() : none;
}

engine::GameObject* ActorBuilder::CreateChild(const std::string& name, engine::Transform* parent) {
  if (parent == nullptr || parent->Owner()->GetScene() == nullptr) return nullptr;
  engine::GameObject* child = parent->Owner()->GetScene()->CreateGameObject(name, parent);
  child->GetTransform()->SetLocalPosition({0, 0, 0});
  return child;
}

IActorBuilder& GraphicChildBuilder::BuildGraphic() {
  engine::GameObject* graphic = CreateChild("Graphic", ActorTransform());
  if (graphic == nullptr) return *this;
  // Stored before MakeGraphic, so the child can still take touches when that call sets no graphic.
  graphicObject_ = graphic;
  MakeGraphic(*graphic);
  return *this;
}

IActorBuilder& GraphicChildBuilder::BuildInput() {
  if (engine::GameObject* graphic = graphicObject_.Get(); graphic && Actor())
    Actor()->SetInput(std::make_shared<TouchInput>(graphic));
  return *this;
}

engine::GameObject* SpawnActorTemplate(const std::string& actorId, const std::string& path) {
  // Templates resolve paths inside the resource root only; a refused or missing path is logged there.
  engine::TemplateRef templ = path.empty() ? nullptr : engine::Templates::Load(path);
  if (!templ) {
    engine::Log::Error("Actor " + actorId + ": no template at \"" + path + "\"");
    return nullptr;
  }
  engine::GameObject* instance = framework::SpawnFromPool(templ);
  if (instance == nullptr) engine::Log::Error("Actor " + actorId + ": the template \"" + path + "\" made nothing");
  return instance;
}

IActorBuilder& TemplateActorBuilder::BuildGraphic() {
  engine::Transform* parent = ActorTransform();
  if (parent == nullptr) return *this;
  engine::GameObject* instance = SpawnActorTemplate(Actor()->Id(), ResourcePath());
  if (instance == nullptr) return *this;
  engine::Transform* t = instance->GetTransform();
  t->SetParent(parent, false);
  t->SetLocalPosition({0, 0, 0});
  instance_ = instance;
  MakeGraphic(*instance);
  return *this;
}

IActorBuilder& TemplateActorBuilder::BuildInput() {
  // A subclass needs both halves: Touchable returning true, and a SetTouchObject call during the
  // graphic step.
  if (Touchable() && Actor())
    if (engine::GameObject* object = touchObject_.Get()) Actor()->SetInput(std::make_shared<TouchInput>(object));
  return *this;
}

// Drops the references only. GetResult calls this on a finished actor, whose instance must stay in
// place.
void TemplateActorBuilder::Forget() {
  instance_.Reset();
  touchObject_.Reset();
}

} // namespace level
