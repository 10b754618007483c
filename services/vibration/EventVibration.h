#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class ComponentFields;
}

namespace services {

class IVibrationService;

// Makes the button on its object vibrate for `timeMs` on every click, and the toggle on
// it each time it is switched on (switching off is silent); an object with both does both.
// The service is looked up once, when the component starts; without one, nothing vibrates.
class EventVibration : public engine::Component {
public:
  static constexpr std::string_view TypeName = "EventVibration";

  std::int64_t timeMs = 1000;

  // Registers the component with the template registry under TypeName (field "timeMs").
  static void Register();
  static void ReadFields(EventVibration& component, engine::ComponentFields& fields);

protected:
  void Start() override;

private:
  void OnUsed();

  std::shared_ptr<IVibrationService> vibration_;
  engine::Subscription click_;
  engine::Subscription toggled_;
};

} // namespace services
