// One frame of the mansion scene with everything in it: every room unlocked, every decor
// placed, every renter housed and every pet out, all walking their paths, drawn by the
// null renderer; next to BM_LevelFrame/30, a level of today.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "framework/dialogs/DialogComponents.h"
#include "level/runtime/GameComponents.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionSceneContent.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/levelcomplete/ResultScreenComponents.h"
#include "services/vibration/EventVibration.h"
#include "support/GameContextHarness.h"

namespace {

using nlohmann::ordered_json;

// Builds the save the game boots from: twelve decors over rooms 1, 3 and 4, three pets, and four
// renters over rooms 2, 5 and 6. The benchmark checks for the same four renters and three pets, so
// change those numbers together with this data.
ordered_json EverythingInTheMansion() {
  ordered_json decorRooms = ordered_json::array();
  const std::pair<const char*, std::vector<const char*>> decor[] = {
      {"1", {"1", "2", "3", "4", "5"}}, {"3", {"6", "7", "8"}}, {"4", {"9", "10", "11", "12"}}};
  for (const auto& [room, ids] : decor) {
    // Starts as an explicit array, so each push appends one object. A braced list becomes an
    // object only while its entries are all pairs led by a string.
    ordered_json decors = ordered_json::array();
    for (const char* id : ids)
      decors.push_back({{"Id", id}, {"IsDecorated", true}});
    decorRooms.push_back({{"Id", room}, {"Unlock", true}, {"Decors", decors}});
  }
  return {
      {"SessionCount", 2},
      {"CurrentStageId", 30},
      {"FirstSetLanguageOK", true},
      {"DecorRooms", decorRooms},
      {"PetSaves", {{{"Id", "1"}, {"Unlock", true}}, {{"Id", "2"}, {"Unlock", true}}, {{"Id", "3"}, {"Unlock", true}}}},
      {"RentRooms",
       {{{"Id", "2"}, {"Unlock", true}, {"Renters", {{{"Id", "1"}}, {{"Id", "2"}}}}},
        {{"Id", "5"}, {"Unlock", true}, {"Renters", {{{"Id", "3"}}}}},
        {{"Id", "6"}, {"Unlock", true}, {"Renters", {{{"Id", "4"}}}}}}}};
}

void BM_MansionFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  level::RegisterGameComponents();
  screens::RegisterCommonScreenComponents();
  screens::RegisterResultScreenComponents();
  // The benchmark library may call this function several times while it settles the iteration
  // count, so the type can already be registered.
  if (!engine::ComponentRegistry::Global().Contains(services::EventVibration::TypeName))
    services::EventVibration::Register();
  testsupport::GameContextHarness::Options options;
  options.dialogs = true;
  testsupport::GameContextHarness h(options);
  // Declared after the harness, so it is destroyed before the engine it draws for.
  engine::Renderer renderer(h.engine, std::make_unique<engine::NullRenderBackend>(720, 1280));
  // The scene list and the Mansion builder are both set before the boot and the load that need
  // them.
  h.options().extra = [](engine::Scene&, game::GameContext& context) {
    context.SetSceneData({testsupport::GameContextHarness::SceneEntry<testsupport::IdleScene>("Boot"),
                          testsupport::GameContextHarness::SceneEntry<mansion::MansionScene>("Mansion")});
  };
  h.loader.Register("Mansion", [](engine::Scene& scene) { mansion::BuildMansionScene(scene); });
  // The save is written first so that the boot finds it, and a failed write skips the boot.
  if (!h.WriteSave(EverythingInTheMansion()) || !h.Boot()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  h.context->LoadSceneAsync<mansion::MansionScene>();
  h.Frames(120); // in, zoomed out, residents walking
  // If another scene is still current the cast gives null, which passes down through presenter and
  // mansion to the single check below.
  auto* scene = dynamic_cast<mansion::MansionScene*>(&h.context->CurrentSceneController());
  auto* presenter = scene ? scene->framework::BaseSceneController<>::ScenePresenter() : nullptr;
  auto mansion = presenter ? presenter->GetViewPresenter<mansion::MansionPresenter>() : nullptr;
  // Without this check, a mansion still loading or missing residents would be timed as a cheaper
  // frame. The null test comes first because the later ones dereference mansion.
  if (!mansion || !mansion->IsShowing() || mansion->View()->Renters().size() != 4 ||
      mansion->View()->Pets().size() != 3) {
    state.SkipWithError("the mansion is not all there");
    return;
  }
  for (auto _ : state)
    h.Frames(1);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_MansionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
