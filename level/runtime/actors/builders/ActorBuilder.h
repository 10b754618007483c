#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/actors/ActorFactory.h"
#include "level/runtime/actors/SimpleActor.h"

namespace level {

// What every builder shares: the actor under construction and its row between New and
// GetResult. New makes the actor on a fresh object named by the actor id (builders with
// another start override CreateSceneObject) and gives it the row's tags; the other steps do
// nothing unless a builder overrides them.
class ActorBuilder : public IActorBuilder {
public:
  explicit ActorBuilder(std::string id) : id_(std::move(id)) {}

  const std::string& Id() const override { return id_; }
  IActorBuilder& New(const std::string& id, std::shared_ptr<const game::ActorData> data) override;
  IActorBuilder& BuildGraphic() override { return *this; }
  IActorBuilder& BuildAnimator() override { return *this; }
  IActorBuilder& BuildInput() override { return *this; }
  // The actor; the builder forgets it and the row.
  std::shared_ptr<IActor> GetResult() override;

protected:
  // The object the actor is made on; a new object named `id` unless overridden.
  virtual engine::GameObject* CreateSceneObject(const std::string& id);
  virtual std::shared_ptr<SimpleActor> MakeActor(const std::string& id, engine::GameObject* sceneObject);
  // Drops what a builder kept of the last actor.
  virtual void Forget() {}

  SimpleActor* Actor() const { return actor_.get(); }
  const game::ActorData* Data() const { return data_.get(); }
  // The row's resource path; empty without a row.
  const std::string& ResourcePath() const;
  // The actor's transform, or null when its object is gone.
  engine::Transform* ActorTransform() const { return actor_ ? actor_->Transform() : nullptr; }

  // A new object `name` under `parent` at its origin.
  static engine::GameObject* CreateChild(const std::string& name, engine::Transform* parent);

private:
  std::string id_;
  std::shared_ptr<SimpleActor> actor_;
  std::shared_ptr<const game::ActorData> data_;
};

// Builders whose visual sits on a child "Graphic" at the actor's origin, which is also where
// the actor is touched.
class GraphicChildBuilder : public ActorBuilder {
public:
  using ActorBuilder::ActorBuilder;

  IActorBuilder& BuildGraphic() override;
  IActorBuilder& BuildInput() override;

protected:
  // Puts the visual on the new "Graphic" object and sets the actor's graphic.
  virtual void MakeGraphic(engine::GameObject& graphicObject) = 0;
  void Forget() override { graphicObject_.Reset(); }

private:
  engine::Ref<engine::GameObject> graphicObject_;
};

// Loads the template at `path` and spawns an instance of it through the pool service (made
// straight from the template without one). A path that names no template, or one outside the
// resource root, logs an error naming the actor (which then goes without that visual) and
// gives null.
engine::GameObject* SpawnActorTemplate(const std::string& actorId, const std::string& path);

// Builders whose visual is a template instance under the actor's object at its origin. The
// graphic step spawns it and hands it to MakeGraphic; the input step, for builders that touch,
// is MakeInput on what the graphic step chose.
class TemplateActorBuilder : public ActorBuilder {
public:
  using ActorBuilder::ActorBuilder;

  IActorBuilder& BuildGraphic() override;
  IActorBuilder& BuildInput() override;

protected:
  // Sets the actor's graphic over the new instance; the default sets none.
  virtual void MakeGraphic(engine::GameObject& instance) { (void)instance; }
  // Whether the input step puts a touch input on the touch object the graphic step chose.
  virtual bool Touchable() const { return false; }
  void SetTouchObject(engine::GameObject* object) { touchObject_ = object; }
  void Forget() override;

  engine::GameObject* Instance() const { return instance_.Get(); }

private:
  engine::Ref<engine::GameObject> instance_;
  engine::Ref<engine::GameObject> touchObject_;
};

} // namespace level
