/*
 * Picks each actor's graphic out of a spawned template instance by position in the hierarchy: the
 * instance itself, its first child, or that child's first child. Child order in the templates
 * therefore matters, while child names do not. A missing child is logged and leaves the graphic
 * unset; a missing image or skeleton is logged too, but the graphic is still made on the transform
 * that was found.
 */
#include "level/runtime/actors/builders/TemplateBuilders.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"
#include "level/runtime/actors/graphics/UIImageGraphic.h"
#include "level/runtime/actors/graphics/UISkeletalGraphic.h"

namespace level {

namespace {

// The first child, with an error naming what the template lacks when there is none.
engine::Transform* ChildOf(engine::Transform& parent, const std::string& actorId, const char* what) {
  if (parent.ChildCount() > 0) return parent.GetChild(0);
  engine::Log::Error("Actor " + actorId + ": the template \"" + parent.Owner()->Name() + "\" has no " + what);
  return nullptr;
}

// A UI image graphic over `root`; the image may be missing (then only the root serves).
std::shared_ptr<UIImageGraphic> ImageGraphicOn(engine::Transform& root, const std::string& actorId) {
  // Looked up on this very object, not below it, so an image deeper in the template is not found.
  auto* image = root.Owner()->GetComponent<engine::ui::Image>();
  if (image == nullptr) engine::Log::Error("Actor " + actorId + ": \"" + root.Owner()->Name() + "\" has no UI image");
  return std::make_shared<UIImageGraphic>(&root, image);
}

} // namespace

void ScannerActorBuilder::MakeGraphic(engine::GameObject& instance) {
  engine::Transform* t = instance.GetTransform();
  // Replaces the root's local scale instead of multiplying it: a root stored at 1 or at 3 ends at
  // 2 either way.
  t->SetLocalScale({2, 2, 2});
  Actor()->SetGraphic(std::make_shared<TransformGraphic>(t));
  SetTouchObject(&instance);
}

void FirstChildImageBuilder::MakeGraphic(engine::GameObject& instance) {
  engine::Transform* child = ChildOf(*instance.GetTransform(), Actor()->Id(), "child");
  if (child) Actor()->SetGraphic(ImageGraphicOn(*child, Actor()->Id()));
}

void OverlayImageBuilder::MakeGraphic(engine::GameObject& instance) {
  engine::Transform* child = ChildOf(*instance.GetTransform(), Actor()->Id(), "child");
  // Two steps down, each with its own error text; when the first fails the second is not tried, so
  // one error is logged, not two.
  engine::Transform* image = child ? ChildOf(*child, Actor()->Id(), "image under its first child") : nullptr;
  if (image == nullptr) return;
  Actor()->SetGraphic(ImageGraphicOn(*image, Actor()->Id()));
  // Touch goes to the image's object, not the instance root, and is left unset when the image's
  // transform was not found.
  SetTouchObject(image->Owner());
}

void ConnectPairBuilder::MakeGraphic(engine::GameObject& instance) {
  engine::Transform* child = ChildOf(*instance.GetTransform(), Actor()->Id(), "child");
  if (child == nullptr) return;
  // Unlike the image lookup, this one searches below the child as well.
  auto* skeleton = child->Owner()->GetComponentInChildren<engine::skeleton::SkeletonGraphic>();
  if (skeleton == nullptr)
    engine::Log::Error("Actor " + Actor()->Id() + ": \"" + child->Owner()->Name() + "\" holds no UI skeleton");
  Actor()->SetGraphic(std::make_shared<UISkeletalGraphic>(child, skeleton));
}

} // namespace level
