/*
 * Wraps the settings widgets and turns their callbacks into the view's own events. ReadFields
 * fills the component slots, Initialize then subscribes to the widgets once, and the setters pass
 * values through to them. Because the setters drive the same toggles a player presses, a value set
 * from code can raise the same event as a press. Widgets that are absent are passed over.
 */
#include "screens/settings/SettingView.h"

#include <memory>

#include "engine/render/SpriteLoading.h"
#include "screens/common/ViewParts.h"

namespace screens {
namespace {

void SetToggle(engine::ui::Toggle* toggle, bool on) {
  if (toggle) toggle->SetIsOn(on);
}

// Empty slots are dropped, so callers can use the pointers without a null check. The list is built
// afresh on each call.
std::vector<engine::ui::Image*> Live(const std::vector<framework::ComponentSlot<engine::ui::Image>>& slots) {
  std::vector<engine::ui::Image*> images;
  for (const auto& slot : slots) {
    if (engine::ui::Image* image = slot.Get()) images.push_back(image);
  }
  return images;
}

void PutPicture(const std::vector<engine::ui::Image*>& images, const std::string& path) {
  // One picture for all; a path with none leaves the faces without a sprite.
  std::shared_ptr<engine::Sprite> sprite = engine::LoadSpriteRef(path);
  for (engine::ui::Image* image : images)
    image->SetSprite(sprite);
}

} // namespace

void SettingView::Initialize() {
  // A second call would subscribe again and raise each event twice per change.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* close = closeButton_.Get()) {
    subscriptions_.push_back(close->onClick.Subscribe([this] { OnClickClose.Invoke(); }));
  }
  // The event is captured by reference, which works because it is a member of this view. The
  // subscriptions are declared after the events, so they are destroyed first and no handler is
  // left pointing at a dead event.
  auto forward = [this](engine::ui::Toggle* toggle, engine::Event<bool>& event) {
    if (toggle) subscriptions_.push_back(toggle->onValueChanged.Subscribe([&event](bool on) { event.Invoke(on); }));
  };
  // The slots are resolved here, so the fields must have been read before Initialize; a toggle
  // missing now gets no forwarding later.
  forward(soundToggle_.Get(), OnToggleSound);
  forward(musicToggle_.Get(), OnToggleMusic);
  forward(vibrationToggle_.Get(), OnToggleVibration);
}

void SettingView::SetToggleSound(bool on) { SetToggle(soundToggle_.Get(), on); }
void SettingView::SetToggleMusic(bool on) { SetToggle(musicToggle_.Get(), on); }
void SettingView::SetToggleVibration(bool on) { SetToggle(vibrationToggle_.Get(), on); }

std::vector<engine::ui::Image*> SettingView::ImagesOn() const { return Live(imagesOn_); }
std::vector<engine::ui::Image*> SettingView::ImagesOff() const { return Live(imagesOff_); }

// The path replaces the picture on the whole group, so the faces of the three switches change
// together.
void SettingView::SetImageToggleOn(const std::string& path) { PutPicture(ImagesOn(), path); }
void SettingView::SetImageToggleOff(const std::string& path) { PutPicture(ImagesOff(), path); }

void SettingView::SetTextLabel(const std::string& text) { SetText(textLabel_.Get(), text); }
void SettingView::SetTextSound(const std::string& text) { SetText(textSound_.Get(), text); }
void SettingView::SetTextMusic(const std::string& text) { SetText(textMusic_.Get(), text); }
void SettingView::SetTextVibration(const std::string& text) { SetText(textVibration_.Get(), text); }

void SettingView::ReadFields(SettingView& view, engine::ComponentFields& fields) {
  view.closeButton_.Read(fields, "closeButton");
  view.soundToggle_.Read(fields, "soundToggle");
  view.musicToggle_.Read(fields, "musicToggle");
  view.vibrationToggle_.Read(fields, "vibrationToggle");
  // The faces come as lists of any length, while the other keys each name a single object.
  ReadSlots(fields, "imagesOn", view.imagesOn_);
  ReadSlots(fields, "imagesOff", view.imagesOff_);
  view.textLabel_.Read(fields, "textLabel");
  view.textSound_.Read(fields, "textSound");
  view.textMusic_.Read(fields, "textMusic");
  view.textVibration_.Read(fields, "textVibration");
}

} // namespace screens
