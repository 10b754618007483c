/*
 * Tests the command that puts a picture on an overlay actor and then waits for a finger to go
 * down. The fixture builds such an actor by hand, with the Image on a child object, and feeds
 * touches through a queued input source. A test starts the command, reads the sprite name at once,
 * then pushes touches and steps frames to see when the task ends. Cancel keys sent over the event
 * bus end the wait early.
 */
#include "level/commands/look/OverlayImage.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/ui/Image.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/commands/look/ShowOverlayImage.h"
#include "level/fixtures/LevelHarness.h"

namespace {

namespace cmd = level::commands;

std::string SheetWithImages() {
  std::string sheet = levelharness::kSheet;
  // The 11 is the length of "Image": [] with its quotes, space and brackets. The text must stand
  // in kSheet exactly like this; otherwise find returns npos and replace throws std::out_of_range.
  sheet.replace(sheet.find(R"("Image": [])"), 11,
                R"("Image": [{"Id": "note", "ResourcePath": "Sprites/Props/Door"},
                             {"Id": "room", "ResourcePath": "Sprites/Backgrounds/Room"},
                             {"Id": "blank", "ResourcePath": "Sprites/NoSuchSprite"}])");
  return sheet;
}

class OverlayImageTest : public ::testing::Test {
protected:
  OverlayImageTest() {
    auto queued = std::make_unique<engine::QueuedInputSource>();
    // Taken before the move: fingers owns the source from then on, and input is only a borrowed
    // pointer for pushing touches.
    input = queued.get();
    fingers.SetSource(std::move(queued));
    auto actor = level.world->BuildActor("Overlay", level.models->ActorRepo().Get("Box"));
    engine::GameObject* picture = level.scene->CreateGameObject("Picture");
    picture->GetTransform()->SetParent(actor->Transform(), false);
    image = picture->AddComponent<engine::ui::Image>();
    overlay = actor->SceneObject()->AddComponent<cmd::OverlayImage>();
    // The component sits on the actor's object and the Image on its child, so the two have to be
    // linked explicitly.
    overlay->SetImageObject(picture);
  }
  void Touch(engine::FingerPhase phase, int finger = 0) { input->Push({finger, phase, {10, 10}}); }
  // An empty string means that the image has no sprite.
  std::string Shown() const { return image->GetSprite() ? image->GetSprite()->Name() : ""; }

  // Must stay above fingers, which is constructed from level.engine and, being declared later, is
  // destroyed before it.
  levelharness::Level level{SheetWithImages()};
  engine::Fingers fingers{level.engine};
  engine::QueuedInputSource* input = nullptr;
  engine::ui::Image* image = nullptr;
  cmd::OverlayImage* overlay = nullptr;
};

TEST_F(OverlayImageTest, ShowsThePictureAndWaitsForTheNextFingerDown) {
  Touch(engine::FingerPhase::Down, 1);
  level.Frames(1); // a finger already held does not count
  auto task = level.factory->ShowOverlayImage("Overlay", "note")->Execute();
  EXPECT_EQ(Shown(), "Door");
  level.Frames(5);
  EXPECT_FALSE(task.IsDone());
  // Neither the passing of frames nor lifting the held finger ends the wait; it takes a new Down.
  Touch(engine::FingerPhase::Up, 1);
  level.Frames(2);
  EXPECT_FALSE(task.IsDone());
  Touch(engine::FingerPhase::Down);
  level.Frames(2);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(Shown(), "Door");
}

TEST_F(OverlayImageTest, TwoInSequenceShowOneAfterTheOtherAndTheLastStays) {
  auto sequence = level.factory->Sequence();
  sequence->Add(level.factory->ShowOverlayImage("Overlay", "note"))
      ->Add(level.factory->ShowOverlayImage("Overlay", "room"));
  auto task = sequence->Execute();
  EXPECT_EQ(Shown(), "Door");
  Touch(engine::FingerPhase::Down);
  level.Frames(2);
  EXPECT_EQ(Shown(), "Room");
  // The Down that ended the first picture is not counted again for the second, which waits for a
  // touch of its own.
  EXPECT_FALSE(task.IsDone());
  // Finger 0 is still down from the first picture, so it has to be lifted before it can go down
  // again.
  Touch(engine::FingerPhase::Up);
  Touch(engine::FingerPhase::Down);
  level.Frames(2);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(Shown(), "Room");
}

TEST_F(OverlayImageTest, EachCancelKeyEndsTheWaitAndLeavesThePicture) {
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene}) {
    SCOPED_TRACE(key);
    auto task = level.factory->ShowOverlayImage("Overlay", "note")->Execute();
    framework::EventBus::Broadcast(key);
    level.Frames(1);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Shown(), "Door");
    // A full press and release after the cancel leaves no finger held when the next key's turn
    // comes.
    Touch(engine::FingerPhase::Down);
    level.Frames(1);
    Touch(engine::FingerPhase::Up);
    level.Frames(1);
  }
}

TEST_F(OverlayImageTest, FailuresShowNothing) {
  engine::LogCapture log;
  EXPECT_TRUE(level.factory->ShowOverlayImage("Nobody", "note")->Execute().IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
  EXPECT_TRUE(level.factory->ShowOverlayImage("Overlay", "missing")->Execute().IsFaulted());
  EXPECT_TRUE(log.Contains("id not found missing"));
  level.world->BuildActor("Box", level.models->ActorRepo().Get("Box"));
  // Box is a known actor and "note" a known image, but no OverlayImage was added to this actor.
  // The three cases thus fail on the actor, the image id and the component in turn.
  EXPECT_TRUE(level.factory->ShowOverlayImage("Box", "note")->Execute().IsFaulted());
  EXPECT_EQ(Shown(), "");
}

TEST_F(OverlayImageTest, APathWithoutASpriteShowsNoneAndStillWaits) {
  image->SetSprite(nullptr);
  // The row exists, so this is not the failure an unknown id gives. Only its sprite cannot be
  // found: the picture stays empty and the wait runs as usual.
  auto task = level.factory->ShowOverlayImage("Overlay", "blank")->Execute();
  EXPECT_EQ(Shown(), "");
  level.Frames(2);
  EXPECT_FALSE(task.IsDone());
  Touch(engine::FingerPhase::Down);
  level.Frames(2);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(OverlayImageTest, ScriptBuildsTheOverlayCommand) {
  // Execute starts the wait and returns to the chunk, so DoString comes back with the picture
  // already up and no touch made.
  level.Lua().DoString(R"(cmdFactory:ShowOverlayImage("Overlay", "room"):Execute())", "Level Script");
  EXPECT_EQ(Shown(), "Room");
}

} // namespace
