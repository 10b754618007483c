#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/context/GameModels.h"
#include "game/data/SheetRecords.h"
#include "level/commands/effect/EffectCommands.h"
#include "level/commands/look/LookCommands.h"
#include "level/commands/motion/MotionCommands.h"
#include "level/mechanics/drag/DragMechanics.h"
#include "level/mechanics/eraser/EraserMechanics.h"
#include "level/mechanics/hint/HintMechanics.h"
#include "level/mechanics/pattern/PatternMechanics.h"
#include "level/mechanics/physicsdraw/PhysicsDrawMechanics.h"
#include "level/mechanics/slider/SliderMechanics.h"
#include "level/mechanics/snapback/SnapBackMechanics.h"
#include "level/mechanics/touch/TouchMechanics.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/actors/CreateActor.h"
#include "level/runtime/commands/actors/LoadWorldJson.h"
#include "level/runtime/commands/actors/RemoveActor.h"
#include "level/runtime/commands/flow/Repeat.h"
#include "level/runtime/commands/signals/LevelSignals.h"
#include "level/runtime/commands/waits/WaitAll.h"
#include "level/runtime/commands/waits/WaitAny.h"
#include "level/runtime/commands/waits/WaitMillis.h"
#include "level/runtime/commands/waits/WaitOne.h"
#include "level/runtime/commands/waits/WaitSecs.h"
#include "level/runtime/commands/waits/WaitTrigger.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {
class Aim;
class RotateGP;
class ConnectDotPair;
class ConnectPoints;
class ABOptions;
class Chat;
class ShowDialog;
} // namespace level::mechanics

namespace level {

// The whole interface between a level script and the program: one method per command.
// It turns the script's plain arguments into what the commands take and hands them what
// scripts cannot reach (the world, the game's rows). Every method returns a new command,
// neither run nor remembered. Scripts see it as "cmdFactory" (see LevelLuaBindings.h).
//
// Adding a command: write its class in its group's folder (level/commands/motion, look or
// effect, level/mechanics/drag) and list its header in the group's header (MotionCommands.h,
// LookCommands.h, EffectCommands.h, DragMechanics.h); the first three groups below keep
// theirs in level/runtime/commands and are included here one by one. Declare its method
// below under its group and define it in the group's CommandFactory<Group>.cpp
// (CommandFactory.cpp for the first three). Then bind it for scripts in the group's
// Bind<Group>Commands.cpp: the class and its chain methods in Bind<Group>Commands, the
// method in Bind<Group>Factory (LevelLuaBindings.cpp for the first three). Nothing else is
// visible to scripts. A command that holds other commands goes through CommandNesting.h.
class CommandFactory {
public:
  // `context` and `world` outlive the factory; `worldData` is the row of the level the
  // script belongs to (the gameplay scene makes a new factory for every level).
  CommandFactory(game::GameModels& context, WorldRef world, std::shared_ptr<const game::WorldData> worldData);

  game::GameModels& Context() const { return context_; }
  // The level's world; null when none was given; throws LevelGoneError once it is gone.
  std::shared_ptr<World> GetWorld() const { return world_.Lock(); }
  const std::shared_ptr<const game::WorldData>& WorldData() const { return worldData_; }

  // ---- Flow and timing
  // A self-cancelling sequence.
  std::shared_ptr<level::commands::Sequence> Sequence() const;
  std::shared_ptr<level::commands::WaitAll> WaitAll() const;
  std::shared_ptr<level::commands::WaitAny> WaitAny() const;
  std::shared_ptr<level::commands::WaitOne> WaitOne(std::shared_ptr<level::commands::BaseCommand> command) const;
  std::shared_ptr<level::commands::WaitSecs> WaitSecs(std::int32_t secs) const;
  std::shared_ptr<level::commands::WaitMillis> WaitMillis(std::int32_t ms) const;
  std::shared_ptr<level::commands::WaitTrigger> WaitTrigger() const;
  std::shared_ptr<level::commands::Repeat> Repeat() const;
  std::shared_ptr<level::commands::Run> Run(std::function<void()> action) const;

  // ---- Level signals
  std::shared_ptr<level::commands::StartPlaying> StartPlaying() const;
  std::shared_ptr<level::commands::StopPlaying> StopPlaying() const;
  std::shared_ptr<level::commands::CompleteLevel> CompleteLevel() const;
  std::shared_ptr<level::commands::GameOver> GameOver() const;

