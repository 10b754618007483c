/*
 * Lets level scripts build the dot pair mechanic: one function constructs the command from the
 * script's arguments and the factory's world, the other registers the command's class and that
 * factory method with the script side.
 */
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/dots/ConnectDotPair.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::ConnectDotPair> CommandFactory::ConnectDotPair(const std::string& actorId,
                                                                          const std::string& dotNamePrefix,
                                                                          float lineWidth, float dropZoneRadius) const {
  // The command gets its own shared copy of this factory, so it can still build commands later,
  // however long this object lives.
  return commands::MakeCommand<mechanics::ConnectDotPair>(std::make_shared<const CommandFactory>(*this), actorId,
                                                          world_, dotNamePrefix, lineWidth, dropZoneRadius);
}

} // namespace level

namespace level::mechanics {

void BindConnectDotPair(FactoryClass& factory) {
  engine::script::Class<ConnectDotPair>("ConnectDotPair")
      .Base<AutoCancelCommand>()
      .Method("AddTutorial", &ConnectDotPair::AddTutorial)
      .Method("AddCommandDoneSingle", &ConnectDotPair::AddCommandDoneSingle);
  factory.Method("ConnectDotPair", &CommandFactory::ConnectDotPair);
}

} // namespace level::mechanics
