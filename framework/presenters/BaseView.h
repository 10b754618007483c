#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "framework/controllers/SceneFlowForward.h"

namespace framework {

// A displayed screen object on a canvas: it only raises button events and shows or
// hides itself, switching its canvas, canvas group, raycasters and object together.
// A view without a canvas logs at Initialize and then ignores Show and Hide.
class BaseView : public engine::Component {
public:
  ~BaseView() override;

  // Once: activates the object and finds the canvas and every raycaster below it.
  virtual void Initialize();
  // Runs when the view's component is destroyed.
  virtual void Dispose() {}
  virtual void Show();
  virtual void Hide();

  bool Initialized() const { return initialized_; }
  // The canvas is enabled.
  bool IsShowing() const;

  // The presenter that added the view; null once that presenter is gone.
  BaseViewPresenter<>* ViewPresenter() const;
  void SetViewPresenter(BaseViewPresenter<>* presenter);

  engine::Event<> OnShowing;

protected:
  BaseView();

  engine::ui::Canvas* GetCanvas() const { return canvas_.Get(); }
  // The object's canvas group, added on first use when it has none.
  engine::ui::CanvasGroup* GetCanvasGroup();

  void OnDestroy() override;

private:
  engine::Ref<engine::ui::Canvas> canvas_;
  std::vector<engine::Ref<engine::ui::GraphicRaycaster>> graphicRaycasters_;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup_;
  BaseViewPresenter<>* viewPresenter_ = nullptr;
  std::weak_ptr<const void> viewPresenterAlive_;
  bool initialized_ = false;
};

} // namespace framework
