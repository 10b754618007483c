/*
 * Passes button presses and the tap on the play picture on as the view's events, and looks after
 * two things with a life of their own: the pulse tween and the world object. ReadFields has to run
 * before Initialize, which uses the slots and paths it filled to subscribe and to build the world.
 * Show and Hide then switch the world along with the view, and OnDestroy ends both.
 */
#include "screens/home/HomeView.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/templates/Templates.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventTrigger.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

void HomeView::Initialize() {
  // A second pass would subscribe every button twice and build a second world, so it stops here.
  if (Initialized()) return;
  BaseView::Initialize();
  // The button's lambda keeps a reference to the event, so pass only events that are members of
  // this view. A missing button is skipped.
  auto listen = [this](engine::ui::Button* button, engine::Event<>& event) {
    if (button) clicks_.push_back(button->onClick.Subscribe([&event] { event.Invoke(); }));
  };
  listen(settingBut_.Get(), SettingClick);
  listen(renterBut_.Get(), RenterClick);
  listen(mansionBut_.Get(), MansionClick);
  listen(skinBut_.Get(), SkinClick);
  listen(languageBut_.Get(), LanguageClick);
  listen(levelBut_.Get(), LevelClick);
  if (engine::ui::Image* play = playBut_.Get()) {
    // An image has no onClick to subscribe to, so the press comes through an event trigger; one
    // already on the object is reused.
    auto* trigger = play->GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = play->Owner()->AddComponent<engine::ui::EventTrigger>();
    trigger->AddEntry(engine::ui::PointerEventType::PointerClick,
                      [this](engine::ui::PointerEventData&) { InvokeTapToPlay(); });
  } else {
    // Without it the player cannot leave the menu: say so rather than show a dead screen quietly.
    engine::Log::Error("Home view: no tap-to-play picture");
  }
  if (worldTemplate_) {
    if (engine::GameObject* world = engine::Templates::Instantiate(worldTemplate_)) {
      worldRoot_ = world;
      world->SetActive(false);
      // An empty path skips the search and ends, like a wrong one, in the error below; the world
      // itself is still kept.
      engine::Transform* at = playerSkeletonPath_.empty() ? nullptr : world->GetTransform()->Find(playerSkeletonPath_);
      playerSkeleton_ = at ? at->Owner()->GetComponent<engine::skeleton::SkeletonAnimation>() : nullptr;
      if (!playerSkeleton_) engine::Log::Error("Home view: no player character at " + playerSkeletonPath_);
    }
  }
}

void HomeView::Show() {
  BaseView::Show();
  SetObjectActive(worldRoot_.Get(), true);
}

void HomeView::Hide() {
  BaseView::Hide();
  // Only the pulse of this screen stops.
  pulse_.Kill();
  // A hidden view holds no pulse, and Show does not start one: AnimatePlayButton has to be called
  // again, as the home presenter does in OnShow.
  pulse_ = {};
  SetObjectActive(worldRoot_.Get(), false);
}

void HomeView::OnDestroy() {
  pulse_.Kill();
  // The world lives outside the view's tree: it goes with the view.
  if (engine::GameObject* world = worldRoot_.Get()) engine::Destroy(world);
  BaseView::OnDestroy();
}

void HomeView::SetActiveMansion(bool active) { SetOwnerActive(mansionBut_.Get(), active); }
void HomeView::SetActiveRenter(bool active) { SetOwnerActive(renterBut_.Get(), active); }
void HomeView::SetActiveSkin(bool active) { SetOwnerActive(skinBut_.Get(), active); }
void HomeView::SetActiveButtonNotification(bool active) { SetOwnerActive(imageNotification_.Get(), active); }

void HomeView::SetImageTapToStart(const std::string& path) { ImageExtension::SetNativeCenter(playBut_.Get(), path); }
void HomeView::SetImageLevelsButton(const std::string& path) {
  ImageExtension::SetNativeCenter(imageButtonLevels_.Get(), path);
}
void HomeView::SetImageSkinsButton(const std::string& path) {
  ImageExtension::SetNativeCenter(imageButtonSkins_.Get(), path);
}

void HomeView::AnimatePlayButton() {
  engine::ui::Image* play = playBut_.Get();
  if (!play) return;
  pulse_.Kill();
  engine::Transform* transform = play->GetTransform();
  // A pulse stopped midway may leave the scale at 1.05, and a new one from there would swing
  // between 1.05 and 1.1 instead of 1 and 1.1.
  transform->SetLocalScale(engine::Vec3::One());
  const float s = playButtonScale_;
  pulse_ = engine::DOScale(transform, engine::Vec3{s, s, s}, scaleDuration_);
  // -1 repeats without end and Yoyo plays every second cycle backwards: with 1.1 and 0.6 the
  // picture grows for 0.6 seconds and shrinks for 0.6, a full pulse in 1.2.
  pulse_.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(play->Owner());
}

void HomeView::SetPlayerSkin(const std::string& skinName) {
  engine::skeleton::SkeletonAnimation* character = playerSkeleton_.Get();
  engine::skeleton::Skeleton* skeleton = character ? character->GetSkeleton() : nullptr;
  if (!skeleton) return;
  skeleton->SetSkin(skinName);
  // Has to follow SetSkin: slots may still hold attachments of the former skin, and the setup pose
  // takes them from the skin now set.
  skeleton->SetSlotsToSetupPose();
}

void HomeView::ReadFields(HomeView& view, engine::ComponentFields& fields) {
  ReadTemplateField(fields, "world", view.worldTemplate_);
  // Only stored here: the path leads into the world, which does not exist until Initialize builds
  // it.
  fields.Read("playerSkeleton", view.playerSkeletonPath_);
  view.playBut_.Read(fields, "playBut");
  view.renterBut_.Read(fields, "renterBut");
  view.mansionBut_.Read(fields, "mansionBut");
  view.skinBut_.Read(fields, "skinBut");
  view.settingBut_.Read(fields, "settingBut");
  view.languageBut_.Read(fields, "languageBut");
  view.levelBut_.Read(fields, "levelBut");
  view.imageButtonSkins_.Read(fields, "imageButtonSkins");
  view.imageButtonLevels_.Read(fields, "imageButtonLevels");
  view.imageNotification_.Read(fields, "imageNotification");
  fields.Read("playButtonScale", view.playButtonScale_);
  fields.Read("scaleDuration", view.scaleDuration_);
}

} // namespace screens
