#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

class ConnectPoints;

// One point of the grid: its key, the key that must follow it, and whether the path holds it.
class ConnectPointView : public engine::Component {
public:
  std::string key;
  std::string keyNext; // empty for the goal
  bool isDraw = false;
  engine::Ref<engine::ui::Image> icon;
};

// The points grid of the connect-in-order puzzle, on a world-space canvas in front of the
// camera. A press on a visible point starts the path; dragging through the points in the
// order of their keys grows it with a "Beep" at each new point; any wrong point ("Noise"), a
// drop or a release resets it; the goal after every point completes the command.
//
// The points are the template's images named "1" to "n" in key order, each with an event
// trigger. The looks are the two sprites when the template names them, tinted with the two
// colours.
class ConnectPointsView : public engine::Component {
public:
  // Registers "ConnectPointsView" (fields "points" (paths), "lineRenderer", "canvas",
  // "widthLine", "spriteNoneActive", "spriteActive", "colorNoneActive", "colorActive").
  static void Register();

  // Keys the points ("-" between keys; "0" hides a point, "win" is the goal, a number is the
  // place in the order) and remembers the command the win completes. Called again on an
  // instance used before, it starts over.
  void InitKeyCorrect(const std::string& keys, const std::shared_ptr<ConnectPoints>& cmd);

  // The pointer handlers, by the point's object.
  void Down(engine::GameObject& point);
  void BeginDrag(engine::GameObject& point);
  void Drag(engine::ui::PointerEventData& data);
  void Enter(engine::GameObject& point);
  void Drop();
  void Up();

  int Count() const { return count_; }
  engine::LineRenderer* Path() const { return lineRenderer_.Get(); }
  const std::vector<engine::Ref<ConnectPointView>>& PointsNeeded() const { return listPointNeed_; }
  engine::ui::Image* PointImage(int index) const;
  engine::Color ColorActive() const { return colorActive_; }
  engine::Color ColorNoneActive() const { return colorNoneActive_; }

protected:
  void Start() override;

private:
  void Resolve();
  void SetUp();
  void ResetPointNone();
  void ShowActive(ConnectPointView& view);
  void CreatePoint(engine::GameObject& point);
  void Reload();
  ConnectPointView* ViewOf(engine::GameObject& point) const;
  engine::ui::RectTransform* PointOf(const engine::GameObject& point) const;
  static void PlaySound(const char* id);

  engine::Ref<engine::GameObject> pointsContainer_;
  engine::Ref<engine::GameObject> lineObject_;
  engine::Ref<engine::GameObject> canvasObject_;
  std::vector<engine::Ref<engine::ui::RectTransform>> points_;
  engine::Ref<engine::LineRenderer> lineRenderer_;
  engine::Ref<engine::ui::Canvas> canvas_;
  float widthLine_ = 0.4f;
  std::shared_ptr<engine::Sprite> spriteNoneActive_;
  std::shared_ptr<engine::Sprite> spriteActive_;
  engine::Color colorNoneActive_{1, 1, 1, 1};
  engine::Color colorActive_{0.96f, 0.62f, 0.18f, 1};
  int count_ = 0;
  std::weak_ptr<ConnectPoints> cmd_;
  engine::Ref<ConnectPointView> pointCur_;
  bool startCheck_ = false;
  std::vector<engine::Ref<ConnectPointView>> listPointNeed_;
  bool started_ = false;
  bool triggersWired_ = false;
};

} // namespace level::mechanics
