#include "engine/sdk/social/StandInSocialSdk.h"

namespace engine::sdk {

void StandInSocialSdk::Init() {
  journal_.RecordCall(JournalName, "Init");
  initialized_ = true;
}

} // namespace engine::sdk
