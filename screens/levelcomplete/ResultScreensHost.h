#pragma once

namespace screens {

// What the level complete screen asks of the scene presenter that hosts it (the gameplay
// scene's), for the screens that host builds and owns. The level complete screen finds it
// as its scene presenter; a scene presenter that is none of these has none of them.
class IResultScreensHost {
public:
  virtual ~IResultScreensHost() = default;

  // Adds the screens the level now reached needs (end of levels, hint overlay).
  virtual void CheckShowUI() = 0;
  // Builds the skin shop when the scene has none yet, then shows it.
  virtual void ShowSkinShop() = 0;
  // Shows the renter offer over the level complete screen; false when the scene has none.
  virtual bool ShowRenterOffer() = 0;
};

} // namespace screens
