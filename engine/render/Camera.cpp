/*
 * Maps points between world, viewport and screen for an orthographic camera, and keeps the list of
 * enabled cameras. World points go into camera space, then to 0..1 viewport fractions, then to
 * pixels inside the camera's rect; the reverse path undoes these steps in the opposite order.
 * OnEnable and OnDisable maintain the shared list, whose order decides which camera Main falls
 * back to.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
std::vector<Ref<Camera>>& EnabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
void Forget(const Camera* camera) {
  // References whose camera is gone are swept out along with the given one.
  std::erase_if(EnabledCameras(), [camera](const Ref<Camera>& c) { return !c || c.Get() == camera; });
}
// A zero size would divide by zero; the view then collapses to a point instead.
float SafeSize(float size) { return std::max(size, 1e-6f); }
} // namespace

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
  // Removing it first prevents a double entry and puts a camera that is enabled again at the end
  // of the order.
  Forget(this);
  EnabledCameras().emplace_back(this);
}

void Camera::OnDisable() { Forget(this); }

float Camera::PixelWidth() const { return rect_.width * static_cast<float>(Screen::Width()); }
float Camera::PixelHeight() const { return rect_.height * static_cast<float>(Screen::Height()); }
float Camera::Aspect() const {
  float h = PixelHeight();
  // A rect or screen without height gives a square aspect instead of a division by zero.
  return h > 0 ? PixelWidth() / h : 1.0f;
}

Vec3 Camera::ToCameraSpace(Vec3 world) const {
  const Transform* t = GetTransform();
  return t->Rotation().Inverse() * (world - t->Position());
}

Vec3 Camera::FromCameraSpace(Vec3 local) const {
  const Transform* t = GetTransform();
  return t->Position() + t->Rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = ToCameraSpace(world);
  float halfHeight = SafeSize(orthographicSize_);
  float halfWidth = halfHeight * Aspect();
  // With size 5 and aspect 2 the half width is 10, so a point 5 units right of the centre lands at
  // 0.5 + 5 / 20 = 0.75.
  return {0.5f + local.x / (2 * halfWidth), 0.5f + local.y / (2 * halfHeight), local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  float halfHeight = orthographicSize_;
  float halfWidth = halfHeight * Aspect();
  return FromCameraSpace({(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, viewport.z});
}

// This is a snapshot: a camera that moves, or a screen that is resized, afterwards needs a new
// mapping.
Camera::ScreenMapping::ScreenMapping(const Camera& camera) {
  const Transform* t = camera.GetTransform();
  inverseRotation_ = t->Rotation().Inverse();
  position_ = t->Position();
  const float halfHeight = SafeSize(camera.orthographicSize_);
  const float halfWidth = halfHeight * camera.Aspect();
  viewWidth_ = 2 * halfWidth;
  viewHeight_ = 2 * halfHeight;
  offsetX_ = camera.rect_.x * static_cast<float>(Screen::Width());
  offsetY_ = camera.rect_.y * static_cast<float>(Screen::Height());
  pixelWidth_ = camera.PixelWidth();
  pixelHeight_ = camera.PixelHeight();
}

// The steps of WorldToViewportPoint and then to pixels, in the same order.
Vec3 Camera::ScreenMapping::operator()(Vec3 world) const {
  const Vec3 local = inverseRotation_ * (world - position_);
  const float vx = 0.5f + local.x / viewWidth_;
  const float vy = 0.5f + local.y / viewHeight_;
  // On a 1600 pixel wide screen with a full rect, viewport x 0.75 becomes pixel 1200. The depth
  // passes through unchanged.
  return {offsetX_ + vx * pixelWidth_, offsetY_ + vy * pixelHeight_, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ScreenMapping(*this)(world); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float screenW = static_cast<float>(Screen::Width());
  float screenH = static_cast<float>(Screen::Height());
  float pw = PixelWidth(), ph = PixelHeight();
  // The rect's offset is taken off before dividing. A rect with no pixels answers with the centre
  // of the view.
  Vec3 viewport{pw > 0 ? (screen.x - rect_.x * screenW) / pw : 0.5f,
                ph > 0 ? (screen.y - rect_.y * screenH) / ph : 0.5f, screen.z};
  return ViewportToWorldPoint(viewport);
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (const auto& ref : EnabledCameras()) {
    Camera* camera = ref.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    if (camera->Owner()->CompareTag(MainCameraTag)) return camera;
    // Remembered as the fallback while the search for a tagged camera goes on.
    if (!first) first = camera;
  }
  return first;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (const auto& ref : EnabledCameras()) {
    // The state is checked again here, so being in the list is not enough to be returned.
    if (Camera* camera = ref.Get(); camera && camera->IsActiveAndEnabled()) out.push_back(camera);
  }
  return out;
}

} // namespace engine
