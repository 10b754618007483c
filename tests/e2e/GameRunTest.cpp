#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/ImageFile.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the real game headless on the shipped assets; `extra` holds further options.
RunResult RunGame(const std::string& name, const std::string& extra) {
  fs::path work = fs::path(KELVRA_E2E_WORK) / name;
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path log = work / "output.txt";
  std::string command = std::string("\"") + KELVRA_BINARY + "\" --headless --seed 1 --clock 2026-01-01T00:00:00Z" +
                        " --data-dir \"" + (work / "data").string() + "\" " + extra + " > \"" + log.string() +
                        "\" 2>&1";
  RunResult result;
  int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

fs::path WorkFile(const std::string& run, const std::string& file) { return fs::path(KELVRA_E2E_WORK) / run / file; }

struct Rgb {
  int r, g, b;
};

// Pixel at x from the left and y from the top of the PNG.
Rgb PixelAt(const engine::Image& image, int x, int y) {
  const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int CountWhite(const engine::Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Rgb p = PixelAt(image, x, y);
      if (p.r > 240 && p.g > 240 && p.b > 240) ++n;
    }
  }
  return n;
}

engine::Image ReadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::LoadImage(std::string_view(bytes));
}

} // namespace

TEST(GameRunTest, HomeCanvasTemplateIsDrawnIntoTheScreenshot) {
  const std::string shot = WorkFile("home-shot", "home.png").string();
  auto run = RunGame("home-shot", "--frames 3 --screenshot \"" + shot + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  engine::Image image = ReadPng(shot);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);

  // Banner (560x180 around 380 px above the centre) and the Play button (320x120 around
  // 360 px below it), with white glyphs inside each.
  EXPECT_TRUE(Near(PixelAt(image, 100, 190), {245, 158, 46})) << "banner colour";
  EXPECT_TRUE(Near(PixelAt(image, 210, 1050), {51, 191, 89})) << "button colour";
  EXPECT_GT(CountWhite(image, 80, 170, 640, 350), 2000) << "title text";
  EXPECT_GT(CountWhite(image, 200, 940, 520, 1060), 500) << "button label";
  EXPECT_TRUE(Near(PixelAt(image, 40, 40), {31, 41, 66})) << "camera background";
}

TEST(GameRunTest, RecordedTapReachesTheButtonAndATapBesideItDoesNot) {
  struct Case {
    const char* name;
    int x, y; // reference pixels, origin bottom left
    bool clicks;
  };
  const Case cases[] = {{"tap-on-button", 360, 280, true}, {"tap-beside-button", 100, 280, false}};
  for (const auto& c : cases) {
    fs::create_directories(fs::path(KELVRA_E2E_WORK) / c.name);
    const fs::path script = fs::path(KELVRA_E2E_WORK) / (std::string(c.name) + ".json");
    std::ofstream(script) << "{\"events\": [{\"frame\": 3, \"finger\": 0, \"phase\": \"down\", \"x\": " << c.x
                          << ", \"y\": " << c.y << "}, {\"frame\": 5, \"finger\": 0, \"phase\": \"up\", \"x\": " << c.x
                          << ", \"y\": " << c.y << "}]}";
    auto run = RunGame(c.name, "--frames 8 --input \"" + script.string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Play pressed") != std::string::npos, c.clicks) << c.name << "\n" << run.output;
  }
}

TEST(GameRunTest, MalformedInputScriptStopsTheRunWithAClearError) {
  const fs::path script = fs::path(KELVRA_E2E_WORK) / "bad-input.json";
  fs::create_directories(script.parent_path());
  std::ofstream(script) << "{\"events\": [{\"frame\": \"soon\"}]}";
  auto run = RunGame("bad-input", "--frames 3 --input \"" + script.string() + "\"");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Input script"), std::string::npos) << run.output;
}