  // ---- World and actors
  std::shared_ptr<level::commands::LoadWorldJson> LoadWorld(const std::string& worldId) const;
  // The actor `id` from the row `id`.
  std::shared_ptr<level::commands::CreateActor> CreateActor(const std::string& id) const;
  // The actor `id` from the row `templateId`; an empty or absent one means the row `id`.
  std::shared_ptr<level::commands::CreateActor> CreateActor(const std::string& id,
                                                            const std::optional<std::string>& templateId) const;
  std::shared_ptr<level::commands::RemoveActor> RemoveActor(const std::string& actorId) const;

  // ---- Placement, movement, rotation, scale, animation and skins (CommandFactoryMotion.cpp)
  // The point is looked up now: the command keeps its position plus the offset for good.
  std::shared_ptr<level::commands::SetPosition> SetPosition(const std::string& actorId, const std::string& pointName,
                                                            float offsetX, float offsetY, float offsetZ) const;
  std::shared_ptr<level::commands::SetPosScreenCenter> SetPosScreenCenter(const std::string& actorId) const;
  std::shared_ptr<level::commands::SetParent> SetParent(const std::string& childId, const std::string& parentId) const;
  // "left" or "right"; any other text is logged and gives left.
  std::shared_ptr<level::commands::FaceTo> FaceTo(const std::string& actorId, const std::string& direction) const;
  // An ease name the tweens do not know, "Linear" included, moves linearly.
  std::shared_ptr<level::commands::MoveToPoint> MoveToPoint(const std::string& actorId,
                                                            const std::string& startPointName,
                                                            const std::string& endPointName, float duration,
                                                            const std::string& ease = "Linear") const;
  std::shared_ptr<level::commands::MoveToActor> MoveToActor(const std::string& actorId,
                                                            const std::string& targetActorId, float duration,
                                                            float offsetX, float offsetY) const;
  std::shared_ptr<level::commands::RotateZ> RotateZ(const std::string& actorId, float toAngle, float duration) const;
  std::shared_ptr<level::commands::Scale> Scale(const std::string& id, float scaleFrom, float scaleTo,
                                                float duration) const;
  std::shared_ptr<level::commands::ScaleTransform> ScaleTransform(const std::string& id, float scaleFrom, float scaleTo,
                                                                  float duration) const;
  std::shared_ptr<level::commands::ScaleX> ScaleX(const std::string& id, float scaleFrom, float scaleTo,
                                                  float duration) const;
  std::shared_ptr<level::commands::ScaleY> ScaleY(const std::string& id, float scaleFrom, float scaleTo,
                                                  float duration) const;
  std::shared_ptr<level::commands::PlayAnim> PlayAnim(const std::string& actorId, const std::string& animName,
                                                      bool loop, std::int32_t countLoop = 0,
                                                      std::int32_t waitStartMs = 0, std::int32_t waitEndMs = 0) const;
  std::shared_ptr<level::commands::ChangeSkin> ChangeSkin(const std::string& actorId,
                                                          const std::string& skinName) const;
  // Selects a skin for the player (in memory; the next save writes it).
  std::shared_ptr<level::commands::SetCurrentSkin> SetCurrentSkin(const std::string& skinId) const;
  // The hint hand: a new self-cancelling sequence that creates the "Hint" actor from the
  // "Tutorial" row, puts it on the point "root" (looked up now), draws it in front and
  // loops the level's tutorial animation ("L12_Tut" for Level12). Returned unexecuted.
  std::shared_ptr<level::commands::ICommand> ShowHandHint() const;
  // ---- end of motion

  // ---- Colour, alpha, render order, overlay image, camera, screen fades (CommandFactoryLook.cpp)
  std::shared_ptr<level::commands::SetAlpha> SetAlpha(const std::string& actorId, float alpha) const;
  std::shared_ptr<level::commands::Fade> Fade(const std::string& actorId, float fromAlpha, float toAlpha,
                                              float duration) const;
  // The colour text is read now; text that does not read gives transparent black.
  std::shared_ptr<level::commands::SetColorImage> SetColorImage(const std::string& id,
                                                                const std::string& colorHex) const;
  std::shared_ptr<level::commands::SetSortingLayer> SetSortingLayer(const std::string& actorId,
                                                                    const std::string& layerName) const;
  std::shared_ptr<level::commands::SetSortingOrder> SetSortingOrder(const std::string& actorId,
                                                                    std::int32_t order) const;
  // Exactly "inside" or "outside"; any other text, or none, means no masking.
  std::shared_ptr<level::commands::SetMaskMode> SetMaskMode(const std::string& actorId,
                                                            const std::optional<std::string>& maskMode) const;
  std::shared_ptr<level::commands::AllowMask> AllowMask(const std::string& actorId, bool allow) const;
  std::shared_ptr<level::commands::SetDrawMode> SetDrawMode(const std::string& actorId, const std::string& mode,
                                                            float x, float y) const;
  std::shared_ptr<level::commands::ShowOverlayImage> ShowOverlayImage(const std::string& actorId,
                                                                      const std::string& imageId) const;
  std::shared_ptr<level::commands::CameraFollow> CameraFollow(const std::string& actorId, float offsetX,
                                                              float offsetY) const;
  std::shared_ptr<level::commands::CameraUnfollow> CameraUnfollow(const std::string& actorId) const;
  std::shared_ptr<level::commands::CameraZoom> CameraZoom(float zoomAmount, float duration) const;
  std::shared_ptr<level::commands::CameraShake> CameraShake(float duration, float strength) const;
  std::shared_ptr<level::commands::Zoom> Zoom(const std::string& fromId, const std::string& toId, float from, float to,
                                              float duration) const;
  std::shared_ptr<level::commands::SetUnitsSize> SetUnitsSize(float from, float to, float duration) const;
  std::shared_ptr<level::commands::ComputeResolution> ComputeResolution() const;
  std::shared_ptr<level::commands::ScreenFadeIn> ScreenFadeIn(float duration) const;
  std::shared_ptr<level::commands::ScreenFadeOut> ScreenFadeOut(float duration) const;
  // ---- end of look

