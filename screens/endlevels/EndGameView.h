/*
 * Declares a view that holds a text and two buttons and reports clicks without acting on them.
 * ReadFields fills the slots, and Initialize then connects the buttons to the events, so the slots
 * must be read first. Whoever subscribes to the events decides what a click does.
 */
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// "You have played every level": play it all again, or go home.
class EndGameView : public framework::BaseView {
public:
  void Initialize() override;
  void SetComingSoonText(const std::string& text);
  engine::ui::Text* ComingSoonText() const { return comingSoonText_.Get(); }
  engine::ui::Button* HomeButton() const { return homeBut_.Get(); }
  engine::ui::Button* ReplayButton() const { return replayBut_.Get(); }

  // Invoked from the button handlers that Initialize sets up; before that they stay silent.
  engine::Event<> OnClickHome;
  engine::Event<> OnClickReplay;

  // "comingSoonText", "homeBut", "replayBut" (object paths).
  static void ReadFields(EndGameView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> comingSoonText_;
  framework::ComponentSlot<engine::ui::Button> homeBut_;
  framework::ComponentSlot<engine::ui::Button> replayBut_;
  // Hold the button subscriptions made in Initialize.
  engine::Subscription homeClick_;
  engine::Subscription replayClick_;
};

} // namespace screens
