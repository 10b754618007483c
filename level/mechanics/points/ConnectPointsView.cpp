/*
 * Plays the connect-in-order grid: it gives each point a key, follows the pointer with a line and
 * reports the win to its command. InitKeyCorrect may come before or after Start; either way SetUp
 * prepares line, canvas and events for the round. A press fixes the first line position, the drag
 * adds a loose end that follows the pointer, and each point entered is checked against the current
 * one's keyNext. A wrong point or a release sends everything through Reload. The handlers share
 * count_, the number of line positions, and startCheck_, which is true while a stroke may connect
 * points.
 */
#include "level/mechanics/points/ConnectPointsView.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLoading.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "engine/ui/Text.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IAudioService.h"
#include "framework/utils/InvariantNumber.h"
#include "level/mechanics/points/ConnectPoints.h"

namespace level::mechanics {
namespace {

// A hundred canvas units make one unit in the space of the canvas holder's parent.
constexpr float kCanvasScale = 0.01f;

// Empty pieces are kept so that keys stay aligned with points: "1--win" gives "1", "" and "win".
// The result has at least one entry, even for an empty string.
std::vector<std::string> SplitKeys(const std::string& keys) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = keys.find('-', from);
    out.push_back(keys.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// "path" or "path#name": the points share one atlas with the rest of the UI.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& reference) {
  if (reference.empty()) return nullptr;
  return engine::LoadSpriteRef(reference);
}

} // namespace

void ConnectPointsView::Register() {
  // Only references are read here; Resolve turns them into components later.
  engine::RegisterComponent<ConnectPointsView>("ConnectPointsView",
                                               [](ConnectPointsView& view, engine::ComponentFields& fields) {
                                                 // Children get their components after this one: look them up at first
                                                 // use.
                                                 (void)fields.Read("points", view.pointsContainer_);
                                                 (void)fields.Read("lineRenderer", view.lineObject_);
                                                 (void)fields.Read("canvas", view.canvasObject_);
                                                 (void)fields.Read("widthLine", view.widthLine_);
                                                 // Shared by both sprite fields. Each is loaded only
                                                 // if its read succeeds; otherwise the sprite member
                                                 // keeps its value.
                                                 std::string sprite;
                                                 if (fields.Read("spriteNoneActive", sprite))
                                                   view.spriteNoneActive_ = LoadSprite(sprite);
                                                 if (fields.Read("spriteActive", sprite))
                                                   view.spriteActive_ = LoadSprite(sprite);
                                                 (void)fields.Read("colorNoneActive", view.colorNoneActive_);
                                                 (void)fields.Read("colorActive", view.colorActive_);
                                               });
}

// Null for an index outside the grid, a point that is gone or a point without an image.
engine::ui::Image* ConnectPointsView::PointImage(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return nullptr;
  engine::ui::RectTransform* rect = points_[static_cast<std::size_t>(index)].Get();
  return rect ? rect->Owner()->GetComponent<engine::ui::Image>() : nullptr;
}

// Fills in only what is still unset, so InitKeyCorrect and SetUp can both call it, whichever runs
// first. The order of the container's children becomes the order of points_, which the keys and
// the point names rely on.
void ConnectPointsView::Resolve() {
  if (engine::GameObject* container = pointsContainer_.Get(); container && points_.empty()) {
    engine::Transform* transform = container->GetTransform();
    for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
      auto* rect = transform->GetChild(i)->Owner()->GetComponent<engine::ui::RectTransform>();
      if (rect) points_.emplace_back(rect);
    }
  }
  if (!lineRenderer_ && lineObject_) lineRenderer_ = lineObject_->GetComponent<engine::LineRenderer>();
  if (!canvas_ && canvasObject_) canvas_ = canvasObject_->GetComponent<engine::ui::Canvas>();
}

