/*
 * Drives an asset preloader frame by frame against a loader double whose loads stay open until the
 * test ends them. A test files requests, starts the loading routine, ends the recorded loads by
 * index and steps the engine; it then reads progress, lookups, log lines and the list of released
 * assets. Timing matters throughout: the first load begins when the routine is started, a finished
 * load is noticed on the next frame, and the following load starts one frame after that. The last
 * tests swap the double for per-type loader functions and check the request's hash and text.
 */
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/async/RoutineRunner.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetLoaders.h"
#include "framework/assets/AssetPreloader.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/assets/LoadingRequest.h"

namespace preloadtest {

using engine::LogCapture;
using engine::LogLevel;
using engine::Task;
using engine::TaskCompletionSource;
using framework::AssetPreloader;
using framework::LoadedAsset;
using framework::LoadingRequest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

struct Texture {
  std::string name;
};
struct TextAsset {
  std::string text;
};

LoadedAsset TextureNamed(const std::string& name) { return LoadedAsset::Of(std::make_shared<Texture>(Texture{name})); }

// Each load waits until the test ends it; every start and release is recorded.
class FakeLoader : public framework::IAssetLoader {
public:
  // Holds its own copy of the request next to the source that ends the load, so a test can inspect
  // what was asked for after the call has returned.
  struct Load {
    LoadingRequest request;
    TaskCompletionSource<LoadedAsset> source;
  };

  // The position in `loads` is the start order, and that position is the index Finish() takes: the
  // second load ever started is index 1.
  Task<LoadedAsset> LoadAssetAsync(const LoadingRequest& request) override {
    loads.push_back({request, {}});
    // The task comes from the stored source, not from a temporary, so ending `loads[index].source`
    // later completes the task the preloader is waiting on.
    return loads.back().source.GetTask();
  }
  void Release(const LoadedAsset& asset) override {
    // As<T>() is empty for an asset of another type, so one of the two lines records the asset
    // under its name or text. An asset that holds neither type leaves no entry.
    if (auto texture = asset.As<Texture>()) released.push_back(texture->name);
    if (auto text = asset.As<TextAsset>()) released.push_back(text->text);
  }

  // at() throws for a load that was never started, so a test that ends a load one frame too early
  // fails there instead of touching memory out of range.
  void Finish(std::size_t index, LoadedAsset asset) { loads.at(index).source.TrySetResult(std::move(asset)); }
  std::size_t InFlight() const {
    std::size_t count = 0;
    for (const auto& load : loads)
      count += load.source.IsDone() ? 0 : 1;
    return count;
  }
  std::vector<std::string> StartedIds() const {
    std::vector<std::string> ids;
    for (const auto& load : loads)
      ids.push_back(load.request.Id);
    return ids;
  }

  std::vector<Load> loads;
  std::vector<std::string> released;
};

constexpr float kFrame = 1.0f / 60.0f;

// Builds the exact error text for one failed request. The type appears under its short name,
// "Texture", whereas the lookup errors further down carry the namespace, "preloadtest::TextAsset".
std::string FailureText(const std::string& id, const std::string& type, const std::string& path) {
  return "Asset preloading failed. Please ensure resource path is correct <b>--- Asset preloading request ---</b>\n"
         "<b>Asset Id:</b> " +
         id + "\n<b>Asset Type:</b> " + type + "\n<b>Asset Path:</b> " + path + "\n";
}

// Member order matters: the preloader is built from `loader_`, so the loader must be declared
// before it, and the engine, declared first, is destroyed after both.
class PreloaderTest : public ::testing::Test {
protected:
  void Frame() { engine_.Step(kFrame); }
  // Steps until the preloader is done; false when it never gets there.
  bool RunToDone(int limit = 100) {
    // The limit turns a run that never ends into a false result instead of a hanging test. The
    // state is checked before each step, so a finished preloader costs no frame.
    for (int i = 0; i < limit && !preloader_->IsDone(); ++i)
      Frame();
    return preloader_->IsDone();
  }

