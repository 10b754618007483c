/*
 * Runs the rating prompt from a star press to its outcome. A star press goes through
 * RateApplication, which holds the chosen count and repaints the row, and submit goes through
 * AcceptRating, which hides the dialog, logs the rating and branches on the count. Both buttons
 * leave through Hide, which marks the preference and gives the object back to the pool, so
 * handlers and star references are built on the first Show and reused.
 */
#include "screens/rate/RateDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/dialogs/DialogPool.h"
#include "framework/utils/InvariantNumber.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/rate/StorePage.h"
#include "services/analytics/FeatureRecords.h"
#include "services/analytics/NullTracker.h"

namespace screens {

// The click handlers read these fields at press time, so they may be filled after Show has
// attached the handlers. A reused dialog gets new values here.
void RateDialog::Setup(framework::DialogManager* dialogManager, std::shared_ptr<services::IAnalyticTracker> tracker,
                       int level) {
  dialogManager_ = dialogManager;
  tracker_ = std::move(tracker);
  level_ = level;
  engine::Log::Info("Rate prompt after level " + framework::InvariantNumber::ToText(level));
}

void RateDialog::FindStars() {
  starButtons_.clear();
  engine::GameObject* row = starRow_.Get();
  if (!row) return;
  engine::Transform* transform = row->GetTransform();
  for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
    // Children without a button are skipped, so a star's number follows its place among the
    // buttons, not among the children.
    if (auto* button = transform->GetChild(i)->Owner()->GetComponent<engine::ui::Button>())
      starButtons_.emplace_back(button);
  }
}

void RateDialog::Show() {
  BaseModalDialog::Show();
  // Attached once: a pooled dialog shown again must not run an action twice per press.
  if (!listening_) {
    listening_ = true;
    FindStars();
    if (auto* submit = submitBut_.Get()) clicks_.push_back(submit->onClick.Subscribe([this] { AcceptRating(); }));
    if (auto* later = laterBut_.Get())
      clicks_.push_back(later->onClick.Subscribe([this] {
        engine::Log::Info("Rate prompt put off");
        Hide();
      }));
    for (std::size_t i = 0; i < starButtons_.size(); ++i) {
      if (auto* star = starButtons_[i].Get()) {
        // Copied into the handler: the button at index 0 rates 1, the one at index 4 rates 5.
        const int rate = static_cast<int>(i) + 1;
        clicks_.push_back(star->onClick.Subscribe([this, rate] { RateApplication(rate); }));
      }
    }
  }
  // Clears the stars left from an earlier show of the same pooled object.
  RateApplication(0);
  if (auto* submit = submitBut_.Get()) submit->SetInteractable(false);
}

void RateDialog::RateApplication(int rate) {
  ratedApp_ = rate;
  if (auto* submit = submitBut_.Get()) submit->SetInteractable(rate > 0);
  for (std::size_t i = 0; i < starButtons_.size(); ++i) {
    engine::ui::Button* star = starButtons_[i].Get();
    if (!star) continue;
    // With a rate of 3, indexes 0 to 2 are lit and 3 onward are dark; a rate of 0 darkens the
    // whole row.
    const bool lit = static_cast<int>(i) < rate;
    engine::Transform* transform = star->GetTransform();
    for (std::size_t c = 0; c < transform->ChildCount(); ++c)
      transform->GetChild(c)->Owner()->SetActive(lit);
  }
}

void RateDialog::AcceptRating() {
  // The stars and level are read before the hide hands the dialog back.
  const int stars = ratedApp_;
  const int level = level_;
  Hide();
  // Without a tracker the null one takes the event, so the call below needs no check.
  const std::shared_ptr<services::IAnalyticTracker> tracker =
      tracker_ ? tracker_ : std::shared_ptr<services::IAnalyticTracker>(services::NullTracker::Instance());
  tracker->LogEvent(
      services::Feature_RATE(framework::InvariantNumber::ToText(stars), framework::InvariantNumber::ToText(level)));
  // Three stars stop here with the thanks; four go on to the broadcast and the store.
  if (stars <= 3) {
    AutoHideNotificationDialog::Open(dialogManager_.Get(), kThanksText);
    return;
  }
  framework::EventBus::Broadcast(framework::EventKey::Rate);
  StorePage::Open();
  engine::Preferences::SetInt(kRatedPreference, 1);
}

void RateDialog::Hide() {
  // A second call in the same show ends here, so the object is not despawned twice.
  if (!IsCounted()) return;
  BaseModalDialog::Hide();
  engine::Preferences::SetInt(kRatedPreference, 1);
  // Comes last, since from here the object belongs to the pool.
  framework::DespawnDialogObject(Owner());
}

void RateDialog::ReadFields(RateDialog& dialog, engine::ComponentFields& fields) {
  fields.Read("starButtons", dialog.starRow_);
  dialog.submitBut_.Read(fields, "submitBut");
  dialog.laterBut_.Read(fields, "laterBut");
}

} // namespace screens