void ConnectPointsView::InitKeyCorrect(const std::string& keys, const std::shared_ptr<ConnectPoints>& cmd) {
  Resolve();
  cmd_ = cmd;
  const std::vector<std::string> split = SplitKeys(keys);
  // Too few keys would leave points without one, so that throws; surplus keys are ignored.
  if (split.size() < points_.size()) {
    throw std::runtime_error("ConnectPoints: " + std::to_string(split.size()) + " keys for " +
                             std::to_string(points_.size()) + " points");
  }
  listPointNeed_.clear();
  for (std::size_t k = 0; k < points_.size(); ++k) {
    engine::ui::RectTransform* rect = points_[k].Get();
    if (rect == nullptr) continue;
    engine::GameObject* object = rect->Owner();
    // An instance used before keeps its point views: key them again.
    auto* view = object->GetComponent<ConnectPointView>();
    if (view == nullptr) view = object->AddComponent<ConnectPointView>();
    view->icon = object->GetComponent<engine::ui::Image>();
    view->isDraw = false;
    // The number on a point is its place in the order; the goal carries none.
    auto* label = object->GetComponentInChildren<engine::ui::Text>(true);
    // A "0" marks an empty cell. It is hidden and kept out of listPointNeed_, since a cell that is
    // never drawn would make the win check fail every time.
    if (split[k] == "0") {
      if (auto* image = view->icon.Get()) image->SetEnabled(false);
      if (label) label->Owner()->SetActive(false);
      continue;
    }
    if (auto* image = view->icon.Get()) image->SetEnabled(true);
    if (label) {
      label->Owner()->SetActive(true);
      label->SetText(split[k] == "win" ? "" : split[k]);
    }
    rect->GetTransform()->SetLocalScale(engine::Vec3::One());
    view->key = split[k];
    view->keyNext.clear();
    int number = 0;
    // Key "3" expects "4" next. "win" is no number, so its keyNext stays empty.
    if (framework::InvariantNumber::TryParse(split[k], number)) view->keyNext = std::to_string(number + 1);
    listPointNeed_.emplace_back(view);
  }
  // Has to follow the loop: it reads the new keys and skips images that were just disabled.
  ResetPointNone();
  count_ = 0;
  startCheck_ = false;
  pointCur_.Reset();
  if (started_) SetUp(); // its Start has run: set it up again for this round
}

void ConnectPointsView::Start() {
  started_ = true;
  SetUp();
}

void ConnectPointsView::SetUp() {
  Resolve();
  engine::Camera* camera = engine::Camera::Main();
  // One raycaster on the camera, however many rounds start.
  if (camera && camera->Owner()->GetComponent<engine::ui::Physics2DRaycaster>() == nullptr) {
    camera->Owner()->AddComponent<engine::ui::Physics2DRaycaster>();
  }
  engine::LineRenderer* line = lineRenderer_.Get();
  if (line) {
    // CreatePoint, Enter and Drag all write world positions, so the line must read them as such.
    line->SetUseWorldSpace(true);
    line->Owner()->SetActive(true);
  }
  if (engine::ui::Canvas* canvas = canvas_.Get()) {
    canvas->SetRenderMode(engine::ui::Canvas::RenderMode::WorldSpace);
    engine::Transform* holder = canvas->GetTransform()->Parent();
    if (holder && camera) {
      const engine::Vec3 at = camera->GetTransform()->Position();
      // The holder moves to the camera's x and y at depth 0, and the canvas sits at its origin, so
      // the grid appears in the middle of the view.
      holder->SetPosition({at.x, at.y, 0});
      holder->SetLocalScale({kCanvasScale, kCanvasScale, kCanvasScale});
    }
    canvas->GetTransform()->SetLocalPosition({0, 0, 0});
    canvas->GetTransform()->SetLocalScale(engine::Vec3::One());
  }
  count_ = 0;
  if (line) {
    line->SetPositionCount(0);
    line->SetSortingLayerName("Line");
    line->SetStartWidth(widthLine_);
    line->SetEndWidth(widthLine_);
  }
  pointCur_.Reset();
  // The entries stay on the points between rounds; wiring them again would run each handler twice
  // per event.
  if (triggersWired_) return;
  triggersWired_ = true;
  engine::Ref<ConnectPointsView> self(this);
  for (const auto& ref : points_) {
    engine::ui::RectTransform* rect = ref.Get();
    if (rect == nullptr) continue;
    engine::GameObject* object = rect->Owner();
    auto* trigger = object->GetComponent<engine::ui::EventTrigger>();
    if (trigger == nullptr) trigger = object->AddComponent<engine::ui::EventTrigger>();
    engine::Ref<engine::GameObject> point(object);
    using Type = engine::ui::PointerEventType;
    auto on = [&](Type type, auto handler) {
      // Entries can outlive the view or the point, so both are looked up when the event arrives
      // and the event is dropped if either is gone.
      trigger->AddEntry(type, [self, point, handler](engine::ui::PointerEventData& data) {
        ConnectPointsView* view = self.Get();
        engine::GameObject* target = point.Get();
        if (view && target) handler(*view, *target, data);
      });
    };
    on(Type::PointerDown, [](ConnectPointsView& v, engine::GameObject& p, auto&) { v.Down(p); });
    on(Type::BeginDrag, [](ConnectPointsView& v, engine::GameObject& p, auto&) { v.BeginDrag(p); });
    on(Type::Drag, [](ConnectPointsView& v, engine::GameObject&, engine::ui::PointerEventData& d) { v.Drag(d); });
    on(Type::PointerEnter, [](ConnectPointsView& v, engine::GameObject& p, auto&) { v.Enter(p); });
    on(Type::Drop, [](ConnectPointsView& v, engine::GameObject&, auto&) { v.Drop(); });
    on(Type::PointerUp, [](ConnectPointsView& v, engine::GameObject&, auto&) { v.Up(); });
  }
}