  engine::Engine engine_;
  std::shared_ptr<FakeLoader> loader_ = std::make_shared<FakeLoader>();
  std::shared_ptr<AssetPreloader> preloader_ = std::make_shared<AssetPreloader>(loader_);
};

// ---------------------------------------------------------------- loading

TEST_F(PreloaderTest, LoadsOneAssetAtATimeAndProgressRisesInEqualStepsFrameByFrame) {
  preloader_->Request<Texture>("a", "Art/a.png");
  preloader_->Request<TextAsset>("b", "Text/b.txt");
  preloader_->Request<Texture>("c", "Art/c.png");

  // What can be seen at the end of one frame. The defaulted comparison compares `progress`
  // exactly, so Progress() has to give the very float that 1.0f / 3 gives, not merely a close one.
  struct Moment {
    std::size_t started;
    float progress;
    bool done;
    bool operator==(const Moment&) const = default;
  };
  std::vector<Moment> timeline;
  std::size_t finished = 0;
  // Ends every load as soon as it is seen started, then records the frame's end.
  auto observe = [&] {
    EXPECT_LE(loader_->InFlight(), 1u) << "one asset at a time";
    // Recorded before the loads are ended below, so the effect of ending a load can only show in a
    // later entry.
    timeline.push_back({loader_->loads.size(), preloader_->Progress(), preloader_->IsDone()});
    while (finished < loader_->loads.size()) {
      const auto& request = loader_->loads[finished].request;
      // The result has to match the requested type, because an asset of another type counts as a
      // failed load. Its text or name is the request's id, which the lookups at the end rely on.
      if (request.AssetType == typeid(TextAsset)) {
        loader_->Finish(finished, LoadedAsset::Of(std::make_shared<TextAsset>(TextAsset{request.Id})));
      } else {
        loader_->Finish(finished, TextureNamed(request.Id));
      }
      ++finished;
    }
  };

  Task<void> routine = preloader_->LoadingProcessSynchronous();
  // Taken before any frame has run, this is entry 0 and shows that starting the routine already
  // starts the first load. Six frames follow, which makes the seven entries expected below.
  observe();
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    observe();
  }

  // Each asset takes two entries, one with its load started and one with it counted. Three assets
  // give 3 * 2 = 6, and the seventh entry is the extra frame before IsDone() turns true.
  const std::vector<Moment> expected = {
      {1, 0, false},                                             // started: the first load begins at once
      {1, 1.0f / 3, false},                                      // seen finished at the next frame's check
      {2, 1.0f / 3, false},                                      // one frame later the next load starts
      {2, 2.0f / 3, false}, {3, 2.0f / 3, false}, {3, 1, false}, // the last asset is in; one more frame passes
      {3, 1, true},
  };
  EXPECT_EQ(timeline, expected);
  EXPECT_THAT(loader_->StartedIds(), ElementsAre("a", "b", "c"));
  EXPECT_TRUE(routine.IsCompletedSuccessfully());
  EXPECT_FALSE(preloader_->HasAnyRequest());
  ASSERT_NE(preloader_->GetAsset<TextAsset>("b"), nullptr);
  EXPECT_EQ(preloader_->GetAsset<TextAsset>("b")->text, "b");
  EXPECT_EQ(preloader_->GetAsset<Texture>("c")->name, "c");
}

// With nothing to load the routine is complete without a single frame. Progress stays 0 although
// IsDone() is true, so a progress of 1 cannot serve as the sign that a run has ended.
TEST_F(PreloaderTest, EmptyRequestListEndsAtOnce) {
  Task<void> routine = preloader_->LoadingProcessSynchronous();
  EXPECT_TRUE(routine.IsCompletedSuccessfully());
  EXPECT_TRUE(preloader_->IsDone());
  EXPECT_FLOAT_EQ(preloader_->Progress(), 0);
  EXPECT_FALSE(preloader_->HasAnyRequest());
  EXPECT_THAT(loader_->loads, IsEmpty());
}

