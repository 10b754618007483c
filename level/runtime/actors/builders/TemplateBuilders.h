#pragma once

#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// The template builders: each puts an instance of the row's template under the actor's
// object and differs only in the graphic it takes from the instance and whether it touches.

// Template instance only; the actor has no graphic.
class DialogBuilder final : public TemplateActorBuilder {
public:
  DialogBuilder() : TemplateActorBuilder("Dialog") {}
};

class EraserBuilder final : public TemplateActorBuilder {
public:
  EraserBuilder() : TemplateActorBuilder("Eraser") {}
};

class HintBuilder final : public TemplateActorBuilder {
public:
  HintBuilder() : TemplateActorBuilder("Hint") {}
};

class ABOptionsBuilder final : public TemplateActorBuilder {
public:
  ABOptionsBuilder() : TemplateActorBuilder("ABOptions") {}
};

// The instance at twice its template's size, as a plain transform graphic, touched on itself.
class ScannerActorBuilder final : public TemplateActorBuilder {
public:
  ScannerActorBuilder() : TemplateActorBuilder("Scanner") {}

protected:
  void MakeGraphic(engine::GameObject& instance) override;
  bool Touchable() const override { return true; }
};

// The UI image of the instance's first child is the graphic.
class FirstChildImageBuilder : public TemplateActorBuilder {
public:
  using TemplateActorBuilder::TemplateActorBuilder;

protected:
  void MakeGraphic(engine::GameObject& instance) override;
};

class ChatBuilder final : public FirstChildImageBuilder {
public:
  ChatBuilder() : FirstChildImageBuilder("Chat") {}
};

class ConnectPointsBuilder final : public FirstChildImageBuilder {
public:
  ConnectPointsBuilder() : FirstChildImageBuilder("ConnectPoints") {}
};

class AimBuilder final : public FirstChildImageBuilder {
public:
  AimBuilder() : FirstChildImageBuilder("Aim") {}
};

// The UI image of the instance's first child's first child is the graphic, touched there.
class OverlayImageBuilder final : public TemplateActorBuilder {
public:
  OverlayImageBuilder() : TemplateActorBuilder("OverlayImage") {}

protected:
  void MakeGraphic(engine::GameObject& instance) override;
  bool Touchable() const override { return true; }
};

// The instance's first child with the first UI skeleton in it or below it. No scene
// registers it.
class ConnectPairBuilder final : public TemplateActorBuilder {
public:
  ConnectPairBuilder() : TemplateActorBuilder("ConnectPair") {}

protected:
  void MakeGraphic(engine::GameObject& instance) override;
};

} // namespace level