  // ---- Sound, vibration, physics, input, rope bridge (CommandFactoryEffect.cpp)
  // The audio and vibration services are taken from the registry now, when the script
  // builds the command; a missing one makes a command that plays nothing.
  std::shared_ptr<level::commands::PlaySound> PlaySound(const std::string& id, float volume) const;
  std::shared_ptr<level::commands::PlaySoundLoop> PlaySoundLoop(const std::string& id, float volume,
                                                                std::int32_t timeMs) const;
  std::shared_ptr<level::commands::PlayMusic> PlayMusic(const std::string& id, float volume) const;
  std::shared_ptr<level::commands::StopSound> StopSound(const std::string& id) const;
  std::shared_ptr<level::commands::PlayVibration> PlayVibration(std::int64_t timeMs) const;
  std::shared_ptr<level::commands::AddBoxCollider2D> AddBoxCollider2D(const std::string& id, float sizeX,
                                                                      float sizeY) const;
  std::shared_ptr<level::commands::AddCircleCollider2D> AddCircleCollider2D(const std::string& id, float radius) const;
  std::shared_ptr<level::commands::AddRigidbody2D> AddRigidbody2D(const std::string& id, bool kinematic) const;
  std::shared_ptr<level::commands::EnableActorPhysics> EnablePhysics(const std::string& actorId, bool kinematic,
                                                                     bool trigger) const;
  std::shared_ptr<level::commands::AllowTrigger2D> AllowTrigger2D(const std::string& actorId, bool allow) const;
  std::shared_ptr<level::commands::AllowInput> AllowInput(const std::string& actorId, bool allow) const;
  // The colour text is parsed by the command.
  std::shared_ptr<level::commands::BuildBridge> BuildBridge(const std::string& id, const std::string& start,
                                                            const std::string& end, const std::string& colorHex,
                                                            std::int32_t segmentLength) const;
  // ---- end of effect

  // ---- Drag mechanics (CommandFactoryMechanics.cpp)
  // A mechanic that runs sub-commands keeps a copy of this factory: it outlives the level
  // that built it (its cancel listeners last until the scene goes), the factory may not.
  // Drag into the box of sizeX by sizeY around the point moved by the offset.
  std::shared_ptr<level::mechanics::Drag> Drag(const std::string& actorId, const std::string& triggerPointName,
                                               float sizeX, float sizeY, float offsetX, float offsetY) const;
  // Drag with the box centred on the point.
  std::shared_ptr<level::mechanics::Drag> Scan(const std::string& actorId, const std::string& triggerPointName,
                                               float sizeX, float sizeY) const;
  std::shared_ptr<level::mechanics::AllowDrag> AllowDrag(const std::string& actorId, bool allow, bool lockX,
                                                         bool lockY) const;
  std::shared_ptr<level::mechanics::WaitDragOut> WaitDragOut(const std::string& actorId,
                                                             const std::string& triggerPointName, float sizeX,
                                                             float sizeY, float offsetX, float offsetY) const;
  std::shared_ptr<level::mechanics::ListenDrag> ListenDrag(const std::string& actorId) const;
  std::shared_ptr<level::mechanics::PivotSnap> PivotSnap(const std::string& actorId, const std::string& pivotName,
                                                         float snapDuration) const;
  // ---- end of mechanics

