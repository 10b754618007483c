/*
 * Keeps a label's text in step with the language. Start looks up the localization service and
 * registers with it, OnLocalizing fetches the string for the id, passes it through the processor
 * if one is live and writes it to the label, and OnDestroy unregisters.
 */
#include "framework/text/TextLocalizer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"

namespace framework {

TextLocalizerBase::TextLocalizerBase() {
  if (engine::ui::Text* label = GetComponent<engine::ui::Text>()) {
    textComponent = label;
    // The id has to be taken here, before the first localization overwrites the label's text with
    // a translation.
    id = label->GetText();
  }
}

TextLocalizerBase::~TextLocalizerBase() = default;

std::string TextLocalizerBase::Text() const {
  const engine::ui::Text* label = textComponent.Get();
  return label ? label->GetText() : std::string();
}

void TextLocalizerBase::SetText(std::string text) {
  if (engine::ui::Text* label = textComponent.Get()) label->SetText(std::move(text));
}

void TextLocalizerBase::Start() {
  service_ = ServiceLocator::GetService<ILocalizationService>();
  if (!service_) {
    engine::Log::Error(std::string(KindName()) + " on " + Owner()->Name() + ": no localization service");
    return;
  }
  service_->Register(*this);
}

void TextLocalizerBase::OnDestroy() {
  // The pointer is null when Start did not run or found no service; there is then no registration
  // to undo.
  if (service_) service_->Unregister(*this);
  service_.reset();
}

void TextLocalizerBase::OnLocalizing(Language) {
  // Also serves a service that registered it by hand.
  std::shared_ptr<ILocalizationService> service =
      service_ ? service_ : ServiceLocator::GetService<ILocalizationService>();
  if (!service) return;
  engine::ui::Text* label = textComponent.Get();
  if (!label) {
    engine::Log::Error(std::string(KindName()) + " on " + Owner()->Name() + " has no label for " + id);
    return;
  }
  std::string text = service->GetLocalizedString(id);
  if (const StringProcessor* processor = _stringProcessor.Get()) text = processor->Process(text);
  label->SetText(std::move(text));
}

} // namespace framework
