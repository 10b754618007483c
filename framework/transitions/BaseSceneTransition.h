#pragma once

#include "engine/core/Component.h"

namespace framework {

// A pooled full-screen effect that covers or uncovers the screen around a scene change.
// It survives the scene load it is shown across. The scene flow waits for an exit
// transition's IsDone and does not wait for enter transitions.
class BaseSceneTransition : public engine::Component {
public:
  ~BaseSceneTransition() override;

  // Turns IsDone off and keeps the object across scene loads. Derived transitions call
  // this first, start their effect, and SetDone(true) when it has finished. A pooled
  // instance is started again for the next scene change, so this is also a reset.
  virtual void StartTransition();

  float Progress() const { return progress_; }
  bool IsDone() const { return isDone_; }

protected:
  BaseSceneTransition();

  void SetProgress(float progress) { progress_ = progress; }
  // Turning it on while off runs EndTransition, once; every other write only stores the
  // value. The flag is stored first, so EndTransition that sets it again ends nothing twice.
  void SetDone(bool done);
  // Runs once each time IsDone turns on; derived transitions hand themselves back here.
  virtual void EndTransition() {}

private:
  float progress_ = 0;
  bool isDone_ = false;
};

} // namespace framework