  // ---- Snap-back drags (CommandFactorySnapBack.cpp)
  // Drag into the box of sizeX by sizeY around the point; a release outside flies back.
  std::shared_ptr<level::mechanics::DragSnap> DragSnap(const std::string& actorId, const std::string& triggerPointName,
                                                       float sizeX, float sizeY, float snapDuration) const;
  // ---- end of snap-back drags

  // ---- Touch waits (CommandFactoryTouch.cpp)
  std::shared_ptr<level::mechanics::Touch> Touch(const std::string& id) const;
  // A tap in the box of sizeX by sizeY around the point moved by the offset.
  std::shared_ptr<level::mechanics::TouchArea> TouchArea(const std::string& pointName, float sizeX, float sizeY,
                                                         float offsetX, float offsetY) const;
  std::shared_ptr<level::mechanics::WaitReveal> WaitReveal(const std::string& actorId) const;
  // ---- end of touch waits

  // ---- Slider reel (CommandFactorySlider.cpp)
  std::shared_ptr<level::mechanics::Slider> Slider(const std::string& id) const;
  // ---- end of slider reel

  // ---- Stroke through marks (CommandFactoryPattern.cpp)
  // The colour text is read now (HexToColor); every mark's box is sizeX by sizeY.
  std::shared_ptr<level::mechanics::DrawPattern> DrawPattern(const std::string& actorId, float lineWidth,
                                                             const std::string& pointNamePrefix, float checkboxSizeX,
                                                             float checkboxSizeY, const std::string& colorHex) const;
  // ---- end of stroke through marks

  // ---- Physics strokes (CommandFactoryPhysicsDraw.cpp)
  // The colour text is read now (HexToColor).
  std::shared_ptr<level::mechanics::DrawPhysics> DrawPhysics(const std::string& id, float lineWidth,
                                                             const std::string& colorCode) const;
  // ---- end of physics strokes

  // ---- Eraser (CommandFactoryEraser.cpp)
  // Rub away the sizeX by sizeY area around the point, split into numBoxX by numBoxY boxes.
  std::shared_ptr<level::mechanics::Erase> Erase(const std::string& eraserId, float brushRadius,
                                                 const std::string& triggerPointName, float sizeX, float sizeY,
                                                 std::int32_t numBoxX, std::int32_t numBoxY) const;
  // ---- end of eraser

  // ---- Mechanic hints (CommandFactoryHint.cpp)
  std::shared_ptr<level::mechanics::ShowMechanicHint>
  ShowMechanicHint(const std::string& actorId, const std::string& hintType, const std::string& luaFile) const;
  // The colours are HTML colour texts, read when the command runs.
  std::shared_ptr<level::mechanics::EditMechanicHint>
  EditMechanicHint(const std::string& colorTextHex, const std::string& colorBackgroundHex, float fontSize, float scale,
                   const std::string& pointName, float alphaBackground) const;
  // ---- end of mechanic hints
  // ---- Puzzle mechanics, each defined in its mechanic's folder (level/mechanics/*/…Script.cpp)
  std::shared_ptr<level::mechanics::Aim> Aim(const std::string& aimId, const std::string& bulletId,
                                             const std::string& arrowPointStart, const std::string& arrowPointEnd,
                                             float rotateDuration, float arrowDuration, float rotate,
                                             bool activePhysic) const;
  std::shared_ptr<level::mechanics::RotateGP> RotateGP(const std::string& id, float speed) const;
  std::shared_ptr<level::mechanics::ConnectDotPair> ConnectDotPair(const std::string& actorId,
                                                                   const std::string& dotNamePrefix, float lineWidth,
                                                                   float dropZoneRadius) const;
  // The last row is not used.
  std::shared_ptr<level::mechanics::ConnectPoints> ConnectPoints(const std::string& id, const std::string& row1,
                                                                 const std::string& row2, const std::string& row3,
                                                                 const std::string& row4,
                                                                 const std::string& lineCorrectOrder) const;
  std::shared_ptr<level::mechanics::ABOptions> ABOptions(const std::string& id) const;
  std::shared_ptr<level::mechanics::Chat> Chat(const std::string& chatId, const std::string& localizeId,
                                               std::int32_t responseDotMs, std::int32_t countPartnerRequest,
                                               std::int32_t countYouResponse) const;
  std::shared_ptr<level::mechanics::ShowDialog> ShowDialog(const std::string& dialogId, const std::string& localizeId,
                                                           const std::string& positionType, std::int32_t typingMs,
                                                           std::int32_t timeSleep, float fontSize = 60.0f,
                                                           const std::string& pointNameBox = "",
                                                           float offsetTailX = 0.0f) const;
  // ---- end of puzzle mechanics

private:
  game::GameModels& context_;
  WorldRef world_;
  std::shared_ptr<const game::WorldData> worldData_;
};

} // namespace level
