#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/localization/ILocalizable.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/text/StringProcessor.h"

namespace framework {

// Puts the localized text of `id` on a label, again at every language change, optionally
// reshaped by a StringProcessor. It listens from its Start to its destruction, through the
// ILocalizationService registered at Start.
class TextLocalizerBase : public engine::Component, public ILocalizable {
public:
  engine::ui::Text* TextComponent() const { return textComponent.Get(); }
  void SetTextComponent(engine::ui::Text* label) { textComponent = label; }
  const std::string& Id() const { return id; }
  void SetId(std::string localizationId) { id = std::move(localizationId); }
  StringProcessor* GetStringProcessor() const { return _stringProcessor.Get(); }
  void SetStringProcessor(StringProcessor* processor) { _stringProcessor = processor; }

  // The label's current text; empty without a label.
  std::string Text() const;
  void SetText(std::string text);

  void OnLocalizing(Language language) override;

protected:
  // Made on an object with a label, it drives that label and takes its text as the id.
  TextLocalizerBase();
  ~TextLocalizerBase() override;

  void Start() override;
  void OnDestroy() override;

private:
  virtual const char* KindName() const = 0;

  engine::Ref<engine::ui::Text> textComponent;
  std::string id;
  engine::Ref<StringProcessor> _stringProcessor;
  // The service it registered with, so that it leaves the same one.
  std::shared_ptr<ILocalizationService> service_;
};

// For a plain UI label.
class TextLocalizer final : public TextLocalizerBase {
private:
  const char* KindName() const override { return "TextLocalizer"; }
};

} // namespace framework
