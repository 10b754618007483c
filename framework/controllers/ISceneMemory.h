#pragma once

namespace framework {

// Marker of the small records one scene leaves for the next in ShortTermMemory.
class ISceneMemory {
public:
  virtual ~ISceneMemory() = default;

protected:
  ISceneMemory() = default;
  ISceneMemory(const ISceneMemory&) = default;
  ISceneMemory& operator=(const ISceneMemory&) = default;
};

} // namespace framework
