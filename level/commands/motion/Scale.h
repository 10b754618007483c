#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/tween/Tween.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// The scale family: set a start scale at once, tween linearly to the end scale, wait for
// it. What is scaled, which axes, and whether cancel freezes the tween differ per command.
// Nothing is clamped: zero and negative factors are applied as given.
class ScaleCommandBase : public AutoCancelCommand {
public:
  void Cancel() noexcept override;
  const std::string& Id() const { return id_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  ScaleCommandBase(level::WorldRef world, std::string id, float scaleFrom, float scaleTo, float duration);
  ScaleCommandBase(const ScaleCommandBase&) = default;

  enum class Target { GraphicRoot, ActorTransform };
  enum class Axes { All, X, Y };
  struct Shape {
    Target target;
    Axes axes;
    bool killOnCancel;
  };
  virtual Shape GetShape() const = 0;

  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

  std::string id_;
  level::WorldRef world_;
  float scaleFrom_;
  float scaleTo_;
  float duration_;
  bool complete_ = false;
  engine::CancellationTokenSource cancelSource_;
  engine::Tween tween_;
};

// Scales the actor's drawing (its graphic root) on all axes; cancel lets it reach the end.
class Scale : public ScaleCommandBase {
  KELVRA_COMMAND(Scale)

public:
  Scale(level::WorldRef world, std::string id, float scaleFrom, float scaleTo, float duration)
      : ScaleCommandBase(std::move(world), std::move(id), scaleFrom, scaleTo, duration) {}

protected:
  Shape GetShape() const override { return {Target::GraphicRoot, Axes::All, false}; }
  engine::Task<void> OnUndo() override;
};

// Scales the actor's whole object; cancel freezes it.
class ScaleTransform : public ScaleCommandBase {
  KELVRA_COMMAND(ScaleTransform)

public:
  ScaleTransform(level::WorldRef world, std::string id, float scaleFrom, float scaleTo, float duration)
      : ScaleCommandBase(std::move(world), std::move(id), scaleFrom, scaleTo, duration) {}

protected:
  Shape GetShape() const override { return {Target::ActorTransform, Axes::All, true}; }
};

// Scales the drawing's x only (a negative end mirrors it); cancel freezes it.
class ScaleX : public ScaleCommandBase {
  KELVRA_COMMAND(ScaleX)

public:
  ScaleX(level::WorldRef world, std::string id, float scaleFrom, float scaleTo, float duration)
      : ScaleCommandBase(std::move(world), std::move(id), scaleFrom, scaleTo, duration) {}

protected:
  Shape GetShape() const override { return {Target::GraphicRoot, Axes::X, true}; }
};

// Scales the drawing's y only; cancel freezes it.
class ScaleY : public ScaleCommandBase {
  KELVRA_COMMAND(ScaleY)

public:
  ScaleY(level::WorldRef world, std::string id, float scaleFrom, float scaleTo, float duration)
      : ScaleCommandBase(std::move(world), std::move(id), scaleFrom, scaleTo, duration) {}

protected:
  Shape GetShape() const override { return {Target::GraphicRoot, Axes::Y, true}; }
};

} // namespace level::commands
