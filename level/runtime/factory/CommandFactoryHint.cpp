/*
 * Builds the two commands that show and restyle mechanic hints, passing the script's texts and
 * numbers on unread.
 */
#include <memory>
#include <string>

#include "level/runtime/factory/CommandFactory.h"

namespace level {

using level::commands::MakeCommand;
namespace mech = level::mechanics;

std::shared_ptr<mech::ShowMechanicHint> CommandFactory::ShowMechanicHint(const std::string& actorId,
                                                                         const std::string& hintType,
                                                                         const std::string& luaFile) const {
  // The actor repository is lent as a plain pointer, so it must outlive the command's use of it.
  return MakeCommand<mech::ShowMechanicHint>(world_, &context_.ActorRepo(), actorId, hintType, luaFile);
}

std::shared_ptr<mech::EditMechanicHint>
CommandFactory::EditMechanicHint(const std::string& colorTextHex, const std::string& colorBackgroundHex, float fontSize,
                                 float scale, const std::string& pointName, float alphaBackground) const {
  // The order differs from the script's: size, scale and point come first, then text colour before
  // background colour, both plain strings.
  return MakeCommand<mech::EditMechanicHint>(world_, fontSize, scale, pointName, colorTextHex, colorBackgroundHex,
                                             alphaBackground);
}

} // namespace level
