#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ImageFile.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "support/FrameCompare.h"
#include "support/SourceFile.h"

namespace testsupport {

// Checks a drawn frame against the reference picture at `relative` in the source tree, or
// writes it there when KELVRA_UPDATE_REFERENCES is set. A frame that does not match is kept
// in the temporary folder as `keptName`, and the failure says where.
inline void ExpectMatchesReference(const engine::Image& shot, const std::string& relative,
                                   const std::string& keptName) {
  namespace fs = std::filesystem;
  const fs::path reference = SourcePath(relative);
  if (std::getenv("KELVRA_UPDATE_REFERENCES")) {
    fs::create_directories(reference.parent_path());
    ASSERT_TRUE(engine::SavePng(shot, reference.string()));
    return;
  }
  const engine::Image expected = engine::LoadImage(ReadSourceFile(relative));
  const double share = DifferingShare(shot, expected);
  if (share > kFrameDifferingShare) {
    const fs::path kept = fs::temp_directory_path() / keptName;
    static_cast<void>(engine::SavePng(shot, kept.string())); // only a help for whoever reads the failure
    ADD_FAILURE() << relative << ": " << share * 100 << "% of the pixels differ; the frame drawn is in " << kept;
  }
}

// The same for what `backend` holds now.
inline void ExpectBackendMatchesReference(engine::IRenderBackend& backend, const std::string& relative,
                                          const std::string& keptName) {
  engine::Image shot;
  ASSERT_TRUE(backend.ReadPixels(shot));
  ExpectMatchesReference(shot, relative, keptName);
}

// The phone-sized window the reference frames are drawn in, off screen.
inline std::unique_ptr<engine::IRenderBackend> MakeReferenceBackend() {
  auto backend = engine::sdl::SdlOffscreenBackend::Create(720, 1280);
  EXPECT_NE(backend, nullptr);
  return backend;
}

} // namespace testsupport
