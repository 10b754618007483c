#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// An orthographic view of the world from its transform (position and rotation; scale
// is ignored). It looks along its forward axis (+z) and shows `OrthographicSize`
// world units above and below its centre. Screen points are pixels with the origin
// at the bottom left; their z is the distance in front of the camera.
class Camera : public Component {
public:
  static constexpr const char* MainCameraTag = "MainCamera";

  Camera() = default;
  ~Camera() override;

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Kept for callers that copy cameras; every camera draws orthographically.
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  // The part of the screen it draws to, in fractions of the screen (0,0,1,1 whole).
  RectF Rect() const { return rect_; }
  void SetRect(RectF rect) { rect_ = rect; }

  // Pixel size of the part of the screen this camera covers, and its width / height.
  float PixelWidth() const;
  float PixelHeight() const;
  float Aspect() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Viewport points run 0..1 across the camera's rect.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

  // WorldToScreenPoint with the camera's pose and the screen read once, for callers that
  // map many points in one go; it answers exactly what WorldToScreenPoint does.
  class ScreenMapping {
  public:
    explicit ScreenMapping(const Camera& camera);
    Vec3 operator()(Vec3 world) const;

  private:
    Quat inverseRotation_;
    Vec3 position_;
    float viewWidth_, viewHeight_;
    float offsetX_, offsetY_;
    float pixelWidth_, pixelHeight_;
  };
  ScreenMapping ToScreen() const { return ScreenMapping(*this); }

  // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* Main();
  // Enabled cameras, in the order they were enabled.
  static std::vector<Camera*> AllCameras();

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  Vec3 ToCameraSpace(Vec3 world) const;
  Vec3 FromCameraSpace(Vec3 local) const;

  float orthographicSize_ = 5.0f;
  bool orthographic_ = true;
  Color background_{0.19f, 0.3f, 0.47f, 1.0f};
  RectF rect_{0, 0, 1, 1};
};

} // namespace engine
