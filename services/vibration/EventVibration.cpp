/*
 * Turns the use of a UI control into a vibration. The template reader fills in the length, Start
 * fetches the service and subscribes to whichever controls the object carries, and both
 * subscriptions lead to OnUsed.
 */
#include "services/vibration/EventVibration.h"

#include <nlohmann/json.hpp>

#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "services/vibration/IVibrationService.h"

namespace services {

void EventVibration::Register() {
  engine::RegisterComponent<EventVibration>(std::string(TypeName), &EventVibration::ReadFields);
}

void EventVibration::ReadFields(EventVibration& component, engine::ComponentFields& fields) {
  // A 64-bit length does not fit the int reader.
  if (const nlohmann::json* value = fields.Raw("timeMs")) {
    // True only for a JSON integer: 250 is taken, while 250.0 and "250" warn and leave the field
    // untouched.
    if (value->is_number_integer()) {
      component.timeMs = value->get<std::int64_t>();
    } else {
      fields.Warn("\"timeMs\" must be a whole number of milliseconds; 1000 is kept");
    }
  }
}

void EventVibration::Start() {
  vibration_ = framework::ServiceLocator::GetService<IVibrationService>();
  if (auto* button = GetComponent<engine::ui::Button>()) {
    // The handler captures a raw `this`, so the subscription is kept in a member of the same
    // component.
    click_ = button->onClick.Subscribe([this] { OnUsed(); });
  }
  if (auto* toggle = GetComponent<engine::ui::Toggle>()) {
    toggled_ = toggle->onValueChanged.Subscribe([this](bool on) {
      if (on) OnUsed();
    });
  }
}

void EventVibration::OnUsed() {
  if (vibration_) vibration_->Play(timeMs);
}

} // namespace services
