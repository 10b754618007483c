/*
 * Computes the whole pose of the burst from its age alone, so restarting only means setting the
 * age to zero.
 */
#include "mansion/decor/StarBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace mansion {

void StarBurst::OnEnable() {
  age_ = 0;
  // Posed at once, so a reused burst does not keep its last, faded pose until the next Update.
  Pose();
}

void StarBurst::Update() {
  age_ += engine::Time::DeltaTime();
  Pose();
}

void StarBurst::Pose() {
  engine::Transform* root = GetTransform();
  const std::size_t count = root->ChildCount();
  // A duration of zero or less counts as finished, which makes the stars fully transparent.
  const float t = duration > 0 ? engine::math::Clamp01(age_ / duration) : 1.0f;
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* star = root->GetChild(i);
    // Stars are spread evenly round the circle: four of them sit at 0, 90, 180 and 270 degrees.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    // Distance follows the unclamped age. With the defaults, 0.4 s gives distance 1, scale 0.9 and
    // alpha 0.5.
    const float distance = speed * age_;
    star->SetLocalPosition({std::cos(angle) * distance, std::sin(angle) * distance, 0});
    const float scale = 0.5f + 0.8f * t;
    star->SetLocalScale({scale, scale, 1});
    if (auto* renderer = star->Owner()->GetComponent<engine::SpriteRenderer>()) {
      engine::Color color = renderer->GetColor();
      color.a = 1.0f - t;
      renderer->SetColor(color);
    }
  }
}

} // namespace mansion
