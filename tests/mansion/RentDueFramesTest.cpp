// The rent collection as a player sees it: the owner and the renter in their room, the
// rent and the collect button, and the decline once it has grown in.
#include <memory>

#include <gtest/gtest.h>

#include "RenterFrames.h"
#include "game/mansion/RenterManager.h"
#include "mansion/rentdue/RenterCollectDuePresenter.h"
#include "screens/home/HomePresenter.h"

namespace mansiontest {
namespace {

using RentDueFramesTest = RenterFrameTest;

TEST_F(RentDueFramesTest, TheOwnerAndTheRenterWaitForTheRent) {
  OpenTheMenu(screens::menutest::Player(10, "English", 750));
  game::RentRoom& room = Context().RenterManager().Rooms().front();
  room.SetUnlocked(true);
  room.AddRenter(game::Renter(Context().RenterRepo().Get("2")));
  auto due = mansion::RenterCollectDuePresenter::Create(*Presenter(), Presenter()->GetTransform(), Context());
  Presenter()->AddViewPresenter(due);
  // The mansion scene has no home screen under it.
  Screen<screens::HomePresenter>()->Hide();
  due->Show();
  h.Frames(60 * 4);
  ExpectLooksAsReference("RentDue");
}

} // namespace
} // namespace mansiontest