// Gives visible points their look at the start of a stroke: the one keyed "1" is shown active to
// mark where the order begins, the others inactive.
void ConnectPointsView::ResetPointNone() {
  for (const auto& ref : points_) {
    engine::ui::RectTransform* rect = ref.Get();
    auto* view = rect ? rect->Owner()->GetComponent<ConnectPointView>() : nullptr;
    engine::ui::Image* image = view ? view->icon.Get() : nullptr;
    if (image == nullptr || !image->Enabled()) continue;
    const bool start = view->key == "1";
    image->SetSprite(start ? spriteActive_ : spriteNoneActive_);
    image->SetColor(start ? colorActive_ : colorNoneActive_);
  }
}

void ConnectPointsView::ShowActive(ConnectPointView& view) {
  if (engine::ui::Image* image = view.icon.Get()) {
    image->SetSprite(spriteActive_);
    image->SetColor(colorActive_);
  }
}

// Points are found by object name, counted from 1: "5" is points_[4]. A name that is no number or
// lies outside the grid throws.
engine::ui::RectTransform* ConnectPointsView::PointOf(const engine::GameObject& point) const {
  int index = 0;
  if (!framework::InvariantNumber::TryParse(point.Name(), index) || index < 1 ||
      static_cast<std::size_t>(index) > points_.size()) {
    throw std::runtime_error("ConnectPoints: a point named " + point.Name() + " is not in the grid");
  }
  return points_[static_cast<std::size_t>(index - 1)].Get();
}

ConnectPointView* ConnectPointsView::ViewOf(engine::GameObject& point) const {
  engine::ui::RectTransform* rect = PointOf(point);
  return rect ? rect->Owner()->GetComponent<ConnectPointView>() : nullptr;
}

// Appends the point's position to the line: with count_ at 0 it writes position 0 and leaves
// count_ at 1. Without a line or a point, count_ does not change.
void ConnectPointsView::CreatePoint(engine::GameObject& point) {
  engine::LineRenderer* line = lineRenderer_.Get();
  engine::ui::RectTransform* rect = PointOf(point);
  if (line == nullptr || rect == nullptr) return;
  line->SetPositionCount(count_ + 1);
  line->SetPosition(count_, rect->GetTransform()->Position());
  ++count_;
}

void ConnectPointsView::Down(engine::GameObject& point) {
  // One position means a press that has not become a drag yet; a second press must not add
  // another.
  if (count_ == 1) return;
  ConnectPointView* view = ViewOf(point);
  if (view == nullptr) return;
  CreatePoint(point);
  pointCur_ = view;
  view->isDraw = true;
  startCheck_ = true;
  ShowActive(*view);
}

