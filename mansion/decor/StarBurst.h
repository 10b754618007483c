#pragma once

#include "engine/core/Component.h"

namespace mansion {

// The burst played where a decor is placed: its children (the stars) fly out from the
// centre, grow and fade over `duration` seconds. Pooled, so every enable starts it again.
class StarBurst : public engine::Component {
public:
  static constexpr const char* kTypeName = "MansionStarBurst";
  float duration = 0.8f;
  float speed = 2.5f;

protected:
  void OnEnable() override;
  void Update() override;

private:
  void Pose();
  float age_ = 0;
};

} // namespace mansion
