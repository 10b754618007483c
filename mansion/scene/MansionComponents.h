#pragma once

namespace mansion {

// Registers the mansion screens' template components (safe to call again):
// "MansionView", "DecorRoomView", "DecorOfferView", "OfferPulse", "MansionStarBurst",
// "MansionIntroView", with the residents and their paths.
void RegisterMansionComponents();

// Names the mansion scene and the mansion's menu screens to the screens that lead there:
// the level complete screen's routes, the menu composition and the home buttons.
void InstallMansionRoutes();

} // namespace mansion
