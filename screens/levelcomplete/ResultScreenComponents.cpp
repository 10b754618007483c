#include "screens/levelcomplete/ResultScreenComponents.h"

#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "framework/text/TextLocalizer.h"
#include "framework/utils/ParticleAutoDestruct.h"
#include "screens/gameover/GameOverView.h"
#include "screens/hint/HintView.h"
#include "screens/levelcomplete/LevelCompleteView.h"
#include "screens/skinreward/ClaimSkinView.h"

namespace screens {
namespace {

template <class T> void RegisterOnce(const char* name, engine::ComponentRegistry::ApplyFields<T> apply = {}) {
  // Registering a name twice warns; a second call has nothing new to say.
  if (engine::ComponentRegistry::Global().Contains(name)) return;
  engine::RegisterComponent<T>(name, std::move(apply));
}

} // namespace

void RegisterResultScreenComponents() {
  RegisterOnce<LevelCompleteView>(LevelCompleteView::kTypeName, &LevelCompleteView::ReadFields);
  RegisterOnce<ClaimSkinView>(ClaimSkinView::kTypeName, &ClaimSkinView::ReadFields);
  RegisterOnce<HintView>(HintView::kTypeName, &HintView::ReadFields);
  RegisterOnce<GameOverView>(GameOverView::kTypeName, &GameOverView::ReadFields);
  // Framework parts the screens' templates use; another module may have named them first.
  // A label whose text is a localization id shows that id's text.
  RegisterOnce<framework::TextLocalizer>("TextLocalizer");
  RegisterOnce<framework::ParticleAutoDestruct>(
      "ParticleAutoDestruct", [](framework::ParticleAutoDestruct& effect, engine::ComponentFields& fields) {
        float seconds = effect.Duration();
        if (fields.Read("duration", seconds)) effect.SetDuration(seconds);
        bool unscaled = effect.UnscaledTime();
        if (fields.Read("unscaledTime", unscaled)) effect.SetUnscaledTime(unscaled);
      });
}

} // namespace screens
