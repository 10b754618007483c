#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "framework/presenters/BaseView.h"

namespace mansion {

// The intro's scene objects: its scenery (made from its own template as scene objects,
// inactive until the intro starts), the object the script's world is built in, the
// camera the script's camera actor wraps and the point the camera follows afterwards.
class MansionIntroView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "MansionIntroView";

  void Initialize() override;

  // The object that carries (or is given) the script's world view.
  engine::GameObject* WorldView() const { return worldView_.Get(); }
  engine::Camera* Camera() const { return camera_.Get(); }
  engine::Transform* FocusTrans() const { return forcusTrans_.Get(); }
  engine::GameObject* HomeRoot() const { return homeRoot_.Get(); }

  // "world" (a template path: the intro scenery), "worldView" and "forcusTrans" (paths
  // inside it); the camera is the scene's main camera.
  static void ReadFields(MansionIntroView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  engine::TemplateRef worldTemplate_;
  std::string worldViewPath_;
  std::string focusPath_;
  engine::Ref<engine::GameObject> worldView_;
  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Transform> forcusTrans_;
  engine::Ref<engine::GameObject> homeRoot_;
};

} // namespace mansion
