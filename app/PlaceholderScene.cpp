/*
 * Builds a small test picture from two generated white textures, a square and a disc, which Shape
 * places, scales and tints. The camera comes first, then the shapes, then a home canvas from a
 * template. One square carries a Spinner, so its turning shows that frames advance. If the
 * template or its button is missing, the camera and shapes remain.
 */
#include "PlaceholderScene.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"

namespace app {
namespace {
using engine::Color;
using engine::Image;
using engine::Vec2;
using engine::Vec3;

Image Square(int size) {
  // Four bytes per pixel, all 255, give opaque white, so the renderer's colour alone decides how a
  // shape looks. The cast makes the product a size_t before it can overflow an int.
  Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 255)};
  return image;
}

// White disc with a one-pixel soft edge.
Image Disc(int size) {
  Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 255)};
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the half. For size 128 the radius is 64: the pixel
      // at x 127, y 64 lies about 63.5 away, so its alpha is about 0.5 and is stored as 127. A
      // corner lies about 89.8 away and clamps to 0.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      float a = engine::math::Clamp01(r - d);
      // Offset 3 is the alpha byte. Red, green and blue stay 255 even where the pixel is clear, so
      // the soft edge has no dark rim.
      image.rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return image;
}

// Turns its object at a steady rate, to show that frames run.
class Spinner : public engine::Component {
public:
  explicit Spinner(float degreesPerSecond) : speed_(degreesPerSecond) {}

protected:
  void Update() override {
    auto* t = GetTransform();
    Vec3 e = t->LocalEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per
    // second at 1/60 s is 1.5 degrees a frame.
    t->SetLocalEulerAngles({e.x, e.y, e.z + speed_ * engine::Time::DeltaTime()});
  }

private:
  float speed_;
};

// Returns the renderer so the caller can change it further, as the ground and the spinner do.
engine::SpriteRenderer* Shape(engine::Scene& scene, const char* name, std::shared_ptr<engine::Sprite> sprite,
                              Vec3 position, float scale, Color color, const char* layer = "Default", int order = 0) {
  auto* object = scene.CreateGameObject(name);
  object->GetTransform()->SetPosition(position);
  object->GetTransform()->SetLocalScale({scale, scale, 1});
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(std::move(sprite));
  renderer->SetColor(color);
  renderer->SetSortingLayerName(layer);
  renderer->SetSortingOrder(order);
  return renderer;
}
} // namespace

void BuildPlaceholderScene(engine::Scene& scene, engine::IRenderBackend& backend) {
  // 6.4 units above and below the centre: one unit is 100 reference pixels.
  auto* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->SetTag(engine::Camera::MainCameraTag);
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(6.4f);
  camera->SetBackgroundColor({0.12f, 0.16f, 0.26f, 1});
  cameraObject->AddComponent<engine::ScreenTransitionEffect>();

  // 64 texture pixels per unit: each shape is one unit before scaling.
  auto square = engine::Sprite::FromTexture(backend.CreateTexture(Square(64)), "Square", {0.5f, 0.5f}, 64);
  // 128 pixels at 128 per unit also make one unit, so the sun's scale of 1.8 is its width in
  // units.
  auto disc = engine::Sprite::FromTexture(backend.CreateTexture(Disc(128)), "Disc", {0.5f, 0.5f}, 128);

  auto* ground = Shape(scene, "Ground", square, {0, -5.1f, 0}, 1, {0.22f, 0.5f, 0.3f, 1}, "Background");
  ground->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
  // Centred at -5.1 and 2.6 high, the ground spans -6.4 to -3.8: it starts at the view's lower
  // edge, and the blocks, 1.2 high and centred at -3.2, stand on its top.
  ground->SetSize({7.2f, 2.6f});
  Shape(scene, "Sun", disc, {2.1f, 4.3f, 0}, 1.8f, {0.98f, 0.82f, 0.3f, 1}, "Background", 1);
  Shape(scene, "Block Left", square, {-2.2f, -3.2f, 0}, 1.2f, {0.85f, 0.35f, 0.3f, 1});
  Shape(scene, "Block Right", square, {2.2f, -3.2f, 0}, 1.2f, {0.3f, 0.5f, 0.9f, 1});
  auto* spinner = Shape(scene, "Spinner", square, {0, -0.4f, 0}, 1.6f, {0.95f, 0.95f, 0.95f, 1});
  spinner->Owner()->AddComponent<Spinner>(90.0f);
  // Order 1 draws the ball over the other shapes of its layer.
  Shape(scene, "Ball", disc, {0, 1.9f, 0}, 1.0f, {0.9f, 0.3f, 0.55f, 1}, "Default", 1);

  // The home canvas is a shipped template; its Play button only reports the press until
  // the menu scene exists.
  engine::GameObject* home = engine::Templates::Instantiate("Templates/PlaceholderHome");
  if (!home) return;
  engine::Transform* play = home->GetTransform()->Find("Play");
  auto* button = play ? play->Owner()->GetComponent<engine::ui::Button>() : nullptr;
  if (!button) {
    engine::Log::Error("PlaceholderHome: no Play button");
    return;
  }
  // The handler captures nothing, so it depends on no object's lifetime.
  button->onClick.Subscribe([] { engine::Log::Info("Play pressed"); }).Detach();
}

} // namespace app
