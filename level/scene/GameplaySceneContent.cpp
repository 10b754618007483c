/*
 * Assembles the gameplay scene in code and animates the stars of its win effect.
 * BuildGameplayScene makes the camera under its rig, the world view, the canvas and the
 * controller, then connects them through the public refs of the controller and its presenter; a
 * canvas or canvas part that cannot be found is logged and the build goes on. The win effect is a
 * template made by a builder, so the controller can preload and spawn it through the pool, and
 * WinBurst starts afresh whenever its object is enabled.
 */
#include "level/scene/GameplaySceneContent.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "engine/render/SpriteLoading.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/context/TransitionFxController.h"
#include "framework/utils/ParticleAutoDestruct.h"
#include "level/scene/GameplayPresenter.h"
#include "level/scene/GameplayScene.h"

namespace level {

namespace {

// WinBurst spreads its children evenly, so ten stars fly 360 / 10 = 36 degrees apart.
constexpr int kBurstStars = 10;
constexpr const char* kCanvasTemplate = "Templates/Gameplay/GameplayCanvas";
constexpr const char* kEnterTemplate = "Templates/Gameplay/EnterTransition";
constexpr const char* kExitTemplate = "Templates/Gameplay/ExitTransition";
constexpr const char* kStarSprite = "Sprites/Props/Star";

// Gives null, after one log line, both when the path finds no child and when the child has no T.
// The root must not be null.
template <class T> T* ChildComponent(engine::GameObject* root, const char* path) {
  engine::Transform* child = root->GetTransform()->Find(path);
  T* component = child ? child->Owner()->GetComponent<T>() : nullptr;
  if (!component) engine::Log::Error(std::string(kCanvasTemplate) + ": nothing usable at " + path);
  return component;
}

engine::TemplateRef WinEffectTemplate() {
  // The static local makes the template on the first call; later calls share it.
  static engine::TemplateRef ref = engine::Template::FromBuilder("WinEffect", [](engine::GameObject& root) {
    const auto sprites = engine::LoadSpritesAt(kStarSprite);
    for (int i = 0; i < kBurstStars; ++i) {
      engine::GameObject* star = root.GetScene()->CreateGameObject("Star" + std::to_string(i));
      star->GetTransform()->SetParent(root.GetTransform(), false);
      auto* renderer = star->AddComponent<engine::SpriteRenderer>();
      // Without a sprite the star object is still made, so the number of children, and with it the
      // angles, stays the same.
      if (!sprites.empty()) renderer->SetSprite(sprites.front());
      renderer->SetSortingLayerName("Foreground");
      renderer->SetSortingOrder(100);
    }
    root.AddComponent<WinBurst>();
    // Slightly longer than WinBurst's default duration of 1.2, so the stars have faded out before
    // this time is up. Raise both together, or the burst may be cut short.
    root.AddComponent<framework::ParticleAutoDestruct>()->SetDuration(1.3f);
  });
  return ref;
}

} // namespace

// A burst from the pool can be enabled again with its old age, so the age restarts here. Calling
// Update at once moves the stars back to the centre and restores their opacity instead of showing
// them where the last burst left them.
void WinBurst::OnEnable() {
  age_ = 0;
  Update();
}

// With the defaults, an age of 0.6 gives t = 0.6 / 1.2 = 0.5: each star is 3.0 * 0.6 = 1.8 from
// the centre, at scale 0.6 + 0.3 = 0.9 and alpha 0.5.
void WinBurst::Update() {
  age_ += engine::Time::DeltaTime();
  engine::Transform* root = GetTransform();
  const std::size_t count = root->ChildCount();
  // A duration of zero or less counts as already over, which avoids the division and leaves the
  // stars invisible.
  const float t = duration > 0 ? engine::math::Clamp01(age_ / duration) : 1.0f;
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* star = root->GetChild(i);
    // The angle is the child's share of a full turn: of ten stars, number 0 flies right and number
    // 5, at half a turn, flies left.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count == 0 ? 1 : count);
    // Uses the age and not the clamped t, so the stars keep moving at the same speed after the
    // fade is over.
    const float distance = speed * age_;
    star->SetLocalPosition(engine::Vec3(std::cos(angle) * distance, std::sin(angle) * distance, 0));
    const float scale = 0.6f + 0.6f * t;
    star->SetLocalScale(engine::Vec3(scale, scale, 1));
    if (auto* renderer = star->Owner()->GetComponent<engine::SpriteRenderer>()) {
      engine::Color color = renderer->GetColor();
      // Only alpha is replaced, so a tint set on the renderer survives.
      color.a = 1.0f - t;
      renderer->SetColor(color);
    }
  }
}

