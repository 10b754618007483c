#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/dialogs/ComponentSlot.h"

namespace screens {

// One tab of a tab group: its button, its face (an active and an inactive sprite) and
// the content it shows while active.
class TabButton : public engine::Component {
public:
  static constexpr const char* kTypeName = "TabButton";

  // Active: the active face, the content canvas on and its object active; else neither.
  void SetActive(bool active);
  bool IsActive() const { return isActive_; }
  const std::string& Id() const { return id_; }
  // Listens to the button; the controller calls it, and Start again (once only).
  void Bind();

  engine::ui::Button* GetButton() const { return button_.Get(); }
  engine::ui::Image* BgImage() const { return bgImage_.Get(); }
  engine::ui::Canvas* ContentCanvas() const { return canvas_.Get(); }

  engine::Event<TabButton*> OnClick;

  // Object paths "button", "bgImage", "canvas"; sprites "activeTex", "deactiveTex"; "id";
  // "isActive", the look the template starts with.
  static void ReadFields(TabButton& tab, engine::ComponentFields& fields);

protected:
  void Start() override { Bind(); }

private:
  framework::ComponentSlot<engine::ui::Button> button_;
  framework::ComponentSlot<engine::ui::Image> bgImage_;
  framework::ComponentSlot<engine::ui::Canvas> canvas_;
  std::shared_ptr<engine::Sprite> activeTex_;
  std::shared_ptr<engine::Sprite> deactiveTex_;
  std::string id_;
  bool isActive_ = false;
  engine::Subscription click_;
};

// A group of tabs of which one is current. The template shows the starting tab active.
class TabController : public engine::Component {
public:
  static constexpr const char* kTypeName = "TabController";

  // A click on the current tab does nothing; on another, that one becomes current.
  void TabClickHandler(TabButton* tab);
  // The starting tab becomes current and the tabs' clicks are listened to; the view
  // calls it, and Start again (once only).
  void Bind();

  TabButton* CurrentTab() const { return currentTab_.Get(); }
  std::vector<TabButton*> Tabs() const;
  // The tab with that id, or null.
  TabButton* Tab(const std::string& id) const;

  engine::Event<> OnChangeTab;

  // "tabs", a list of object paths of the tabs; "startingTab", an object path.
  static void ReadFields(TabController& controller, engine::ComponentFields& fields);

protected:
  void Start() override { Bind(); }

private:
  std::vector<engine::Ref<engine::GameObject>> tabs_;
  engine::Ref<engine::GameObject> startingTab_;
  engine::Ref<TabButton> currentTab_;
  std::vector<engine::Subscription> clicks_;
  bool bound_ = false;
};

} // namespace screens
