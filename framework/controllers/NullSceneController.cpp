/*
 * Creates the shared instance on the first call and keeps it.
 */
#include "framework/controllers/NullSceneController.h"

namespace framework {

NullSceneController& NullSceneController::Instance() {
  static NullSceneController instance;
  return instance;
}

} // namespace framework
