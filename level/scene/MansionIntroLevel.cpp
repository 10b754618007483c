/*
 * Plays the mansion intro as one scripted level without the gameplay scene. Start sets up a work
 * scope, world, command factory and Lua state over the intro's view and runs the script at once;
 * ShowDialog can then start dialogs in the same scope, and Dispose ends that work. Other code gets
 * at the class only through the maker that InstallMansionIntroLevel registers, so that call must
 * come before an intro is made.
 */
#include "level/scene/MansionIntroLevel.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/async/WorkScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "level/mechanics/dialog/ShowDialog.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "mansion/intro/IntroLevel.h"
#include "mansion/intro/MansionIntroView.h"

namespace level {
namespace {

constexpr const char* kScript = "Levels/Mansion";
// The row is looked up by this text key in the repository that also holds the rows of the played
// levels.
constexpr const char* kLevelRow = "0";

// The intro runs on the level machinery with five builders; its work has a scope of its own,
// ended with the intro.
class MansionIntroLevel final : public mansion::IIntroLevel {
public:
  ~MansionIntroLevel() override { Dispose(); }

  // May be called again, since it first disposes the previous run. Without a world view object
  // nothing is built. If only the script fails to load, the world and command factory stay, so
  // ShowDialog still works.
  void Start(game::GameContext& context, mansion::MansionIntroView& view) override {
    Dispose();
    engine::GameObject* object = view.WorldView();
    if (!object) {
      engine::Log::Error("Mansion intro: no world view to play in");
      return;
    }
    // A component left by an earlier Start is reused, so the object does not collect a second
    // view.
    auto* worldView = object->GetComponent<PrefabWorldView>();
    if (!worldView) worldView = object->AddComponent<PrefabWorldView>();
    scope_ = std::make_unique<engine::WorkScope>("Mansion intro", true, engine::ScopeRef());
    factory_ = std::make_shared<ActorFactory>();
    RegisterMansionIntroBuilders(*factory_, view.Camera());
    // A missing row is logged by the repository; the factory then has none.
    std::shared_ptr<const game::WorldData> row = context.WorldRepo().Get(kLevelRow);
    world_ = std::make_shared<World>(*worldView, factory_, view.Camera());
    commandFactory_ = std::make_shared<CommandFactory>(context.Models(), world_, row);
    RegisterLevelLuaBindings();
    auto env = std::make_unique<lua::adapters::LuaEnvAdapter>();
    env->AddLoader(std::make_shared<lua::adapters::LuaResourceLoader>());
    env->Global()->Set("cmdFactory", commandFactory_);
    const auto skin = context.Models().SkinRepository().GetSkinRuntime(context.PlayerData().SelectedSkinId);
    env->Global()->Set("currentSkin", skin ? skin->SkinName() : std::string());
    env_ = std::move(env);
    // Loaded without a wait, unlike a played level's script, so Start needs no test afterwards
    // that the intro is still there.
    const std::optional<std::string> text = engine::Resources::LoadText(kScript);
    if (!text) {
      engine::Log::Error(std::string("Mansion intro: the script ") + kScript + " could not be loaded");
      return;
    }
    // A failing script is logged with its trace; the intro stays in its scenery.
    scope_->Run([&] { (void)lua::RunScript(*env_, *text, "Level Script"); });
  }

  void ShowDialog(const std::string& dialogId, const std::string& localizeId) override {
    // Ignores calls before Start and after Dispose. The scope alone would not tell, because
    // Dispose ends it but keeps the object; the command factory is what becomes null.
    if (!commandFactory_ || !scope_) return;
    auto dialog = commandFactory_->ShowDialog(dialogId, localizeId, "left", 800, 1000, 60.0f, "", 0.0f);
    if (dialog) scope_->Run([&] { dialog->Execute().Forget(); });
  }

  // The work ends before the Lua state it may use goes. Each part is tested first, so this works
  // before any Start and when repeated, as when the destructor follows an explicit call. The world
  // and actor factory stay until the next Start or destruction.
  void Dispose() override {
    if (scope_) scope_->End();
    if (env_) env_->Dispose();
    env_.reset();
    commandFactory_.reset();
  }

private:
  std::unique_ptr<engine::WorkScope> scope_;
  std::shared_ptr<ActorFactory> factory_;
  std::shared_ptr<World> world_;
  std::shared_ptr<CommandFactory> commandFactory_;
  std::unique_ptr<lua::adapters::LuaEnvAdapter> env_;
};

} // namespace

void InstallMansionIntroLevel() {
  // The maker returns a new intro at each call, owned by whoever asked for it.
  mansion::IIntroLevel::SetMaker([] { return std::make_unique<MansionIntroLevel>(); });
}

} // namespace level
