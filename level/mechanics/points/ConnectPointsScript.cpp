/*
 * Makes the connect-in-order puzzle available to level scripts: the factory method builds the
 * command with the factory's own world, and the bind function registers the class and that method
 * under the same name.
 */
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/points/ConnectPoints.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::ConnectPoints> CommandFactory::ConnectPoints(const std::string& id, const std::string& row1,
                                                                        const std::string& row2,
                                                                        const std::string& row3,
                                                                        const std::string& row4,
                                                                        const std::string& lineCorrectOrder) const {
  (void)lineCorrectOrder; // the rows are the order
  return commands::MakeCommand<mechanics::ConnectPoints>(id, row1, row2, row3, row4, world_);
}

} // namespace level

namespace level::mechanics {

// The script class names AutoCancelCommand as its base, so scripts can use a puzzle wherever that
// type is expected.
void BindConnectPoints(FactoryClass& factory) {
  engine::script::Class<ConnectPoints>("ConnectPoints").Base<AutoCancelCommand>();
  factory.Method("ConnectPoints", &CommandFactory::ConnectPoints);
}

} // namespace level::mechanics