// HasRequest() answers for assets that are in, not for requests that wait; pending ones show in
// HasAnyRequest(). The type is part of the question: "hero" loaded as a Texture is not found as a
// TextAsset.
TEST_F(PreloaderTest, AnAssetCountsOnlyOnceItIsLoaded) {
  preloader_->Request<Texture>("hero", "Art/hero.png");
  EXPECT_TRUE(preloader_->HasAnyRequest());
  EXPECT_FALSE(preloader_->HasRequest<Texture>("hero"));
  EXPECT_FALSE(preloader_->HasRequest<Texture>(""));

  Task<void> routine = preloader_->LoadingProcessSynchronous();
  Frame();
  EXPECT_FALSE(preloader_->HasRequest<Texture>("hero")) << "still loading";
  loader_->Finish(0, TextureNamed("hero"));
  ASSERT_TRUE(RunToDone());
  EXPECT_TRUE(preloader_->HasRequest<Texture>("hero"));
  EXPECT_FALSE(preloader_->HasRequest<TextAsset>("hero"));
}

// Runs five ways for a load to yield no usable asset through the same steps. Each must log one
// error, count as processed and let the request after it load normally.
TEST_F(PreloaderTest, FailedLoadsAreLoggedSkippedAndStillAdvanceProgress) {
  struct Case {
    const char* name;
    std::function<void(FakeLoader&)> end;
    // True only where the load delivered a real asset of the wrong type. The preloader cannot keep
    // it, so the loader must get it back; the other endings leave nothing to return.
    bool releasesTheResult;
  };
  const Case cases[] = {
      {"nothing found", [](FakeLoader& l) { l.Finish(0, LoadedAsset()); }, false},
      {"null asset", [](FakeLoader& l) { l.Finish(0, LoadedAsset::Of(std::shared_ptr<Texture>())); }, false},
      {"load failed",
       [](FakeLoader& l) { l.loads[0].source.TrySetException(std::make_exception_ptr(std::runtime_error("io"))); },
       false},
      {"load cancelled", [](FakeLoader& l) { l.loads[0].source.TrySetCanceled(); }, false},
      {"asset of another type",
       [](FakeLoader& l) { l.Finish(0, LoadedAsset::Of(std::make_shared<TextAsset>(TextAsset{"wrong"}))); }, true},
  };
  for (const auto& c : cases) {
    // A fresh loader and preloader for each case, so load indices start at 0 again and no earlier
    // result is found. They still advance with the fixture's engine.
    auto loader = std::make_shared<FakeLoader>();
    auto preloader = std::make_shared<AssetPreloader>(loader);
    preloader->Request<Texture>("hero", "Art/hero.png");
    preloader->Request<Texture>("tail", "Art/tail.png");
    LogCapture logs;

    Task<void> routine = preloader->LoadingProcessSynchronous();
    // No frame is needed first: load 0 has been open since the routine was started on the line
    // above.
    c.end(*loader);
    Frame();
    // One of two requests is dealt with, so progress is 1 / 2 = 0.5 even though that request
    // failed.
    EXPECT_FLOAT_EQ(preloader->Progress(), 0.5f) << c.name;
    ASSERT_EQ(logs.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_TRUE(logs.Contains(LogLevel::Error, FailureText("hero", "Texture", "Art/hero.png"))) << c.name;
    EXPECT_FALSE(preloader->HasRequest<Texture>("hero")) << c.name;

    // The tail's load starts one frame after the failure was noticed. Without this step Finish(1)
    // would find no such load and throw.
    Frame();
    loader->Finish(1, TextureNamed("tail"));
    for (int i = 0; i < 5 && !preloader->IsDone(); ++i)
      Frame();
    EXPECT_TRUE(preloader->IsDone()) << c.name;
    EXPECT_FLOAT_EQ(preloader->Progress(), 1) << c.name;
    EXPECT_TRUE(preloader->HasRequest<Texture>("tail")) << c.name;
    EXPECT_EQ(loader->released, c.releasesTheResult ? std::vector<std::string>{"wrong"} : std::vector<std::string>{})
        << c.name;
    EXPECT_TRUE(routine.IsCompletedSuccessfully()) << c.name;
  }
}

// The second request arrives after the routine has started, and the same run still picks it up.
// Progress after the first asset is 1 / 2 and not 1 / 1, so the total follows the list as it
// grows.
TEST_F(PreloaderTest, RequestsMadeWhileLoadingJoinTheRun) {
  preloader_->Request<Texture>("a", "Art/a.png");
  Task<void> routine = preloader_->LoadingProcessSynchronous();
  preloader_->Request<Texture>("b", "Art/b.png");
  loader_->Finish(0, TextureNamed("a"));
  Frame();
  EXPECT_FLOAT_EQ(preloader_->Progress(), 0.5f);
  Frame();
  loader_->Finish(1, TextureNamed("b"));
  ASSERT_TRUE(RunToDone());
  EXPECT_THAT(loader_->StartedIds(), ElementsAre("a", "b"));
}

// ---------------------------------------------------------------- requests and lookups

TEST_F(PreloaderTest, DuplicateIdsOfAnyTypeAreRefusedWithOneWarning) {
  LogCapture logs;
  preloader_->Request<Texture>("hero", "Art/hero.png");
  preloader_->Request<TextAsset>("hero", "Text/hero.txt");

  // The id alone decides: the second request differs in type and path and is refused all the same,
  // leaving the first one untouched. The warning names the path of the refused request.
  ASSERT_EQ(preloader_->Requests().size(), 1u);
  EXPECT_EQ(preloader_->Requests()[0], LoadingRequest::Of<Texture>("hero", "Art/hero.png"));
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_EQ(logs.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(logs.Lines()[0].text, "Duplicate resource request id hero with path Text/hero.txt");
}

// Which message appears depends on how far the lookup gets. A type nobody requested is reported by
// type; a requested type without a loaded asset under that id is reported by id, whether the id is
// unknown or merely still pending.
TEST_F(PreloaderTest, LookupsOfMissingAssetsLogWhatIsMissing) {
  preloader_->Request<Texture>("hero", "Art/hero.png");
  struct Case {
    const char* name;
    std::function<bool()> lookup;
    std::string error;
  };
  const Case cases[] = {
      {"requested type, unknown id", [&] { return preloader_->GetAsset<Texture>("villain") == nullptr; },
       "There is no preloaded asset with id villain"},
      {"requested type, not loaded yet", [&] { return preloader_->GetAsset<Texture>("hero") == nullptr; },
       "There is no preloaded asset with id hero"},
      {"type never requested", [&] { return preloader_->GetAsset<TextAsset>("hero") == nullptr; },
       "There is no preloaded asset of type preloadtest::TextAsset"},
  };
  for (const auto& c : cases) {
    // Captures this case alone, so exactly one line per lookup can be demanded.
    LogCapture logs;
    EXPECT_TRUE(c.lookup()) << c.name;
    ASSERT_EQ(logs.Lines().size(), 1u) << c.name;
    EXPECT_EQ(logs.Lines()[0].level, LogLevel::Error) << c.name;
    EXPECT_EQ(logs.Lines()[0].text, c.error) << c.name;
  }
}

TEST_F(PreloaderTest, AddedAssetsAreServedAndTheFirstUnderAnIdStays) {
  auto first = std::make_shared<Texture>(Texture{"first"});
  preloader_->AddAsset<Texture>("hero", first);
  // Adding under a taken id does not replace anything; the pointer comparison below proves that
  // the first object itself is still served.
  preloader_->AddAsset<Texture>("hero", std::make_shared<Texture>(Texture{"second"}));

  EXPECT_EQ(preloader_->GetAsset<Texture>("hero"), first);
  EXPECT_TRUE(preloader_->HasRequest<Texture>("hero"));
  LogCapture logs;
  // An added asset occupies its id just as a request does, so this request is refused with a
  // warning and never becomes pending.
  preloader_->Request<Texture>("hero", "Art/hero.png");
  EXPECT_FALSE(preloader_->HasAnyRequest()) << "the id is taken";
  EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
}

TEST_F(PreloaderTest, AnAssetAddedForAPendingRequestWinsOverTheLoad) {
  preloader_->Request<Texture>("early", "Art/early.png");
  preloader_->Request<Texture>("late", "Art/late.png");
  auto early = std::make_shared<Texture>(Texture{"added early"});
  // Added before the run starts, so no load is begun for it, yet it still counts as one of the two
  // requests: progress reaches 0.5 after one frame.
  preloader_->AddAsset<Texture>("early", early);

  Task<void> routine = preloader_->LoadingProcessSynchronous();
  EXPECT_THAT(loader_->StartedIds(), IsEmpty()) << "nothing to load for an asset already in";
  Frame();
  EXPECT_FLOAT_EQ(preloader_->Progress(), 0.5f);
  ASSERT_THAT(loader_->StartedIds(), ElementsAre("late"));

  auto late = std::make_shared<Texture>(Texture{"added late"});
  // This time the load is already open. The added asset is the one served, and the loader's own
  // result, now surplus, goes back through Release().
  preloader_->AddAsset<Texture>("late", late);
  loader_->Finish(0, TextureNamed("loaded late"));
  ASSERT_TRUE(RunToDone());
  EXPECT_EQ(preloader_->GetAsset<Texture>("early"), early);
  EXPECT_EQ(preloader_->GetAsset<Texture>("late"), late);
  EXPECT_THAT(loader_->released, ElementsAre("loaded late"));
}

// ---------------------------------------------------------------- clearing

TEST_F(PreloaderTest, ClearReleasesWhatWasLoadedAndForgetsEverything) {
  preloader_->Request<Texture>("hero", "Art/hero.png");
  preloader_->AddAsset<TextAsset>("intro", std::make_shared<TextAsset>(TextAsset{"added"}));
  Task<void> routine = preloader_->LoadingProcessSynchronous();
  loader_->Finish(0, TextureNamed("hero"));
  ASSERT_TRUE(RunToDone());

  // Only "hero" came from the loader, so only "hero" is released, although both assets are
  // forgotten. The errors below name the type and not the id, which shows that the entries per
  // type are gone too.
  preloader_->Clear();
  EXPECT_THAT(loader_->released, ElementsAre("hero")) << "an added asset was never the loader's";
  LogCapture logs;
  EXPECT_EQ(preloader_->GetAsset<Texture>("hero"), nullptr);
  EXPECT_EQ(preloader_->GetAsset<TextAsset>("intro"), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "There is no preloaded asset of type preloadtest::Texture"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "There is no preloaded asset of type preloadtest::TextAsset"));
  // The ids are free again.
  preloader_->Request<Texture>("hero", "Art/hero.png");
  EXPECT_TRUE(preloader_->HasAnyRequest());
}

TEST_F(PreloaderTest, ClearDuringALoadEndsTheRunAndHandsTheLateAssetBack) {
  preloader_->Request<Texture>("hero", "Art/hero.png");
  preloader_->Request<Texture>("tail", "Art/tail.png");
  Task<void> routine = preloader_->LoadingProcessSynchronous();
  Frame();
  // Cleared while load 0 is still open. The routine ends by the next frame without waiting for
  // that load, whose result is released once it arrives. IsDone() stays false because the run was
  // broken off, not completed.
  preloader_->Clear();
  Frame();
  EXPECT_TRUE(routine.IsDone());

  loader_->Finish(0, TextureNamed("hero"));
  Frame();
  EXPECT_THAT(loader_->released, ElementsAre("hero"));
  EXPECT_FALSE(preloader_->IsDone());
  EXPECT_EQ(loader_->loads.size(), 1u) << "the rest of the old run never starts";
  EXPECT_FALSE(preloader_->HasAnyRequest());
}

TEST_F(PreloaderTest, ParallelStartRunsOnTheSchedulerAndEndsWithTheLoading) {
  engine::RoutineRunner scheduler;
  preloader_->Request<Texture>("hero", "Art/hero.png");
  Task<void> outer = scheduler.Start(preloader_->StartLoadingProcessParallel(scheduler));
  // Two routines run: the outer one started here and the loading routine it has started on the
  // scheduler passed to it.
  EXPECT_EQ(scheduler.RunningCount(), 2u);
  loader_->Finish(0, TextureNamed("hero"));
  ASSERT_TRUE(RunToDone());
  EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

// Stopping the scheduler cancels the routine but leaves its load open. Clear() then takes over
// that load, and its late result is released as soon as it arrives, with no frame in between.
TEST_F(PreloaderTest, StoppedRoutineLeavesItsLoadToTheNextClear) {
  engine::RoutineRunner scheduler;
  preloader_->Request<Texture>("hero", "Art/hero.png");
  Task<void> outer = scheduler.Start(preloader_->StartLoadingProcessParallel(scheduler));
  Frame();
  scheduler.StopAll();
  Frame();
  EXPECT_TRUE(outer.IsCanceled());
  EXPECT_FALSE(preloader_->IsDone());

  preloader_->Clear();
  loader_->Finish(0, TextureNamed("hero"));
  EXPECT_THAT(loader_->released, ElementsAre("hero"));
}

// ---------------------------------------------------------------- typed loaders

Task<std::shared_ptr<Texture>> LoadTexture(std::vector<std::string>* paths, std::string path) {
  paths->push_back(path);
  auto frame = engine::NextFrame();
  // Suspends for a frame. `path` is taken by value so that the coroutine keeps its own copy across
  // this wait; a reference to the caller's string could dangle by then.
  co_await frame;
  co_return std::make_shared<Texture>(Texture{path});
}

// Registers functions for Texture alone. The TextAsset request then yields a warning about the
// lacking loader and the usual failure error, and the run still reaches its end.
TEST_F(PreloaderTest, TypedLoadersPlugInPerAssetType) {
  auto loaders = std::make_shared<framework::AssetLoaders>();
  std::vector<std::string> paths;
  std::vector<std::string> released;
  loaders->Add<Texture>([&paths](const std::string& path) { return LoadTexture(&paths, path); },
                        [&released](const std::shared_ptr<Texture>& texture) { released.push_back(texture->name); });
  auto preloader = std::make_shared<AssetPreloader>(loaders);
  preloader->Request<Texture>("hero", "Art/hero.png");
  preloader->Request<TextAsset>("intro", "Text/intro.txt");

  LogCapture logs;
  Task<void> routine = preloader->LoadingProcessSynchronous();
  for (int i = 0; i < 10 && !preloader->IsDone(); ++i)
    Frame();
  ASSERT_TRUE(preloader->IsDone());
  EXPECT_THAT(paths, ElementsAre("Art/hero.png"));
  EXPECT_EQ(preloader->GetAsset<Texture>("hero")->name, "Art/hero.png");
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "No asset loader for type preloadtest::TextAsset"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, FailureText("intro", "TextAsset", "Text/intro.txt")));

  // Release also goes by type: the texture returns to the function registered beside its load
  // function. The texture is named after its path, hence the path in the list.
  preloader->Clear();
  EXPECT_THAT(released, ElementsAre("Art/hero.png"));
}

TEST(LoadingRequestTest, HashesByIdAndPrintsItsFourLines) {
  const auto a = LoadingRequest::Of<Texture>("hero", "Art/hero.png");
  const auto b = LoadingRequest::Of<TextAsset>("hero", "Text/hero.txt");
  // Only the id enters the hash, so requests with one id share it while type and path still make
  // them unequal. That is allowed: equal values must hash alike, but equal hashes do not imply
  // equal values.
  EXPECT_EQ(std::hash<LoadingRequest>()(a), std::hash<LoadingRequest>()(b));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.ToString(), "<b>--- Asset preloading request ---</b>\n<b>Asset Id:</b> hero\n"
                          "<b>Asset Type:</b> Texture\n<b>Asset Path:</b> Art/hero.png\n");
}

} // namespace preloadtest
