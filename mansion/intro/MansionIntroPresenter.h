#pragma once

#include "mansion/screen/MansionPresenter.h"

namespace mansion {

// The first visit: a short scripted scene in the intro scenery, then the mansion with a
// single offer, the free decor, and a tutorial hand; claiming it shows the next-level
// button.
class MansionIntroPresenter : public MansionPresenter {
public:
  using MansionPresenter::MansionPresenter;
};

} // namespace mansion
