#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/dialogs/DialogManager.h"
#include "services/analytics/IAnalyticTracker.h"

namespace screens {

// Asks for one to five stars. Four or more open the store page and end the prompts for
// good; fewer only thank the player.
class RateDialog : public framework::BaseModalDialog {
public:
  static constexpr const char* kTypeName = "RateDialog";
  static constexpr const char* kThanksText = "Thank you for your valuable feedback!";
  static constexpr const char* kRatedPreference = "isAppRated";

  // What the level complete screen gives right after the dialog opened.
  void Setup(framework::DialogManager* dialogManager, std::shared_ptr<services::IAnalyticTracker> tracker, int level);

  void Show() override;
  // Once per show: stops counting, marks the preference, back to the pool.
  void Hide() override;

  // Lights the first `rate` stars; submit is possible from one star on.
  void RateApplication(int rate);
  void AcceptRating();

  int RatedApp() const { return ratedApp_; }
  int Level() const { return level_; }
  const std::vector<engine::Ref<engine::ui::Button>>& StarButtons() const { return starButtons_; }
  engine::ui::Button* SubmitButton() const { return submitBut_.Get(); }
  engine::ui::Button* LaterButton() const { return laterBut_.Get(); }

  // "starButtons" (the object whose child buttons are the stars, first star first),
  // "submitBut", "laterBut" (object paths).
  static void ReadFields(RateDialog& dialog, engine::ComponentFields& fields);

private:
  void FindStars();

  engine::Ref<engine::GameObject> starRow_;
  std::vector<engine::Ref<engine::ui::Button>> starButtons_;
  framework::ComponentSlot<engine::ui::Button> submitBut_;
  framework::ComponentSlot<engine::ui::Button> laterBut_;
  int ratedApp_ = 0;
  engine::Ref<framework::DialogManager> dialogManager_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  int level_ = 0;

  bool listening_ = false;
  std::vector<engine::Subscription> clicks_;
};

} // namespace screens
