// The renter offer's two panels as a player sees them over the home screen.
#include <memory>

#include <gtest/gtest.h>

#include "RenterFrames.h"
#include "game/mansion/RenterManager.h"
#include "mansion/renters/RenterPresenter.h"

namespace mansiontest {
namespace {

// Shows the renter offer over the home screen in two situations and compares each drawn frame with
// its stored picture. Both tests open the same menu, set the lock of the rooms, and then show the
// offer, since the rooms decide which panel appears.
class RenterOfferFramesTest : public RenterFrameTest {
protected:
  void ShowOffer() {
    auto offer = mansion::RenterPresenter::Create(*Presenter(), Presenter()->GetTransform(), Context());
    Presenter()->AddViewPresenter(offer);
    offer->Show();
    h.Frames(20);
  }
};

TEST_F(RenterOfferFramesTest, TwoRentersAskForARoom) {
  OpenTheMenu(screens::menutest::Player(10, "English", 750));
  for (game::RentRoom& room : Context().RenterManager().Rooms())
    room.SetUnlocked(true);
  ShowOffer();
  ExpectLooksAsReference("RenterOffer");
}

TEST_F(RenterOfferFramesTest, EveryRoomIsFull) {
  OpenTheMenu(screens::menutest::Player(10, "English", 750));
  for (game::RentRoom& room : Context().RenterManager().Rooms())
    room.SetUnlocked(false);
  // No room is unlocked here, so the same call brings up the full panel.
  ShowOffer();
  ExpectLooksAsReference("RenterOfferFull");
}

} // namespace
} // namespace mansiontest
