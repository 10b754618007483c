#include "level/commands/look/ScreenFade.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Image.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "level/commands/look/LookSupport.h"

namespace level::commands {
namespace {

// Sets the overlay image back to clear and parks the overlay: what an unfinished fade
// leaves behind must neither cover the screen nor be lost to the pool.
void ReturnClear(framework::IPoolService& pool, const engine::Ref<engine::GameObject>& overlay,
                 const engine::Ref<engine::ui::Image>& image) {
  if (engine::ui::Image* live = image.Get()) {
    engine::Color color = live->GetColor();
    color.a = 0.0f;
    live->SetColor(color);
  }
  pool.Despawn(overlay);
}

} // namespace

engine::TemplateRef ScreenFadeCommand::LoadTemplate() {
  if (engine::Resources::Exists(TemplatePath)) return engine::Templates::Load(TemplatePath);
  return engine::Templates::Load(ShippedTemplatePath);
}

void ScreenFadeCommand::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  tween_.Kill();
}

engine::Task<void> ScreenFadeCommand::OnExecute() {
  auto complete = std::make_shared<bool>(false);
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (!pool) throw std::runtime_error(std::string(TypeName()) + ": no pool service");
  engine::TemplateRef templ = LoadTemplate(); // logs what is missing
  if (!templ) throw std::runtime_error(std::string(TypeName()) + ": no overlay template");
  // One pooled overlay is what lets a fade-in pick up the opaque overlay a fade-out left.
  pool->Preload(templ, 1);
  engine::Ref<engine::GameObject> overlay(pool->Spawn(templ));
  if (!overlay.Get()) throw std::runtime_error(std::string(TypeName()) + ": the overlay could not be made");
  engine::Transform* child = overlay->GetTransform()->Find("Image");
  engine::Ref<engine::ui::Image> image(child ? child->Owner()->GetComponent<engine::ui::Image>() : nullptr);
  if (!image.Get()) {
    ReturnClear(*pool, overlay, image);
    throw std::runtime_error(std::string(TypeName()) + ": the overlay has no \"Image\" with a UI image");
  }

  const float target = targetAlpha_;
  tween_ = engine::To<float>([image] { return image.Get() ? image->GetColor().a : 0.0f; },
                             [image](float alpha) {
                               if (engine::ui::Image* live = image.Get()) {
                                 engine::Color color = live->GetColor();
                                 color.a = alpha;
                                 live->SetColor(color);
                               }
                             },
                             target, duration_)
               .SetTarget(engine::TweenTarget(image.Get()))
               .OnComplete([complete] { *complete = true; });

  look::CatchingFlagWait wait(complete, cancelSource_.Token());
  const std::exception_ptr unfinished = co_await wait;
  if (unfinished) {
    // This run's own tween only: it must not write into the overlay once it is back.
    tween_.Kill();
    ReturnClear(*pool, overlay, image);
    std::rethrow_exception(unfinished);
  }
  pool->Despawn(overlay);
}

} // namespace level::commands
