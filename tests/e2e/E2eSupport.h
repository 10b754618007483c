#pragma once

// Runs of the real game executable, headless, and what they leave behind.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"

namespace e2e {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the real game with exactly `args` (after `env`, shell variable settings), its
// output written to `logName` in the work folder `work`, and reads that output.
inline RunResult RunWith(const fs::path& work, const std::string& args, const std::string& logName,
                         const std::string& env = "") {
  const fs::path log = work / logName;
  const std::string command = env + " \"" + KELVRA_BINARY + "\" " + args + " > \"" + log.string() + "\" 2>&1";
  RunResult result;
  int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

// Runs the real game headless on the shipped assets; `extra` holds further options.
// Runs the game in the work folder `work` (its data in "data") and reads its output.
inline RunResult RunIn(const fs::path& work, const std::string& clock, const std::string& extra,
                       const std::string& logName) {
  return RunWith(work,
                 "--headless --seed 1 --clock " + clock + " --data-dir \"" + (work / "data").string() + "\" " + extra,
                 logName);
}

// A first run in an emptied work folder `name`.
inline RunResult RunGame(const std::string& name, const std::string& extra) {
  fs::path work = fs::path(KELVRA_E2E_WORK) / name;
  fs::remove_all(work);
  fs::create_directories(work);
  return RunIn(work, "2026-01-01T00:00:00Z", extra, "output.txt");
}

// A later run of the game on what the runs before it left in the work folder `name`.
inline RunResult RunAgain(const std::string& name, const std::string& clock, const std::string& extra) {
  return RunIn(fs::path(KELVRA_E2E_WORK) / name, clock, extra, "again.txt");
}

inline fs::path WorkFile(const std::string& run, const std::string& file) {
  return fs::path(KELVRA_E2E_WORK) / run / file;
}

// Positions of the texts in the output, in the order given; npos for a missing one.
inline std::vector<std::size_t> PositionsOf(const std::string& output, const std::vector<std::string>& texts) {
  std::vector<std::size_t> at;
  for (const auto& text : texts)
    at.push_back(output.find(text));
  return at;
}

inline void ExpectInOrder(const std::string& output, const std::vector<std::string>& texts) {
  const auto at = PositionsOf(output, texts);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_NE(at[i], std::string::npos) << "missing: " << texts[i] << "\n" << output;
    if (i > 0) {
      EXPECT_LT(at[i - 1], at[i]) << texts[i - 1] << " before " << texts[i];
    }
  }
}

// Like ExpectInOrder, for texts that come more than once: each is looked for after the one
// before it.
inline void ExpectInSequence(const std::string& output, const std::vector<std::string>& texts) {
  std::size_t from = 0;
  for (const auto& text : texts) {
    const std::size_t at = output.find(text, from);
    ASSERT_NE(at, std::string::npos) << "missing after position " << from << ": " << text << "\n" << output;
    from = at + text.size();
  }
}

inline nlohmann::json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

inline nlohmann::ordered_json ReadSave(const fs::path& dataDir) {
  engine::Storage::SetDataDir(dataDir);
  engine::SaveFileSettings settings;
  settings.encrypt = true;
  nlohmann::ordered_json root;
  auto status = engine::SaveFiles::Load("Save0", root, settings);
  engine::Storage::SetDataDir({});
  EXPECT_TRUE(status.Ok()) << status.message;
  return root;
}

// Writes the save file in the data folder, encrypted as the game writes it.
inline bool WriteSave(const fs::path& dataDir, const nlohmann::ordered_json& root) {
  engine::Storage::SetDataDir(dataDir);
  engine::SaveFileSettings settings;
  settings.encrypt = true;
  const bool saved = engine::SaveFiles::Save("Save0", root, settings).Ok();
  engine::Storage::SetDataDir({});
  return saved;
}

// An input script that taps the home screen's Play button (440x170, 240 px below the
// centre) once the menu is up.
inline fs::path WritePlayTap(const std::string& name) {
  const fs::path script = fs::path(KELVRA_E2E_WORK) / name / "play.json";
  std::ofstream(script) << R"({"events": [{"frame": 160, "finger": 0, "phase": "down", "x": 360, "y": 400},
                                           {"frame": 162, "finger": 0, "phase": "up", "x": 360, "y": 400}]})";
  return script;
}

} // namespace e2e