void ConnectPointsView::BeginDrag(engine::GameObject& point) {
  // The press left one position. This adds a second on the same spot, the loose end that Drag
  // moves.
  if (count_ == 2) return;
  CreatePoint(point);
  count_ = 2;
}

void ConnectPointsView::Drag(engine::ui::PointerEventData& data) {
  engine::LineRenderer* line = lineRenderer_.Get();
  engine::Camera* camera = engine::Camera::Main();
  // After a Reload in mid-drag the line has no positions, so the rest of that drag draws nothing.
  if (line == nullptr || camera == nullptr || line->PositionCount() == 0) return;
  line->SetPosition(line->PositionCount() - 1, camera->ScreenToWorldPoint({data.position.x, data.position.y, 0}));
}

void ConnectPointsView::Enter(engine::GameObject& point) {
  try {
    ConnectPointView* view = ViewOf(point);
    // With count_ at 1 there is no loose end yet, and the write to `count_ - 1` below would move
    // the pressed point's own position.
    if (view == nullptr || !startCheck_ || static_cast<std::size_t>(count_) >= points_.size() || count_ == 1) return;
    const ConnectPointView* current = pointCur_.Get();
    // From "3" only "4" is accepted. Once the goal is current any point passes, so moving on after
    // a win does not reset the board.
    const bool correct =
        current == nullptr || (!current->keyNext.empty() && current->keyNext == view->key) || (current->key == "win");
    // The goal is let through from any point here; the loop over listPointNeed_ below decides
    // whether it was reached too early.
    if (view->key != "win" && !correct) {
      Reload();
      PlaySound("Noise");
      return;
    }
    engine::LineRenderer* line = lineRenderer_.Get();
    if (line) {
      const engine::Vec3 at = point.GetTransform()->Position();
      // With count_ at 2 the line grows to three positions: index 1, the old loose end, is fixed
      // on this point and index 2 becomes the new loose end.
      line->SetPositionCount(count_ + 1);
      line->SetPosition(count_ - 1, at);
      line->SetPosition(count_, at);
    }
    ++count_;
    if (view->isDraw) return;
    view->isDraw = true;
    pointCur_ = view;
    ShowActive(*view);
    PlaySound("Beep");
    if (view->key != "win") return;
    // Down accepts a stroke from any point, so reaching the goal is not enough. A stroke from "3"
    // to the goal leaves "1" and "2" undrawn and is wiped. The goal itself was marked drawn just
    // above.
    for (const auto& need : listPointNeed_) {
      if (need && !need->isDraw) {
        Reload();
        return;
      }
    }
    if (engine::Camera* camera = engine::Camera::Main()) {
      if (auto* raycaster = camera->Owner()->GetComponent<engine::ui::Physics2DRaycaster>()) {
        // SetUp adds a raycaster again for the next round when the camera has none.
        engine::Destroy(raycaster);
      }
    }
    if (line) line->Owner()->SetActive(false);
    // The command is held weakly: if it is gone, the win is simply not reported. Otherwise this
    // sets the flag its OnExecute waits for.
    if (auto cmd = cmd_.lock()) cmd->MarkComplete();
  } catch (const std::exception& error) {
    // A broken template must not take the frame down with it.
    engine::Log::Error(std::string("ConnectPoints: ") + error.what());
  }
}

void ConnectPointsView::Drop() { Reload(); }

void ConnectPointsView::Up() {
  // A wrong point has already reset count_ to 0 and played the sound, so the release that follows
  // stays silent.
  if (count_ != 0) PlaySound("Noise");
  Reload();
}

// Wipes the stroke but not the keys, so the same round can be tried again. pointCur_ keeps its old
// value, which does no harm: startCheck_ blocks Enter until the next Down sets both.
void ConnectPointsView::Reload() {
  count_ = 0;
  if (engine::LineRenderer* line = lineRenderer_.Get()) line->SetPositionCount(0);
  startCheck_ = false;
  for (const auto& view : listPointNeed_) {
    if (view) view->isDraw = false;
  }
  ResetPointNone();
}

void ConnectPointsView::PlaySound(const char* id) {
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) audio->PlaySound(id, 1.0f);
}

} // namespace level::mechanics
