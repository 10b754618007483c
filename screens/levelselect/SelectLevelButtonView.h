#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"

namespace screens {

// One level of the level list: its two-digit label and one of three looks, passed,
// current or locked. A press raises the label's text.
class SelectLevelButtonView : public engine::Component {
public:
  static constexpr const char* kTypeName = "SelectLevelButtonView";

  void SetPassed();
  void SetCurrent();
  void SetLock();
  void SetTextLevel(const std::string& text);
  // The button's press is listened to; the spawner calls it, and Start again (once only).
  void Bind();

  engine::ui::Image* ImagePassed() const { return imagePassed_.Get(); }
  engine::ui::Image* ImageCurrent() const { return imageCurrent_.Get(); }
  engine::ui::Image* ImageLock() const { return imageLock_.Get(); }
  engine::ui::Button* GetButton() const { return btn_.Get(); }
  engine::ui::Text* TextLevel() const { return textLevel_.Get(); }

  engine::Event<std::string> OnClickSelectLevel;

  // Object paths "imagePassed", "imageCurrent", "imageLock", "btn", "textLevel".
  static void ReadFields(SelectLevelButtonView& button, engine::ComponentFields& fields);

protected:
  void Start() override { Bind(); }

private:
  void Look(bool passed, bool current, bool locked);

  framework::ComponentSlot<engine::ui::Image> imagePassed_;
  framework::ComponentSlot<engine::ui::Image> imageCurrent_;
  framework::ComponentSlot<engine::ui::Image> imageLock_;
  framework::ComponentSlot<engine::ui::Button> btn_;
  framework::ComponentSlot<engine::ui::Text> textLevel_;
  engine::Subscription click_;
};

} // namespace screens
