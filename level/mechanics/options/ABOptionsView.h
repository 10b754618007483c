#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/BaseCommand.h"

namespace level::mechanics {

// One option of a panel: its button, its id and the mark shown when it is chosen.
class ABOptionsButtonView : public engine::Component {
public:
  // Registers "ABOptionsButtonView" (fields "id", "trueMark" (path), "button" (path)).
  static void Register();

  // Binds the command; a click shows the mark, starts the command bound at that moment and
  // then calls `onTogetherAction`. Binding again replaces the earlier click handler.
  void Initialize(std::shared_ptr<BaseCommand> baseCommand, std::function<void()> onTogetherAction);
  bool IsId(const std::string& id) const { return id_ == id; }
  const std::string& Id() const { return id_; }
  engine::GameObject* TrueMark() const { return trueMark_.Get(); }
  engine::ui::Button* CmdButton() const;

private:
  void Clicked();

  engine::Ref<engine::GameObject> trueMark_;
  std::string id_;
  engine::Ref<engine::GameObject> button_;
  // The command stays in the script's tree; a weak hold keeps a panel kept in the pool from
  // keeping it alive.
  std::weak_ptr<BaseCommand> cmd_;
  std::function<void()> onTogetherAction_;
  engine::Subscription click_;
};

// The option panel: its option buttons, found by id.
class ABOptionsView : public engine::Component {
public:
  // Registers "ABOptionsView" (field "buttons": the path of the object whose children hold
  // the button views).
  static void Register();

  // Binds the first button whose id is `id`; nothing when none has it.
  void AddButton(const std::string& id, std::shared_ptr<BaseCommand> cmd, std::function<void()> onTogetherAction);
  std::vector<ABOptionsButtonView*> ButtonViews() const;

private:
  engine::Ref<engine::GameObject> buttons_;
};

} // namespace level::mechanics
