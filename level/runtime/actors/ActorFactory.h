#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "game/data/SheetRecords.h"
#include "level/runtime/actors/IActor.h"

namespace level {

// Makes one kind of actor, one actor at a time: New, BuildGraphic, BuildAnimator,
// BuildInput, GetResult. GetResult forgets the actor, ready for the next one.
class IActorBuilder {
public:
  virtual ~IActorBuilder() = default;
  virtual const std::string& Id() const = 0;
  virtual IActorBuilder& New(const std::string& id, std::shared_ptr<const game::ActorData> data) = 0;
  virtual IActorBuilder& BuildGraphic() = 0;
  virtual IActorBuilder& BuildAnimator() = 0;
  virtual IActorBuilder& BuildInput() = 0;
  virtual std::shared_ptr<IActor> GetResult() = 0;
};

// The builders by the actor rows' BuilderType.
class ActorFactory {
public:
  ActorFactory& AddBuilder(std::shared_ptr<IActorBuilder> builder);
  // Null with the error "Builder id not found: " + id.
  IActorBuilder* GetBuilder(const std::string& id) const;

private:
  std::unordered_map<std::string, std::shared_ptr<IActorBuilder>> builders_;
};

} // namespace level
