#pragma once

#include <string>

namespace engine {
class Fingers;
}

namespace app {

// Replays a recorded solution for each level of a run: when a level's play begins, the
// file "<dir>/<level script>.json" becomes the input, its frames counted from that moment
// (frame 1 is the next one). A level without a file keeps whatever input there was.
class SolutionPlayer {
public:
  SolutionPlayer(engine::Fingers& fingers, std::string dir);
  ~SolutionPlayer();
  SolutionPlayer(const SolutionPlayer&) = delete;
  SolutionPlayer& operator=(const SolutionPlayer&) = delete;

private:
  void StartPlayingHandler();

  engine::Fingers& fingers_;
  std::string dir_;
};

} // namespace app
