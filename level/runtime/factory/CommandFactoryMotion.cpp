/*
 * Builds the commands that place, move, turn, scale, animate and reskin actors, and combines
 * several of them into the tutorial hand hint. Most methods only forward their arguments with
 * world_, but some settle a value first: SetPosition looks up its point, FaceTo turns a word into
 * a direction and MoveToPoint resolves the ease name. What is settled here is fixed when the
 * factory method is called, not when the command runs.
 */
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

using level::commands::MakeCommand;
namespace cmd = level::commands;

// The point is looked up during this call, so world_ must be set and should already contain the
// point. The command gets the finished coordinates: a point at (1, 2, 0) with offsets (0.5, 0, 0)
// gives (1.5, 2, 0), and moving the point later does not change them.
std::shared_ptr<cmd::SetPosition> CommandFactory::SetPosition(const std::string& actorId, const std::string& pointName,
                                                              float offsetX, float offsetY, float offsetZ) const {
  // A missing point was logged by the world and stands at the origin.
  const engine::Vec3 position = world_->FindPoint(pointName).Position() + engine::Vec3{offsetX, offsetY, offsetZ};
  return MakeCommand<cmd::SetPosition>(world_, actorId, position);
}

std::shared_ptr<cmd::SetPosScreenCenter> CommandFactory::SetPosScreenCenter(const std::string& actorId) const {
  return MakeCommand<cmd::SetPosScreenCenter>(world_, actorId);
}

std::shared_ptr<cmd::SetParent> CommandFactory::SetParent(const std::string& childId,
                                                          const std::string& parentId) const {
  return MakeCommand<cmd::SetParent>(world_, childId, parentId);
}

std::shared_ptr<cmd::FaceTo> CommandFactory::FaceTo(const std::string& actorId, const std::string& direction) const {
  // Left is both the value for "left" and the fallback for any other text.
  cmd::Direction value = cmd::Direction::Left;
  if (direction == "right") {
    value = cmd::Direction::Right;
  } else if (direction != "left") {
    // A bad word is only logged and the command is still built. The comparison is case-sensitive,
    // so "Right" ends up here and faces the actor left.
    engine::Log::Error("Incorrect direction. Only use left or right: " + direction);
  }
  return MakeCommand<cmd::FaceTo>(world_, actorId, value);
}

std::shared_ptr<cmd::MoveToPoint> CommandFactory::MoveToPoint(const std::string& actorId,
                                                              const std::string& startPointName,
                                                              const std::string& endPointName, float duration,
                                                              const std::string& ease) const {
  // The points are passed by name, unlike in SetPosition, so no lookup happens in this method;
  // only the ease name is resolved now.
  return MakeCommand<cmd::MoveToPoint>(world_, actorId, startPointName, endPointName, duration,
                                       engine::EaseFromName(ease));
}

std::shared_ptr<cmd::MoveToActor> CommandFactory::MoveToActor(const std::string& actorId,
                                                              const std::string& targetActorId, float duration,
                                                              float offsetX, float offsetY) const {
  // The offset covers x and y only; its z part is fixed at 0.
  return MakeCommand<cmd::MoveToActor>(world_, actorId, targetActorId, duration, engine::Vec3{offsetX, offsetY, 0.0f});
}

std::shared_ptr<cmd::RotateZ> CommandFactory::RotateZ(const std::string& actorId, float toAngle, float duration) const {
  return MakeCommand<cmd::RotateZ>(world_, actorId, toAngle, duration);
}

std::shared_ptr<cmd::Scale> CommandFactory::Scale(const std::string& id, float scaleFrom, float scaleTo,
                                                  float duration) const {
  return MakeCommand<cmd::Scale>(world_, id, scaleFrom, scaleTo, duration);
}

std::shared_ptr<cmd::ScaleTransform> CommandFactory::ScaleTransform(const std::string& id, float scaleFrom,
                                                                    float scaleTo, float duration) const {
  return MakeCommand<cmd::ScaleTransform>(world_, id, scaleFrom, scaleTo, duration);
}

std::shared_ptr<cmd::ScaleX> CommandFactory::ScaleX(const std::string& id, float scaleFrom, float scaleTo,
                                                    float duration) const {
  return MakeCommand<cmd::ScaleX>(world_, id, scaleFrom, scaleTo, duration);
}

std::shared_ptr<cmd::ScaleY> CommandFactory::ScaleY(const std::string& id, float scaleFrom, float scaleTo,
                                                    float duration) const {
  return MakeCommand<cmd::ScaleY>(world_, id, scaleFrom, scaleTo, duration);
}

std::shared_ptr<cmd::PlayAnim> CommandFactory::PlayAnim(const std::string& actorId, const std::string& animName,
                                                        bool loop, std::int32_t countLoop, std::int32_t waitStartMs,
                                                        std::int32_t waitEndMs) const {
  return MakeCommand<cmd::PlayAnim>(world_, actorId, animName, loop, countLoop, waitStartMs, waitEndMs);
}

std::shared_ptr<cmd::ChangeSkin> CommandFactory::ChangeSkin(const std::string& actorId,
                                                            const std::string& skinName) const {
  return MakeCommand<cmd::ChangeSkin>(world_, actorId, skinName);
}

std::shared_ptr<cmd::SetCurrentSkin> CommandFactory::SetCurrentSkin(const std::string& skinId) const {
  // This one works on the player data from the context and takes neither the world nor an actor
  // id.
  return MakeCommand<cmd::SetCurrentSkin>(context_.PlayerData(), skinId);
}

namespace {

// "L" + the script name without "Level" + "_Tut".
std::string HandHintAnimation(const std::string& luaFile) {
  static const std::string kLevel = "Level";
  std::string name = luaFile;
  // Removes each occurrence found: "Level12" becomes "12", which gives "L12_Tut". The search
  // resumes at the cut and not at the start, so a match formed across the cut stays: "LevLevelel"
  // becomes "Level" and is left so. Each pass shortens the text, so the loop ends.
  for (std::size_t at = name.find(kLevel); at != std::string::npos; at = name.find(kLevel, at))
    name.erase(at, kLevel.size());
  return "L" + name + "_Tut";
}

} // namespace

// Returns one sequence that creates the "Hint" actor from the "Tutorial" template, places it, sets
// its order and plays a looping animation named after the level script. The steps are only
// collected here; the caller has to execute the result.
std::shared_ptr<level::commands::ICommand> CommandFactory::ShowHandHint() const {
  // Without world data the script name is empty, and the animation name comes out as "L_Tut".
  const std::string luaFile = worldData_ ? worldData_->LuaFile() : std::string();
  auto hint = Sequence();
  // Creation is added first because the steps after it address the actor by the id "Hint".
  hint->Add(CreateActor("Hint", std::optional<std::string>("Tutorial")));
  // The "root" point is resolved now, while the sequence is being assembled, so it has to be in
  // the world before this method is called.
  hint->Add(SetPosition("Hint", "root", 0, 0, 0));
  hint->Add(SetSortingOrder("Hint", 20));
  hint->Add(PlayAnim("Hint", HandHintAnimation(luaFile), true, 0, 0, 0));
  return hint;
}

} // namespace level
