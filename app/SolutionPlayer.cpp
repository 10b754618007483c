/*
 * Replays a level's recorded touches when its play begins. The event bus announces either a level
 * start, where the file name is looked up from the current level, or a flow start, which carries
 * the name itself. Both handlers end in Play, which loads the recording and makes it the input
 * source.
 */
#include "SolutionPlayer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Fingers.h"
#include "engine/input/ScriptedInputSource.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"

namespace app {

// The final true puts both listeners in the permanent table, which outlasts the scene listeners
// cleared when gameplay exits.
SolutionPlayer::SolutionPlayer(engine::Fingers& fingers, std::string dir) : fingers_(fingers), dir_(std::move(dir)) {
  framework::EventBus::AddListener(framework::EventKey::StartPlaying,
                                   framework::Callback<>::Bind(this, &SolutionPlayer::StartPlayingHandler), true);
  framework::EventBus::AddListener(framework::EventKey::StartFlow,
                                   framework::Callback<std::string>::Bind(this, &SolutionPlayer::StartFlowHandler),
                                   true);
}

// The callbacks hold this object, so they must go before it does. Target, method and the permanent
// flag repeat those used when adding.
SolutionPlayer::~SolutionPlayer() {
  framework::EventBus::RemoveListener(framework::EventKey::StartPlaying,
                                      framework::Callback<>::Bind(this, &SolutionPlayer::StartPlayingHandler), true);
  framework::EventBus::RemoveListener(framework::EventKey::StartFlow,
                                      framework::Callback<std::string>::Bind(this, &SolutionPlayer::StartFlowHandler),
                                      true);
}

void SolutionPlayer::StartPlayingHandler() {
  game::GameContext* context = game::GameContext::Instance();
  if (!context || !context->HasModels()) return;
  const int level = context->PlayerData().CurrentLevelId;
  // Rows are keyed by the level number as text, so level 12 is looked up as "12".
  auto row = context->Models().WorldRepo().Get(framework::StringNumber::IntToText(level));
  if (!row) return;
  Play(row->LuaFile());
}

void SolutionPlayer::StartFlowHandler(std::string flow) { Play(flow); }

void SolutionPlayer::Play(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(dir_) / (name + ".json");
  std::ifstream in(path);
  // A level without a recording is normal: the current input source stays in place.
  if (!in) {
    engine::Log::Info("No recorded solution for " + name);
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto script = engine::ParseInputScript(text.str(), path.string());
  if (!script) {
    // The parse has said what is wrong with which file; the level is still played.
    engine::Log::Error(name + " is played without a recorded solution");
    return;
  }
  // Recorded frames count from the start of play. When play starts at frame 500, an event recorded
  // at frame 30 is due at 530. The shift must come before the move below, which leaves script
  // null.
  script->OffsetFrames(engine::Time::FrameCount());
  engine::Log::Info("Playing the recorded solution of " + name);
  fingers_.SetSource(std::move(script));
}

} // namespace app
