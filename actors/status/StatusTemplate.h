#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/Template.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

class BaseStatus;

// A status template: the object template the pool spawns from, and an inactive copy of it
// whose status answers the questions asked before a status is made (its class, stacks,
// tags, adding condition). The copy is made on first use, and again after a scene took it.
class StatusTemplate {
public:
  StatusTemplate() = default;
  explicit StatusTemplate(engine::TemplateRef templ) : templ_(std::move(templ)) {}

  const engine::TemplateRef& Template() const { return templ_; }
  explicit operator bool() const { return static_cast<bool>(templ_); }
  // Null for an empty template or one without a status on its root.
  BaseStatus* Prototype() const;

  // The template path under `key`; an empty or missing path leaves the template empty.
  static StatusTemplate Read(engine::ComponentFields& fields, std::string_view key);

private:
  engine::TemplateRef templ_;
  mutable engine::Ref<engine::GameObject> prototype_;
};

} // namespace actors
