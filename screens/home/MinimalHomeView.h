#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// The menu's first screen while it has only one way on: the title, the player's level
// and a big Play button.
class MinimalHomeView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "MinimalHomeView";

  void Initialize() override;
  void SetLevelText(const std::string& text);

  engine::ui::Text* TitleText() const { return titleText_.Get(); }
  engine::ui::Text* LevelText() const { return levelText_.Get(); }
  engine::ui::Button* PlayButton() const { return playBut_.Get(); }

  engine::Event<> OnClickPlay;

  // "titleText", "levelText", "playBut" (object paths).
  static void ReadFields(MinimalHomeView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> titleText_;
  framework::ComponentSlot<engine::ui::Text> levelText_;
  framework::ComponentSlot<engine::ui::Button> playBut_;
  engine::Subscription playClick_;
};

} // namespace screens
