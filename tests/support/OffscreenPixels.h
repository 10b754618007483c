#pragma once

// A fixture that draws real pixels through the SDL software renderer, offscreen: a camera
// at 100 pixels per unit with world (0, 0) at screen (360, 640), over a blue background.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"

namespace testsupport {

class OffscreenPixelTest : public ::testing::Test {
protected:
  // A fixture of its own calls this first, under ASSERT_NO_FATAL_FAILURE.
  void SetUp() override {
    auto backend = engine::sdl::SdlOffscreenBackend::Create();
    ASSERT_TRUE(backend);
    renderer = std::make_unique<engine::Renderer>(engine, std::move(backend));
    scene = engine.Scenes().ActiveScene();
    auto* cameraObject = scene->CreateGameObject("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6.4f);
    camera->SetBackgroundColor({0, 0, 1, 1});
  }

  // The frame one step draws.
  engine::Image Frame() {
    engine.Step(1.0f / 60);
    engine::Image image;
    EXPECT_TRUE(renderer->Backend().ReadPixels(image));
    return image;
  }

  // The colour at a screen pixel, origin bottom left.
  static std::array<int, 4> At(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
};

} // namespace testsupport
