#pragma once

#include "engine/core/Component.h"

namespace framework {

// Returns its object to the pool service once an effect has played for `_duration` seconds
// (destroys it when no pool service is registered). Pooled effects are reused, so the count
// starts again at every despawn and whenever the component is disabled.
class ParticleAutoDestruct : public engine::Component {
public:
  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  bool UnscaledTime() const { return _unscaledTime; }
  void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
  float Counter() const { return _counter; }

protected:
  void Update() override;
  void OnDisable() override { _counter = 0; }

private:
  float _duration = 0;
  bool _unscaledTime = false;
  float _counter = 0;
};

} // namespace framework