void BuildGameplayScene(engine::Scene& scene) {
  // The camera sits under a rig that a level's "Camera" actor takes over.
  engine::GameObject* rig = scene.CreateGameObject("CameraRig");
  rig->AddComponent<engine::CameraRig>();
  rig->AddComponent<engine::CameraFit>();
  engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->GetTransform()->SetParent(rig->GetTransform(), false);
  cameraObject->SetTag(engine::Camera::MainCameraTag);
  // Set back from the z = 0 plane, where the controller spawns the win effect.
  cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(6.4f);
  camera->SetBackgroundColor({0.12f, 0.16f, 0.26f, 1});
  auto* effect = cameraObject->AddComponent<engine::ScreenTransitionEffect>();
  auto* fx = cameraObject->AddComponent<framework::TransitionFxController>();
  fx->screenTransition = engine::Ref<engine::ScreenTransitionEffect>(effect);

  auto* worldView = scene.CreateGameObject("WorldView")->AddComponent<PrefabWorldView>();

  engine::GameObject* canvas = engine::Templates::Instantiate(kCanvasTemplate);
  if (!canvas) {
    engine::Log::Error(std::string("The gameplay overlay could not be made from ") + kCanvasTemplate);
    // A bare canvas stands in, so the presenter still has an object to sit on and the level can
    // run without its overlay.
    canvas = scene.CreateGameObject("GameplayCanvas");
    canvas->AddComponent<engine::ui::Canvas>();
  }
  auto* presenter = canvas->AddComponent<GameplayPresenter>();
  auto* controller = scene.CreateGameObject("GameplayScene")->AddComponent<GameplayScene>();
  controller->SetScenePresenter(presenter);
  // These refs must be filled before the controller enters, as EnterSequence reads them; without a
  // world view it can begin no level.
  controller->worldView = engine::Ref<BaseWorldView>(worldView);
  controller->camera = engine::Ref<engine::Camera>(camera);
  controller->winEffect = WinEffectTemplate();
  controller->enterTransition = engine::Templates::Load(kEnterTemplate);
  controller->exitTransition = engine::Templates::Load(kExitTemplate);
  // LevelText tells the loaded canvas from the bare one. The bare canvas has none of the three
  // parts, so the lookups are skipped instead of logging an error for each.
  if (canvas->GetTransform()->Find("LevelText")) {
    presenter->levelText = engine::Ref<engine::ui::Text>(ChildComponent<engine::ui::Text>(canvas, "LevelText"));
    presenter->replayButton = engine::Ref<engine::ui::Button>(ChildComponent<engine::ui::Button>(canvas, "Replay"));
    controller->loadingCanvasGroup =
        engine::Ref<engine::ui::CanvasGroup>(ChildComponent<engine::ui::CanvasGroup>(canvas, "LoadingCover"));
  }
  // Both start hidden. On entering, the controller raises the cover itself and asks the presenter
  // for the caption once the script is done.
  if (presenter->levelText) presenter->levelText->Owner()->SetActive(false);
  if (controller->loadingCanvasGroup) controller->loadingCanvasGroup->Owner()->SetActive(false);
}

} // namespace level
