#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Immediate commands on how an actor is drawn. Each looks its actor up when it runs, makes
// its change and finishes in the same step; an unknown id fails the run after the world's
// "Actor id not found: " error. Values go through unchanged (no clamping). Undo does
// nothing.

// Hands the alpha (0 transparent, 1 opaque) to the actor's graphic.
class SetAlpha : public BaseCommand {
  KELVRA_COMMAND(SetAlpha)

public:
  SetAlpha(level::WorldRef world, std::string actorId, float alpha)
      : world_(std::move(world)), actorId_(std::move(actorId)), alpha_(alpha) {}
  float Alpha() const { return alpha_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  float alpha_;
};

class SetSortingLayer : public BaseCommand {
  KELVRA_COMMAND(SetSortingLayer)

public:
  SetSortingLayer(level::WorldRef world, std::string actorId, std::string layerName)
      : world_(std::move(world)), actorId_(std::move(actorId)), layerName_(std::move(layerName)) {}
  const std::string& LayerName() const { return layerName_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string layerName_;
};

class SetSortingOrder : public BaseCommand {
  KELVRA_COMMAND(SetSortingOrder)

public:
  SetSortingOrder(level::WorldRef world, std::string actorId, std::int32_t order)
      : world_(std::move(world)), actorId_(std::move(actorId)), order_(order) {}
  std::int32_t Order() const { return order_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::int32_t order_;
};

class SetMaskMode : public BaseCommand {
  KELVRA_COMMAND(SetMaskMode)

public:
  SetMaskMode(level::WorldRef world, std::string actorId, level::MaskMode maskMode)
      : world_(std::move(world)), actorId_(std::move(actorId)), maskMode_(maskMode) {}
  level::MaskMode Mode() const { return maskMode_; }

  // Script text to mode: exactly "inside" or "outside"; anything else is None.
  static level::MaskMode ParseMode(const std::string& text);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  level::MaskMode maskMode_;
};

class AllowMask : public BaseCommand {
  KELVRA_COMMAND(AllowMask)

public:
  AllowMask(level::WorldRef world, std::string actorId, bool allow)
      : world_(std::move(world)), actorId_(std::move(actorId)), allow_(allow) {}
  bool Allow() const { return allow_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  bool allow_;
};

// Replaces the whole colour (alpha included) of the first UI image and of the first sprite
// on the actor's object or its active descendants; either may be missing.
class SetColorImage : public BaseCommand {
  KELVRA_COMMAND(SetColorImage)

public:
  SetColorImage(level::WorldRef world, std::string id, engine::Color color)
      : world_(std::move(world)), id_(std::move(id)), color_(color) {}
  engine::Color GetColor() const { return color_; }

  // Colour text as scripts write it ("#" and 3, 4, 6 or 8 hex digits, or a colour name).
  // Text that does not read gives transparent black, with a warning.
  static engine::Color ParseColor(const std::string& text);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string id_;
  engine::Color color_;
};

// Sets the draw mode and then the size of the first sprite on the actor's object or its
// active descendants. The mode text is read when the command runs: exactly "Sliced" or
// "Tiled", anything else is simple. No sprite fails the run.
class SetDrawMode : public BaseCommand {
  KELVRA_COMMAND(SetDrawMode)

public:
  SetDrawMode(level::WorldRef world, std::string actorId, std::string mode, engine::Vec2 size)
      : world_(std::move(world)), actorId_(std::move(actorId)), mode_(std::move(mode)), size_(size) {}
  const std::string& Mode() const { return mode_; }
  engine::Vec2 Size() const { return size_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string mode_;
  engine::Vec2 size_;
};

} // namespace level::commands
