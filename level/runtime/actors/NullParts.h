#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "level/runtime/actors/ActorParts.h"

namespace level {

// The shared part of every actor without a graphic. Its root is one "FakeRoot" object in
// the persistent scene, made again if something destroyed it.
class NullGraphic : public IGraphic {
public:
  static NullGraphic& Value();

  engine::Transform* GraphicRoot() override;
  Bounds GetBounds() override { return {}; }
  void SetSortingOrder(int) override {}
  void SetSortingLayer(const std::string&) override {}
  void ChangeSkin(const std::string&) override {}
  void AllowMask(bool) override {}
  void SetMaskMode(MaskMode) override {}
  void SetAlpha(float) override {}
  std::vector<WorldPoint> FindPoints(const std::string&) override { return {}; }
  bool IsFullyVisible(const engine::Camera*) override { return false; }
  void LookAt(engine::Transform*) {}

private:
  engine::Ref<engine::GameObject> fakeRoot_;
};

class NullAnimator : public IAnimator {
public:
  static NullAnimator& Value();
  std::string CurrentAnimationName() override { return {}; }
  void PlayAnimation(const std::string&, bool) override {}
  void Refresh() override {}
  float GetDuration(const std::string&) override { return 0; }
};

// Handlers of an input's two events: in order added, the last occurrence removed.
class InputEvents {
public:
  void Add(const framework::Callback<>& handler) { handlers_.push_back(handler); }
  void Remove(const framework::Callback<>& handler);
  // Walks a snapshot: handlers may remove themselves.
  void Raise() const;
  std::size_t Count() const { return handlers_.size(); }

private:
  std::vector<framework::Callback<>> handlers_;
};

// Keeps subscriptions and never raises; also what the UI input is.
class NullInput : public IInput {
public:
  static NullInput& Value();
  void AddOnSelected(const framework::Callback<>& h) override { selected_.Add(h); }
  void RemoveOnSelected(const framework::Callback<>& h) override { selected_.Remove(h); }
  void AddOnDeselected(const framework::Callback<>& h) override { deselected_.Add(h); }
  void RemoveOnDeselected(const framework::Callback<>& h) override { deselected_.Remove(h); }
  bool IsActive() const override { return false; }
  bool IsSelected() const override { return false; }
  bool Draggable() const override { return draggable_; }
  void SetDraggable(bool draggable) override { draggable_ = draggable; }
  void SetActive(bool) override {}

private:
  InputEvents selected_;
  InputEvents deselected_;
  bool draggable_ = false;
};

} // namespace level
