#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;
  std::uint32_t seed = 0;
  bool seedGiven = false;
  std::optional<engine::UtcTime> clock;
  std::string dataDir;
  std::string assetsDir;
  std::string inputPath;
  // --solutions DIR: each level's recorded solution, started when its play begins.
  std::string solutionsDir;
  // --ads fill|offline: the ad stand-in's mode (default: its setting, else fill).
  std::string adsMode;
  // --sdk-journal: the SDK stand-ins' journal as JSON lines in the data folder.
  bool sdkJournal = false;
  // --until-interactive: stop after the first frame that takes touches (a level's play or
  // the home screen), for timing a start.
  bool untilInteractive = false;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // --screenshot FILE[@FRAME]: the PNG to write, and the frame (default: the last one).
  std::string screenshotPath;
  std::optional<std::int64_t> screenshotFrame;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error; // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// The folders the run reads from (--assets, --solutions) must be there before it starts:
// the error text for the first that is not, empty when all are.
std::string CheckFolders(const Options& options);

// --data-dir, else $XDG_DATA_HOME/kelvra, else ~/.local/share/kelvra.
std::string ResolveDataDir(const std::string& given);

} // namespace app
