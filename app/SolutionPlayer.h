#pragma once

#include <string>

namespace engine {
class Fingers;
}

namespace app {

// Replays a recorded solution for each level of a run: when a level's play begins, the
// file "<dir>/<level script>.json" becomes the input, its frames counted from that moment
// (frame 1 is the next one). The screen flows outside the levels (the mansion's intro, a
// renter offer, a rent collection) announce their names, and "<dir>/<name>.json" is played
// the same way. A level or flow without a file keeps whatever input there was.
class SolutionPlayer {
public:
  SolutionPlayer(engine::Fingers& fingers, std::string dir);
  ~SolutionPlayer();
  SolutionPlayer(const SolutionPlayer&) = delete;
  SolutionPlayer& operator=(const SolutionPlayer&) = delete;

private:
  void StartPlayingHandler();
  void StartFlowHandler(std::string flow);
  void Play(const std::string& name);

  engine::Fingers& fingers_;
  std::string dir_;
};

} // namespace app
