/*
 * Builds a three-cell reel behind a border, moves it with the finger and completes when the
 * winning image is in place. The setters only store settings; OnExecute creates the actors,
 * measures the border and waits on complete_. Finger updates shift the shared content object, and
 * UpdateSlider then takes the cell at the trailing end round to the other end through
 * MoveNodeSlider, which also gives the cell entering the border its image. CheckStateSlider tests
 * for a win during the drag, HandleFingerUp with a looser band at release, and both lead to
 * ShowWin.
 */
#include "level/mechanics/slider/Slider.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/tween/TransformTweens.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/runtime/factory/CommandFactory.h"
#include "screens/common/TweenHelper.h"

namespace level::mechanics {

namespace {

// Inclusive on every axis: the bands have no depth, so cells must stand at the border's.
bool Holds(const level::Bounds& box, engine::Vec3 p) {
  const engine::Vec3 lo = box.Min(), hi = box.Max();
  return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

engine::Vec3 StepOf(Slider::DIRECTION direction) {
  switch (direction) {
  case Slider::DIRECTION::BELOW: return {0, -1, 0};
  case Slider::DIRECTION::ABOVE: return {0, 1, 0};
  case Slider::DIRECTION::CURRENT: break;
  }
  return {0, 0, 0};
}

// Runs a sub-command to its end.
engine::Task<void> RunToEnd(std::shared_ptr<level::commands::BaseCommand> command) {
  // The command is a by-value parameter, so the coroutine keeps it alive across the wait even when
  // the caller passes a temporary.
  auto run = command->Execute();
  co_await run;
}

} // namespace

// Members initialise in declaration order: idPointName_ reads the parameter before id_ moves from
// it, and actorData_ then reads the member. Reordering them in the class would make one read the
// wrong string. With id "reel" the default point is "reel_01".
Slider::Slider(std::shared_ptr<const level::CommandFactory> cmdFactory, level::WorldRef world, std::string id)
    : idPointName_(id + "_01"), cmdFactory_(std::move(cmdFactory)), world_(std::move(world)), id_(std::move(id)),
      actorData_(std::make_shared<const game::ActorData>(id_, "Raw", "", std::vector<std::string>{})) {}

// Like the setters below, this only stores a value for OnExecute and returns the command itself
// for chaining.
std::shared_ptr<Slider> Slider::SetPosition(std::string idPointName) {
  idPointName_ = std::move(idPointName);
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::SetRotate(float angle) {
  angle_ = angle;
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::SetSpeed(float speed) {
  speed_ = speed;
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::SetSortingLayer(int sortingOrder) {
  sortingOrder_ = sortingOrder;
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::SetSliderComplete(std::string idComplete) {
  idSliderComplete_ = std::move(idComplete);
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::AddBackground(std::string idBackground) {
  idBackground_ = std::move(idBackground);
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::AddBorder(std::string idBorder) {
  idBorder_ = std::move(idBorder);
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::AddImage(std::string idImage) {
  // Appends, where the other id setters replace: the order of the calls is the order of the cycle,
  // and the first image is the one shown at the start.
  idImages_.push_back(std::move(idImage));
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::AddTrueMark(std::string idImg) {
  idTruemark_ = std::move(idImg);
  return SelfAs<Slider>();
}
std::shared_ptr<Slider> Slider::AddFalseMark(std::string idImg) {
  idFalseMark_ = std::move(idImg);
  return SelfAs<Slider>();
}

engine::Task<std::shared_ptr<level::IActor>> Slider::CreateImage(std::string templateId, std::string parent, int order,
                                                                 std::string idSpawn) {
  // With no spawn id the actor takes the template's own id. Template "star" spawned as "starS" is
  // placed at the point "starS_01".
  const std::string actorId = idSpawn.empty() ? templateId : idSpawn;
  auto create = idSpawn.empty() ? RunToEnd(cmdFactory_->CreateActor(templateId))
                                : RunToEnd(cmdFactory_->CreateActor(idSpawn, templateId));
  co_await create;
  auto place = RunToEnd(cmdFactory_->SetPosition(actorId, actorId + "_01", 0, 0, 0));
  co_await place;
  auto sort = RunToEnd(cmdFactory_->SetSortingOrder(actorId, order));
  co_await sort;
  auto parentTo = RunToEnd(cmdFactory_->SetParent(actorId, parent));
  co_await parentTo;
  co_return RequireActor(world_, actorId);
}

engine::Task<std::shared_ptr<level::IActor>> Slider::CreateSliderChild(DIRECTION direction, std::string name,
                                                                       std::shared_ptr<level::IActor> reference) {
  const engine::Vec3 step = StepOf(direction);
  const std::string cellId = idBackground_ + "_" + name;
  const level::Bounds referenceBounds = reference ? reference->Graphic().GetBounds() : level::Bounds{};
  const engine::Vec3 base = reference ? RequireTransform(*reference).Position() : engine::Vec3(0, 0, 0);
  auto create = RunToEnd(cmdFactory_->CreateActor(cellId, idBackground_));
  co_await create;
  // HandleFingerUpdate moves the reel only while a cell is selected, so the cells must accept
  // input.
  auto touchable = RunToEnd(cmdFactory_->AllowInput(cellId, true));
  co_await touchable;
  std::shared_ptr<level::IActor> cell = RequireActor(world_, cellId);
  engine::Transform& transform = RequireTransform(*cell);
  // Read after the waits, because the content object may have been destroyed during them.
  engine::Transform* content = sliderContent_.Get();
  if (content == nullptr) throw std::runtime_error("Slider " + id_ + ": its content is gone");
  transform.SetParent(content, true);
  // A step of two cell heights: with a reference at y 0 and 1.5 high, ABOVE lands at 3 and BELOW
  // at -3. Without a reference, and with a zero step, the cell stands at the origin.
  transform.SetPosition(base + step * (2.0f * referenceBounds.size.y));
  auto sort = RunToEnd(cmdFactory_->SetSortingOrder(cellId, sortingOrder_));
  co_await sort;
  co_return cell;
}

engine::Task<void> Slider::OnExecute() {
  cancellationTokenSource_.Token().ThrowIfCancellationRequested();
  // Before anything is built: a reel needs a first image to show.
  if (idImages_.empty()) throw std::invalid_argument("Slider " + id_ + " has no image: add one with AddImage");
  auto self = SelfAs<Slider>();

  // The root comes first because the marks and the border are parented to it by its id.
  actorParent_ = world_->BuildActor(id_, actorData_);
  engine::Transform& root = RequireTransform(*actorParent_);
  root.SetParent(world_->Root(), true);

  auto falseMark = CreateImage(idFalseMark_, id_, sortingOrder_ + 3, idFalseMark_ + id_);
  co_await falseMark;
  auto trueMark = CreateImage(idTruemark_, id_, sortingOrder_ + 3, idTruemark_ + id_);
  co_await trueMark;
  auto border = CreateImage(idBorder_, id_, sortingOrder_ + 2, idBorder_ + id_);
  std::shared_ptr<level::IActor> borderActor = co_await border;
  // From here on these fields hold actor ids instead of template ids ("tick" becomes "tickS" for
  // slider "S"). The calls above needed the template ids; the scaling below and in ShowWin needs
  // the actor ids.
  idTruemark_ += id_;
  idFalseMark_ += id_;
  idBorder_ += id_;

  // Both marks start at zero scale; the check further down decides which one appears.
  auto hideTrue = RunToEnd(cmdFactory_->Scale(idTruemark_, 0, 0, 0));
  co_await hideTrue;
  auto hideFalse = RunToEnd(cmdFactory_->Scale(idFalseMark_, 0, 0, 0));
  co_await hideFalse;

  lastIndexImage_ = 0;
  engine::Scene* scene = RequireTransform(*actorParent_).Owner()->GetScene();
  // The cells get a parent of their own, so that dragging moves them together while the border and
  // the marks, which hang on the root, stay put.
  engine::GameObject* content = scene->CreateGameObject("Content");
  content->GetTransform()->SetParent(&RequireTransform(*actorParent_), true);
  sliderContent_ = content->GetTransform();

  // The middle cell is made first because the other two are placed from its position and height.
  auto middleCell = CreateSliderChild(DIRECTION::CURRENT, "_2" + id_);
  std::shared_ptr<level::IActor> middle = co_await middleCell;
  auto topCell = CreateSliderChild(DIRECTION::ABOVE, "_1" + id_, middle);
  std::shared_ptr<level::IActor> top = co_await topCell;
  auto bottomCell = CreateSliderChild(DIRECTION::BELOW, "_3" + id_, middle);
  std::shared_ptr<level::IActor> bottom = co_await bottomCell;

  // Top to bottom: UpdateSlider relies on the front being the upper end. Only the middle cell gets
  // an image now; the others stay null until they enter the border.
  listBg_.clear();
  listBg_.push_back(std::make_shared<Data>(Data{top, nullptr}));
  auto middleData = std::make_shared<Data>(Data{middle, nullptr});
  listBg_.push_back(middleData);
  listBg_.push_back(std::make_shared<Data>(Data{bottom, nullptr}));
  auto firstImage = CreateImage(idImages_[0], middle->Id(), sortingOrder_ + 1, idImages_[0] + id_);
  middleData->Image = co_await firstImage;
  idImages_[0] += id_;

  // The root moves and turns only after its parts are attached, so the whole reel goes with it.
  auto place = RunToEnd(cmdFactory_->SetPosition(id_, idPointName_, 0, 0, 0));
  co_await place;
  auto turn = RunToEnd(cmdFactory_->RotateZ(id_, angle_, 0));
  co_await turn;

  // Measured after the move and the turn, since the win checks compare world positions. For a
  // border 2 high centred at y 1, the drag band spans 0.95 to 1.05 and the release band -1 to 3.
  boundBorder_ = borderActor->Graphic().GetBounds();
  boundCheckWin_ = level::Bounds{boundBorder_.center, engine::Vec3(boundBorder_.size.x, kDragBandHeight, 0)};
  boundCheckWinUp_ = level::Bounds{boundBorder_.center, engine::Vec3(boundBorder_.size.x, 2 * boundBorder_.size.y, 0)};

  if (CheckStateSlider()) {
    auto showTrue = RunToEnd(cmdFactory_->Scale(idTruemark_, 1, 1, 0));
    co_await showTrue;
    // The reel can start solved, when the first image is the winning one; the wait below then has
    // nothing left to wait for.
    complete_ = true;
  } else {
    auto showFalse = RunToEnd(cmdFactory_->Scale(idFalseMark_, 1, 1, 0));
    co_await showFalse;
  }

  std::weak_ptr<Slider> weak = self;
  fingerHandlers_.OnUpdate([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUpdate(finger);
  });
  fingerHandlers_.OnUp([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUp();
  });
  fingerHandlers_.OnDown([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerDown();
  });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancellationTokenSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
}

engine::Task<void> Slider::OnUndo() {
  complete_ = false;
  co_return;
}

bool Slider::IsWinningImage(const std::shared_ptr<level::IActor>& image) const {
  // With no winning id set, no image matches and the reel cannot be solved.
  if (!image || idSliderComplete_.empty()) return false;
  // For slider "S", a winning id of "star" matches the actor "starS" by the first test, and
  // "starS" matches it by the second.
  return image->Id() == idSliderComplete_ + id_ || image->Id() == idSliderComplete_;
}

bool Slider::CheckStateSlider() const {
  for (const auto& cell : listBg_) {
    // The position tested is the cell background's, not the image's, so an image drawn off-centre
    // doesn't shift the win.
    const engine::Transform* background = cell->Background ? cell->Background->Transform() : nullptr;
    if (background && Holds(boundCheckWin_, background->Position()) && IsWinningImage(cell->Image)) return true;
  }
  return false;
}

void Slider::ShowWin() {
  // The scale commands run detached, as the finger handlers cannot wait. Setting the flag ends
  // OnExecute's wait and makes later finger events return early.
  cmdFactory_->Scale(idTruemark_, 1, 1, 0)->Execute().Forget();
  cmdFactory_->Scale(idFalseMark_, 0, 0, 0)->Execute().Forget();
  complete_ = true;
}

void Slider::HandleFingerDown() {
  if (cmdFactory_) RemoveMechanicHint(*cmdFactory_).Forget();
}

void Slider::HandleFingerUpdate(const engine::Finger& finger) {
  if (complete_) return;
  for (const auto& cell : listBg_) {
    if (!cell->Background || !cell->Background->Input().IsSelected()) continue;
    engine::Transform* content = sliderContent_.Get();
    const float dy = finger.GetWorldDelta(1.0f).y;
    if (content != nullptr) content->SetPosition(content->Position() + engine::Vec3(0, dy, 0));
    // Only the sign matters to the recycling: 1 for up, -1 for down, 0 for no vertical movement.
    UpdateSlider(dy > 0.0f ? 1 : (dy < 0.0f ? -1 : 0)).Forget();
    // One selected cell is enough; going on would shift the content again for each further one.
    break;
  }
  // The recycling may still be waiting for an actor here; its image then counts from a later
  // check.
  if (CheckStateSlider()) ShowWin();
}

void Slider::HandleFingerUp() {
  if (complete_) return;
  for (const auto& cell : listBg_) {
    const engine::Transform* background = cell->Background ? cell->Background->Transform() : nullptr;
    if (!background || !Holds(boundCheckWinUp_, background->Position()) || !IsWinningImage(cell->Image)) continue;
    if (engine::Transform* content = sliderContent_.Get()) {
      screens::TweenHelper::RandomId(
          engine::DOLocalMoveY(content, -background->LocalPosition().y, kReleaseGlideSeconds))
          .Forget();
    }
    ShowWin();
    return;
  }
}

engine::Task<void> Slider::UpdateSlider(int direction) {
  if (direction == 0 || listBg_.size() < 2) co_return;
  // Callers forget this task, so it holds the command alive itself.
  auto self = SelfAs<Slider>();
  // Copies: the recycle below reorders the list.
  const std::shared_ptr<Data> first = listBg_.front();
  const std::shared_ptr<Data> last = listBg_.back();
  const engine::Transform* firstTransform = first->Background->Transform();
  const engine::Transform* lastTransform = last->Background->Transform();
  if (firstTransform == nullptr || lastTransform == nullptr) co_return;
  const level::Bounds firstBounds = first->Background->Graphic().GetBounds();
  const level::Bounds lastBounds = last->Background->Graphic().GetBounds();
  const engine::Vec3 step = direction == 1 ? engine::Vec3(0, -1, 0) : engine::Vec3(0, 1, 0);
  // The recycling assumes the front cell stands above the back one; otherwise nothing moves.
  if (!(firstTransform->Position().y > lastTransform->Position().y)) co_return;
  // Moving down, the top cell has reached the border, so the bottom cell goes above it. The branch
  // below mirrors this for moving up. The recycled cell becomes the new end, which is the one the
  // next test in that direction looks at.
  if (boundBorder_.Intersects(firstBounds) && direction == -1) {
    auto recycle = MoveNodeSlider(step, last, first, firstBounds);
    co_await recycle;
  } else if (boundBorder_.Intersects(lastBounds) && direction == 1) {
    auto recycle = MoveNodeSlider(step, first, last, lastBounds);
    co_await recycle;
  }
}

engine::Task<void> Slider::MoveNodeSlider(engine::Vec3 step, std::shared_ptr<Data> from, std::shared_ptr<Data> to,
                                          level::Bounds toBounds) {
  auto self = SelfAs<Slider>();
  engine::Transform& fromTransform = RequireTransform(*from->Background);
  // With cells 1 high and `to` at y 0.5, an upward step puts `from` at 2.5. The move and the
  // reordering finish before the first wait, so other handlers never see the list half changed.
  fromTransform.SetPosition(RequireTransform(*to->Background).Position() + step * (2.0f * toBounds.size.y));
  if (step.y < 0.0f) {
    listBg_.pop_front();
    listBg_.push_back(from);
  } else {
    listBg_.pop_back();
    listBg_.push_front(from);
  }
  // Moving up steps back through the images and moving down steps forward, wrapping at both ends:
  // with three images, 0 goes to 2 when moving up, and 2 goes to 0 when moving down.
  lastIndexImage_ += step.y < 0.0f ? -1 : 1;
  const int count = static_cast<int>(idImages_.size());
  if (lastIndexImage_ >= count) lastIndexImage_ = 0;
  if (lastIndexImage_ < 0) lastIndexImage_ = count - 1;

  const std::size_t index = static_cast<std::size_t>(lastIndexImage_);
  std::string entry = idImages_[index];
  // An entry is a template id until its image is first needed; afterwards it holds the actor id,
  // so later laps reuse the actor instead of creating another.
  if (!world_->HasActor(entry)) {
    const std::string actorId = entry + id_;
    auto create = RunToEnd(cmdFactory_->CreateActor(actorId, entry));
    co_await create;
    auto place = RunToEnd(cmdFactory_->SetPosition(actorId, actorId + "_01", 0, 0, 0));
    co_await place;
    idImages_[index] = actorId;
    entry = actorId;
  }
  std::shared_ptr<level::IActor> image = RequireActor(world_, entry);
  // Saved before the change of parent and put back after it, so the image keeps the same offset in
  // its new cell.
  const engine::Vec3 local = RequireTransform(*image).LocalPosition();
  auto parentTo = RunToEnd(cmdFactory_->SetParent(entry, to->Background->Id()));
  co_await parentTo;
  auto sort = RunToEnd(cmdFactory_->SetSortingOrder(entry, sortingOrder_ + 1));
  co_await sort;
  RequireTransform(*image).SetLocalPosition(local);
  // Assigned last, so the win checks see the image only once it is in its cell.
  to->Image = image;
}

void Slider::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancellationTokenSource_.Cancel();
  // Also dropped here, so a cancelled reel stops following the finger without relying on OnExecute
  // to pass its wait.
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
