// Asset caches (permanent and temporary entries, address loads), the device class and the
// sprite repository over reference-counted atlases.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/assets/LoadingRequest.h"
#include "framework/assets/cache/DeviceInfo.h"
#include "framework/assets/cache/IAssetCache.h"
#include "framework/assets/cache/ResourceAssetCache.h"
#include "framework/assets/cache/SpriteAtlasCache.h"
#include "framework/assets/cache/SpriteAtlasLoader.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "support/ProcessState.h"

namespace assetcachetest {

// Named outside the anonymous namespace so that log texts carry short names.
struct Icon {
  std::string name;
};
// A second type unrelated to Icon, for lookups and loads that ask for the wrong type.
struct Sound {};

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::TaskCompletionSource;
using framework::DeviceClass;
using framework::DeviceInfo;
using framework::IAssetCache;
using framework::LoadedAsset;
using framework::LoadingRequest;
using framework::ResourceAssetCache;
using framework::SpriteAtlasCache;
using framework::SpriteAtlasLoader;
using framework::SpriteRepository;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::shared_ptr<Icon> MakeIcon(std::string name) { return std::make_shared<Icon>(Icon{std::move(name)}); }

// Keeps the texts in log order and drops the levels, which the tests check separately where they
// matter.
std::vector<std::string> Texts(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    out.push_back(line.text);
  return out;
}

// Serves address loads by hand: each load waits until the test ends it.
class HandLoader : public framework::IAssetLoader {
public:
  engine::Task<LoadedAsset> LoadAssetAsync(const LoadingRequest& request) override {
    // Each call adds one request and one source, so requests[i] and sources[i] belong to the same
    // load.
    requests.push_back(request);
    sources.emplace_back();
    return sources.back().GetTask();
  }
  // Does nothing: the assets here are plain shared pointers and need no unloading.
  void Release(const LoadedAsset&) override {}

  // Its size also tells how often the cache went to the loader, which is how a refused duplicate
  // is told from a second load.
  std::vector<LoadingRequest> requests;
  std::vector<TaskCompletionSource<LoadedAsset>> sources;
};

// ---------------------------------------------------------------- ResourceAssetCache

TEST(ResourceAssetCache, ClearDropsTemporaryEntriesAndKeepsPermanentOnes) {
  ResourceAssetCache cache;
  const auto keep = MakeIcon("keep");
  // The last argument makes the entry permanent. Clear drops the entries cached with false.
  cache.CacheAsset<Icon>("keep", keep, true);
  cache.CacheAsset<Icon>("a", MakeIcon("a"), false);
  cache.CacheAsset<Sound>("b", std::make_shared<Sound>(), false);
  EXPECT_THAT(cache.TempCacheIds(), ElementsAre("a", "b"));

  cache.Clear();
  EXPECT_TRUE(cache.HasCache("keep"));
  EXPECT_EQ(cache.GetCache<Icon>("keep"), keep);
  EXPECT_FALSE(cache.HasCache("a"));
  EXPECT_FALSE(cache.HasCache("b"));
  EXPECT_THAT(cache.TempCacheIds(), IsEmpty());

  // A cleared id is free again, as temporary or permanent.
  LogCapture log;
  // "a" was temporary before. Had Clear left its id in the temporary list, the second Clear would
  // drop this permanent entry too.
  cache.CacheAsset<Icon>("a", MakeIcon("a2"), true);
  cache.Clear();
  EXPECT_EQ(cache.GetCache<Icon>("a")->name, "a2");
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(ResourceAssetCache, ARepeatedIdKeepsTheFirstAssetWhateverItsType) {
  ResourceAssetCache cache;
  const auto first = MakeIcon("first");
  cache.CacheAsset<Icon>("x", first, false);
  LogCapture log;
  cache.CacheAsset<Icon>("x", MakeIcon("second"), true);
  // Ids are shared across types: a Sound cannot be stored under an id that an Icon holds.
  cache.CacheAsset<Sound>("x", std::make_shared<Sound>(), false);
  EXPECT_THAT(Texts(log), ElementsAre("Duplicate caching id x", "Duplicate caching id x"));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(cache.GetCache<Icon>("x"), first);
  EXPECT_THAT(cache.TempCacheIds(), ElementsAre("x")) << "the refused permanent copy must not count";
  // The refused second copy asked to be permanent. The entry keeps the temporary mark of the first
  // one, so Clear removes it.
  cache.Clear();
  EXPECT_FALSE(cache.HasCache("x"));
}

TEST(ResourceAssetCache, MissingAndMistypedLookupsAreLoggedAndAnswerNothing) {
  ResourceAssetCache cache;
  cache.CacheAsset<Icon>("icon", MakeIcon("icon"), true);
  struct Case {
    const char* what;
    // The cache is passed as const, so these lookups cannot be the ones that change what it holds.
    std::function<bool(const IAssetCache&)> lookup; // true when something was answered
    std::string error;
  };
  const Case cases[] = {
      {"GetCache, missing", [](const IAssetCache& c) { return c.GetCache<Icon>("nope") != nullptr; },
       "Cached asset does not exist nope"},
      {"TryGetCache, missing",
       [](const IAssetCache& c) {
         // Starts out non-null so the case can see that a failed lookup resets the output. An
         // untouched pointer would count as an answer.
         auto out = MakeIcon("stale");
         const bool found = c.TryGetCache<Icon>("nope", out);
         return found || out != nullptr;
       },
       "Cached asset does not exist nope"},
      {"GetCache, other type", [](const IAssetCache& c) { return c.GetCache<Sound>("icon") != nullptr; },
       "Cached asset id icon expects type of assetcachetest::Icon but being casted to assetcachetest::Sound"},
      {"TryGetCache, other type",
       [](const IAssetCache& c) {
         // The output has the asked-for type here, so a failed cast must clear it as well and not
         // leave the old sound in place.
         std::shared_ptr<Sound> out = std::make_shared<Sound>();
         const bool found = c.TryGetCache<Sound>("icon", out);
         return found || out != nullptr;
       },
       "Cached asset id icon expects type of assetcachetest::Icon but being casted to assetcachetest::Sound"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of exactly one line is not mixed with those of the
    // cases before.
    LogCapture log;
    EXPECT_FALSE(c.lookup(cache)) << c.what;
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.what;
    EXPECT_EQ(log.Lines()[0].text, c.error) << c.what;
  }
  // The same cache still answers a correct lookup after the four failed ones.
  std::shared_ptr<Icon> out;
  EXPECT_TRUE(cache.TryGetCache<Icon>("icon", out));
  EXPECT_EQ(out->name, "icon");
}

TEST(ResourceAssetCache, ANullAssetIsRefusedSoTheIdNeverAnswersNullSilently) {
  ResourceAssetCache cache;
  LogCapture log;
  // Storing null would make HasCache true while GetCache returns nothing, so the cache logs an
  // error and leaves the id free.
  cache.CacheAsset<Icon>("none", nullptr, false);
  EXPECT_FALSE(cache.HasCache("none"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ---- address loads ----

TEST(ResourceAssetCache, AnAddressLoadCachesUnderItsIdAndFeedsTheSetter) {
  // Both lifetimes go through the same load, and they differ only in what Clear leaves at the end.
  for (const bool permanent : {false, true}) {
    auto loader = std::make_shared<HandLoader>();
    ResourceAssetCache cache(loader);
    std::vector<std::string> received;
    cache.CacheAssetAsync<Icon>(
        "Icons/coin", [&](std::shared_ptr<Icon> icon) { received.push_back(icon ? icon->name : "null"); }, permanent);

    ASSERT_EQ(loader->requests.size(), 1u);
    // Without a separate id the address serves as both, which is why it appears twice in the
    // request.
    EXPECT_EQ(loader->requests[0], LoadingRequest::Of<Icon>("Icons/coin", "Icons/coin"));
    EXPECT_FALSE(cache.HasCache("Icons/coin")) << "nothing is cached before the load ends";
    EXPECT_THAT(received, IsEmpty());

    // Completing the source runs the rest of the load within this call, so the setter has been
    // called and the entry exists by the next line, with no frame in between.
    loader->sources[0].TrySetResult(LoadedAsset::Of<Icon>(MakeIcon("coin")));
    EXPECT_THAT(received, ElementsAre("coin"));
    EXPECT_EQ(cache.GetCache<Icon>("Icons/coin")->name, "coin");
    EXPECT_EQ(cache.PendingCount(), 0u);
    cache.Clear();
    // The flag given when the load was started decides, so it has to be remembered until the load
    // ends.
    EXPECT_EQ(cache.HasCache("Icons/coin"), permanent) << "permanent " << permanent;
  }
}

TEST(ResourceAssetCache, AnIdBeingLoadedCountsAsTaken) {
  auto loader = std::make_shared<HandLoader>();
  ResourceAssetCache cache(loader);
  int calls = 0;
  cache.CacheAssetAsync<Icon>(
      "coin", [&](std::shared_ptr<Icon>) { ++calls; }, false);
  {
    // Opened while the first load is still pending. Both refusals must come from the pending id
    // alone, as nothing is cached under "coin" yet.
    LogCapture log;
    cache.CacheAssetAsync<Icon>(
        "coin", [&](std::shared_ptr<Icon>) { ++calls; }, false);
    // A direct store is refused as well. If it were accepted, the asset from the running load
    // would meet a taken id when it arrives.
    cache.CacheAsset<Icon>("coin", MakeIcon("direct"), false);
    EXPECT_THAT(Texts(log), ElementsAre("Duplicate caching id coin", "Duplicate caching id coin"));
  }
  EXPECT_EQ(loader->requests.size(), 1u);
  loader->sources[0].TrySetResult(LoadedAsset::Of<Icon>(MakeIcon("loaded")));
  // The setter of the refused request is dropped with it and is not called when the first load
  // ends.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cache.GetCache<Icon>("coin")->name, "loaded");
  EXPECT_THAT(cache.TempCacheIds(), ElementsAre("coin"));
}

TEST(ResourceAssetCache, AFailedAddressLoadIsLoggedCachesNothingAndFreesTheId) {
  struct Case {
    const char* what;
    // Ends the pending load in one of four ways. Whatever the way, the cache must log the same
    // line and leave the same state.
    std::function<void(TaskCompletionSource<LoadedAsset>&)> end;
  };
  const Case cases[] = {
      {"nothing found", [](auto& s) { s.TrySetResult(LoadedAsset()); }},
      {"another type", [](auto& s) { s.TrySetResult(LoadedAsset::Of<Sound>(std::make_shared<Sound>())); }},
      {"failed", [](auto& s) { s.TrySetException(std::make_exception_ptr(std::runtime_error("disk"))); }},
      {"cancelled", [](auto& s) { s.TrySetCanceled(); }},
  };
  for (const Case& c : cases) {
    auto loader = std::make_shared<HandLoader>();
    ResourceAssetCache cache(loader);
    int calls = 0;
    cache.CacheAssetAsync<Icon>(
        "coin", [&](std::shared_ptr<Icon>) { ++calls; }, true);
    // Opened just before the load ends, so the single expected line comes from the ending and not
    // from the start of the load.
    LogCapture log;
    c.end(loader->sources[0]);
    EXPECT_THAT(Texts(log), ElementsAre("Cannot load the cached asset coin")) << c.what;
    EXPECT_EQ(calls, 0) << c.what;
    EXPECT_FALSE(cache.HasCache("coin")) << c.what;
    EXPECT_EQ(cache.PendingCount(), 0u) << c.what;
    // The id has to be released along with the pending entry, or this retry would be refused as a
    // duplicate.
    cache.CacheAsset<Icon>("coin", MakeIcon("retry"), true);
    EXPECT_TRUE(cache.HasCache("coin")) << c.what;
  }
}

TEST(ResourceAssetCache, ALoadEndingAfterTheCacheIsGoneReachesNobody) {
  auto loader = std::make_shared<HandLoader>();
  int calls = 0;
  {
    // The cache dies at the end of this block with its load still waiting. The loader is shared
    // with the test, so the source outlives the cache and can still be completed.
    ResourceAssetCache cache(loader);
    cache.CacheAssetAsync<Icon>(
        "coin", [&](std::shared_ptr<Icon>) { ++calls; }, false);
  }
  LogCapture log;
  // The rest of the load runs here without its cache, so it must notice that before touching it,
  // and must neither call the setter nor log.
  loader->sources[0].TrySetResult(LoadedAsset::Of<Icon>(MakeIcon("coin")));
  EXPECT_EQ(calls, 0);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(ResourceAssetCache, WithoutALoaderAnAddressLoadIsLoggedAndDropped) {
  ResourceAssetCache cache;
  LogCapture log;
  // The setter fails the test if it is called at all, even with null.
  cache.CacheAssetAsync<Icon>(
      "coin", [](std::shared_ptr<Icon>) { FAIL(); }, false);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_FALSE(cache.HasCache("coin"));
}

// ---------------------------------------------------------------- SpriteAtlasCache

TEST(SpriteAtlasCache, DiffersFromTheGamesCacheInItsQuietAndWordedFailures) {
  SpriteAtlasCache cache;
  const auto first = MakeIcon("first");
  cache.CacheAsset<Icon>("x", first, false);
  cache.CacheAsset<Icon>("p", MakeIcon("p"), true);

  LogCapture log;
  // The second asset is refused as in the other cache, but logged in this cache's own words.
  cache.CacheAsset<Icon>("x", MakeIcon("second"), false);
  EXPECT_EQ(cache.GetCache<Icon>("nope"), nullptr);
  std::shared_ptr<Icon> out = MakeIcon("stale");
  // A miss is quiet here, yet the output is still set to null, so the stale icon does not survive.
  EXPECT_FALSE(cache.TryGetCache<Icon>("nope", out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(cache.GetCache<Sound>("x"), nullptr);
  // This cache does not load by address: the request is dropped without a log line and without
  // calling the setter.
  cache.CacheAssetAsync<Icon>(
      "later", [](std::shared_ptr<Icon>) { FAIL(); }, false);
  // Exactly two lines for six calls: the repeated id and the wrong type. The missing ids and the
  // address load must not add any.
  EXPECT_THAT(Texts(log), ElementsAre("Dupplicate caching id x", "Wrong type of cached asset id x"));
  EXPECT_FALSE(cache.HasCache("later"));

  EXPECT_EQ(cache.GetCache<Icon>("x"), first);
  cache.Clear();
  EXPECT_FALSE(cache.HasCache("x"));
  EXPECT_TRUE(cache.HasCache("p"));
}

// ---------------------------------------------------------------- DeviceInfo

TEST(DeviceInfo, TheMemorySizeChoosesTheClassOnceAtConstruction) {
  struct Case {
    int memoryMb;
    DeviceClass expected;
  };
  // The pairs sit on both sides of each limit. The upper limits are inclusive: 1024 is still
  // LowEnd and 2048 still MidEnd, and one megabyte more moves to the next class.
  const Case cases[] = {{512, DeviceClass::LowEnd},  {1024, DeviceClass::LowEnd},  {1025, DeviceClass::MidEnd},
                        {2048, DeviceClass::MidEnd}, {2049, DeviceClass::HighEnd}, {16384, DeviceClass::HighEnd}};
  for (const Case& c : cases) {
    int memory = c.memoryMb;
    // The memory is captured by reference, so changing the variable later shows which answers are
    // read again and which were fixed.
    DeviceInfo info([&] { return memory; }, [] { return std::string("Android"); });
    EXPECT_EQ(info.GetDeviceClass(), c.expected) << c.memoryMb;
    memory = 100000;
    EXPECT_EQ(info.SystemMemorySize(), 100000) << "read again on every call";
    EXPECT_EQ(info.GetDeviceClass(), c.expected) << "fixed at construction";
    EXPECT_EQ(info.RuntimePlatform(), "Android");
  }
}

TEST(DeviceInfo, ThisMachineReportsItsMemoryAndPlatform) {
  const DeviceInfo info;
  EXPECT_GT(info.SystemMemorySize(), 0);
  EXPECT_FALSE(info.RuntimePlatform().empty());
  // The class was chosen in the constructor and the size is read anew here, so the two agree as
  // long as the machine's memory size stays the same.
  EXPECT_EQ(info.GetDeviceClass(), DeviceInfo::ClassForMemory(info.SystemMemorySize()));
}

// ---------------------------------------------------------------- SpriteRepository

struct AtlasSprite {
  std::string name;
  int width; // tells same-named sprites of different atlases apart
};

class SpriteRepositoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture running at the same time in
    // separate processes do not overwrite each other's atlases.
    root_ = fs::temp_directory_path() /
            ("kelvra-sprites-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run may have left behind if it stopped before TearDown.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Low");
    fs::create_directories(root_ / "Mid");
    engine::Resources::SetRoot(root_);

    // "lamp" is in Decor0 with width 2 and in Decor1 with width 4, so the width tells which atlas
    // answered. "star" does the same for the pet and renter atlases.
    WriteAtlas("Low/Decor0", "SpriteAt_Decor0", {{"chair", 2}, {"lamp", 2}});
    WriteAtlas("Low/Decor1", "SpriteAt_Decor1", {{"sofa", 2}, {"lamp", 4}});
    WriteAtlas("Low/Decor2", "SpriteAt_Decor2", {{"bed", 3}});
    WriteAtlas("Low/Pets", "SpriteAt_PetPreview", {{"cat", 2}, {"star", 2}});
    WriteAtlas("Low/Renters", "SpriteAt_RenterIcons", {{"rita", 2}, {"star", 4}});
    WriteAtlas("Low/Skins0", "SpriteAt_SkinPreview0", {{"hero", 2}});
    // Same tag and sprite name as in Low, but 6 wide instead of 2, which shows the set that was
    // chosen.
    WriteAtlas("Mid/Decor0", "SpriteAt_Decor0", {{"chair", 6}});

    // Each loader pairs a tag with a resource path. Low/Gone.json is not written above, so
    // SpriteAt_SkinPreview1 stands for an atlas that cannot be found.
    std::vector<SpriteAtlasLoader> low = {
        {"SpriteAt_Decor0", "Low/Decor0.json"},       {"SpriteAt_Decor1", "Low/Decor1.json"},
        {"SpriteAt_Decor2", "Low/Decor2.json"},       {"SpriteAt_PetPreview", "Low/Pets.json"},
        {"SpriteAt_RenterIcons", "Low/Renters.json"}, {"SpriteAt_SkinPreview0", "Low/Skins0.json"},
        {"SpriteAt_SkinPreview1", "Low/Gone.json"},
    };
    std::vector<SpriteAtlasLoader> mid = {{"SpriteAt_Decor0", "Mid/Decor0.json"}};
    // There is no set for HighEnd, so a device with more than 2048 MB finds none.
    sets_ = {SpriteRepository::AtlasSet(DeviceClass::LowEnd, "Low", low),
             SpriteRepository::AtlasSet(DeviceClass::MidEnd, "Mid", mid)};
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes a PNG and the JSON that describes it. The sprites lie side by side in one row of height
  // 2, so Decor0 gets chair at x = 0, lamp at x = 2 and an image 4 wide.
  void WriteAtlas(const std::string& path, const std::string& tag, const std::vector<AtlasSprite>& sprites) {
    std::string entries;
    int x = 0;
    for (const AtlasSprite& s : sprites) {
      // Names go into the JSON unescaped, so they must not contain quotes or backslashes.
      entries += std::string(entries.empty() ? "" : ",") + R"({"name": ")" + s.name + R"(", "x": )" +
                 std::to_string(x) + R"(, "y": 0, "w": )" + std::to_string(s.width) + R"(, "h": 2})";
      x += s.width;
    }
    // After the loop x is the total width. With four bytes per pixel an atlas 4 wide has 4 * 2 * 4
    // = 32 bytes, each 255.
    engine::Image image{x, 2, std::vector<std::uint8_t>(static_cast<std::size_t>(x) * 2 * 4, 255)};
    ASSERT_TRUE(engine::SavePng(image, (root_ / (path + ".png")).string()));
    // The image is named without its folder, since it lies beside the JSON: "Low/Decor0" gives
    // "Decor0.png".
    const std::string file = path.substr(path.rfind('/') + 1) + ".png";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before a loader reads it.
    std::ofstream(root_ / (path + ".json"))
        << R"({"image": ")" + file + R"(", "tag": ")" + tag + R"(", "sprites": [)" + entries + "]}";
  }

  // A repository initialized for a device of that much memory.
  SpriteRepository& Repository(int memoryMb = 1024, std::shared_ptr<IAssetCache> cache = nullptr) {
    // The fixture's own cache is the default, which lets a test look at the cached ids after a
    // lookup.
    if (!cache) cache = cache_;
    SpriteRepository* repository = engine::CreateGameObject("Context")->AddComponent<SpriteRepository>();
    // The sets must be in place before Initialize, which picks one of them by the device's class.
    repository->SetAtlasSets(sets_);
    repository->Initialize(DeviceInfo([memoryMb] { return memoryMb; }), cache);
    return *repository;
  }
  // Dereferences without a check, so it is meant for repositories that have a chosen set and for
  // tags in that set.
  static SpriteAtlasLoader& Loader(SpriteRepository& repository, const std::string& tag) {
    return *repository.ChosenAtlasSet()->GetSpriteLoader(tag);
  }
  // Asks IsLoaded and not Atlas(), because Atlas() loads a missing atlas and would change what is
  // being checked.
  static std::vector<bool> Loaded(SpriteRepository& repository, const std::vector<std::string>& tags) {
    std::vector<bool> out;
    for (const auto& tag : tags)
      out.push_back(Loader(repository, tag).IsLoaded());
    return out;
  }
  // One count per tag, in the order of the tags given, so it lines up with the result of Loaded.
  static std::vector<int> RefCounts(SpriteRepository& repository, const std::vector<std::string>& tags) {
    std::vector<int> out;
    for (const auto& tag : tags)
      out.push_back(Loader(repository, tag).RefCount());
    return out;
  }

  // In the order GetDecor searches them, so each position in the expected lists is one step of
  // that search.
  const std::vector<std::string> decorTags_ = {"SpriteAt_Decor0", "SpriteAt_Decor1", "SpriteAt_Decor2"};
  engine::Engine engine_;
  // Declared after engine_ because it is built from it. Members are destroyed in reverse, so the
  // renderer also goes first.
  engine::Renderer renderer_{engine_, std::make_unique<engine::NullRenderBackend>()};
  std::shared_ptr<ResourceAssetCache> cache_ = std::make_shared<ResourceAssetCache>();
  std::vector<SpriteRepository::AtlasSet> sets_;
  fs::path root_;
  testsupport::ProcessState state_;
};

TEST_F(SpriteRepositoryTest, TheDevicesClassPicksItsAtlasSet) {
  struct Case {
    int memoryMb;
    float chairWidth; // 0: no sprite
    bool logged;
  };
  // 1024 MB takes the Low chair of width 2 and 1025 MB the Mid chair of width 6. 2049 MB is
  // HighEnd, which has no set, so there is no sprite and one known error.
  const Case cases[] = {{1024, 2, false}, {1025, 6, false}, {2049, 0, true}};
  for (const Case& c : cases) {
    LogCapture log;
    // A cache of its own for each case: the chair has the id "SpriteAt_Decor0/chair" in both sets,
    // so a shared cache would answer the second case with the first one's sprite.
    SpriteRepository& repository = Repository(c.memoryMb, std::make_shared<ResourceAssetCache>());
    const auto chair = repository.GetDecor("chair");
    EXPECT_EQ(chair ? chair->Rect().width : 0.0f, c.chairWidth) << c.memoryMb;
    EXPECT_EQ(log.Contains(LogLevel::Error, "No sprite atlas set for device class HighEnd"), c.logged) << c.memoryMb;
  }
}

TEST_F(SpriteRepositoryTest, AtlasesLoadLazilyInTagOrderAndHandedOutSpritesAreCached) {
  SpriteRepository& repository = Repository();
  const auto chair = repository.GetDecor("chair");
  ASSERT_NE(chair, nullptr);
  // The search stops at the first atlas that has the sprite, so the two after it stay unloaded.
  EXPECT_THAT(Loaded(repository, decorTags_), ElementsAre(true, false, false));

  // Held only by the last decor atlas: all three load, and only the last one counts a user.
  const auto bed = repository.GetDecor("bed");
  ASSERT_NE(bed, nullptr);
  EXPECT_EQ(bed->Name(), "bed");
  EXPECT_THAT(Loaded(repository, decorTags_), ElementsAre(true, true, true));
  // Decor1 was loaded just to be searched and handed nothing out, so its count stays 0. Decor0 has
  // its user from the chair.
  EXPECT_THAT(RefCounts(repository, decorTags_), ElementsAre(1, 0, 1));
  // The id is the atlas tag and the sprite name joined by a slash. Decor1 has no entry, as a
  // search without a hit is not cached.
  EXPECT_THAT(cache_->TempCacheIds(), ElementsAre("SpriteAt_Decor0/chair", "SpriteAt_Decor2/bed"));

  // Held so that the atlas can be compared by pointer after the second lookup. A reload would give
  // another object.
  const auto atlas2 = Loader(repository, "SpriteAt_Decor2").Atlas();
  EXPECT_EQ(repository.GetDecor("bed"), bed) << "answered from the cache";
  EXPECT_THAT(RefCounts(repository, decorTags_), ElementsAre(1, 0, 1)) << "a cache hit counts no new user";
  EXPECT_EQ(Loader(repository, "SpriteAt_Decor2").Atlas(), atlas2) << "nothing is loaded twice";
}

TEST_F(SpriteRepositoryTest, AtlasesSharingASpriteNameEachAnswerTheirOwn) {
  SpriteRepository& repository = Repository();
  // The pet and renter lookups each hold a "star"; whichever is asked first, neither
  // answers the other's, now or from the cache later.
  struct Case {
    const char* what;
    std::function<std::shared_ptr<engine::Sprite>()> lookup;
    float width;
    const char* tag;
  };
  // The renter atlas is asked first on purpose in the order of the cached ids checked below; both
  // lookups use the name "star".
  const Case cases[] = {
      {"renter icon", [&] { return repository.GetRenterIcon("star"); }, 4, "SpriteAt_RenterIcons"},
      {"pet preview", [&] { return repository.GetPetPreview("star"); }, 2, "SpriteAt_PetPreview"},
  };
  std::vector<std::shared_ptr<engine::Sprite>> first;
  // The first round loads and caches, the second must return the same pointers from the cache.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.what) + (round == 0 ? ", first lookup" : ", from the cache"));
      const auto star = c.lookup();
      ASSERT_NE(star, nullptr);
      EXPECT_EQ(star->Rect().width, c.width);
      // The width tells the two stars apart by size, and the texture shows that the sprite is cut
      // from the atlas of its own tag.
      EXPECT_EQ(star->GetTexture(), Loader(repository, c.tag).Atlas()->GetTexture());
      EXPECT_EQ(Loader(repository, c.tag).RefCount(), 1) << "one user, however often it is asked";
      if (round == 0)
        first.push_back(star);
      else
        EXPECT_EQ(star, first[i]);
    }
  }
  // The tag in the id keeps the two stars apart. With the bare name the second lookup would get
  // the first one's sprite.
  EXPECT_THAT(cache_->TempCacheIds(), ElementsAre("SpriteAt_RenterIcons/star", "SpriteAt_PetPreview/star"));

  // Within one lookup's list the earlier atlas still wins.
  EXPECT_EQ(repository.GetDecor("lamp")->Rect().width, 2) << "Decor0 comes before Decor1";
}

TEST_F(SpriteRepositoryTest, MissesAnswerNothingAndCacheNothing) {
  SpriteRepository& repository = Repository();
  struct Case {
    const char* what;
    std::function<std::shared_ptr<engine::Sprite>()> lookup;
    const char* logged; // nullptr: no log line
  };
  // The second case finds no "ghost" in SkinPreview0 and goes on to SkinPreview1, whose file is
  // missing. The third asks for a sprite that exists, but in the pet atlas, which the renter
  // lookup does not search.
  const Case cases[] = {
      {"no decor atlas has it", [&] { return repository.GetDecor("throne"); }, nullptr},
      {"the next skin atlas is missing", [&] { return repository.GetSkinPreview("ghost"); },
       "Sprite atlas not found: Low/Gone.json"},
      {"a name of another lookup's atlas", [&] { return repository.GetRenterIcon("cat"); }, nullptr},
  };
  for (const Case& c : cases) {
    // Opened after the repository was set up and anew for each case, so an empty log means that
    // the lookup itself was quiet.
    LogCapture log;
    EXPECT_EQ(c.lookup(), nullptr) << c.what;
    if (c.logged)
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    else
      EXPECT_THAT(log.Lines(), IsEmpty()) << c.what;
  }
  EXPECT_THAT(cache_->TempCacheIds(), IsEmpty());
  // "hero" is in SkinPreview0, ahead of the atlas that failed to load in the case before.
  EXPECT_NE(repository.GetSkinPreview("hero"), nullptr) << "a missing later atlas does not hide an earlier one";
}

TEST_F(SpriteRepositoryTest, UnusedAtlasesAreReleasedAndSpritesHandedOutStayValid) {
  SpriteRepository& repository = Repository();
  const auto bed = repository.GetDecor("bed");
  ASSERT_NE(bed, nullptr);
  // Weak pointers, so that the test can see an atlas die without keeping it alive.
  std::vector<std::weak_ptr<engine::SpriteAtlas>> atlases;
  for (const auto& tag : decorTags_)
    atlases.push_back(Loader(repository, tag).Atlas());

  repository.ReleaseUnusedAtlases();
  // Decor0 and Decor1 were loaded while searching for the bed but handed nothing out, so their
  // count is 0 and they go. Decor2 has one user and stays.
  EXPECT_THAT(Loaded(repository, decorTags_), ElementsAre(false, false, true));
  EXPECT_TRUE(atlases[0].expired());
  EXPECT_TRUE(atlases[1].expired());

  // Sets the counts to 0 although the test still holds the bed. The count is therefore no proof
  // that a sprite is out of use, and the sprite must keep what it needs by itself.
  repository.ResetRefCount();
  repository.ReleaseUnusedAtlases();
  EXPECT_THAT(Loaded(repository, decorTags_), ElementsAre(false, false, false));
  EXPECT_TRUE(atlases[2].expired());
  ASSERT_NE(bed->GetTexture(), nullptr);
  // The bed is the one sprite of its atlas, so the texture is 3 wide. It outlives the atlas, which
  // has expired by the line above.
  EXPECT_EQ(bed->GetTexture()->Width(), 3);
  // The cache holds the sprite itself, so this lookup does not depend on the unloaded atlas.
  EXPECT_EQ(repository.GetDecor("bed"), bed) << "still cached";
}

TEST_F(SpriteRepositoryTest, UnloadingForgetsTheAtlasAndItsUsersWhateverTheirCount) {
  SpriteRepository& repository = Repository();
  repository.GetDecor("chair");
  // The search for the sofa passes Decor0 without adding a user and ends in Decor1. Decor2 is not
  // reached and stays unloaded.
  repository.GetDecor("sofa");
  SpriteRepository::AtlasSet& set = *repository.ChosenAtlasSet();
  SpriteAtlasLoader& decor0 = Loader(repository, "SpriteAt_Decor0");
  // Adds a second user to the one from the chair, so the atlas cannot be released by the normal
  // way.
  decor0.IncreaseRefCount();
  EXPECT_EQ(decor0.RefCount(), 2);
  EXPECT_FALSE(decor0.Releasable());
  // Unloads despite the two users and sets the count to 0. A count left at 2 would keep the next
  // load of this atlas from being released.
  decor0.UnloadAtlas();
  EXPECT_FALSE(decor0.IsLoaded());
  EXPECT_EQ(decor0.RefCount(), 0);

  // Takes Decor1 as well, which still has its user from the sofa, unlike ReleaseUnusedAtlases.
  set.ReleaseAllAtlases();
  EXPECT_THAT(Loaded(repository, decorTags_), ElementsAre(false, false, false));
  EXPECT_THAT(RefCounts(repository, decorTags_), ElementsAre(0, 0, 0));
  // Atlas() loads on demand, so the same loader stays usable after it was unloaded.
  EXPECT_NE(decor0.Atlas(), nullptr) << "the next use loads it again";
}

TEST_F(SpriteRepositoryTest, LateAtlasRequestsAreAnsweredByTagAndCountAsUsers) {
  SpriteRepository& repository = Repository();
  std::vector<std::shared_ptr<engine::SpriteAtlas>> replies;
  const auto reply = [&](std::shared_ptr<engine::SpriteAtlas> atlas) { replies.push_back(std::move(atlas)); };
  {
    LogCapture log;
    repository.OnAtlasRequest("SpriteAt_PetPreview", reply);
    // The reply comes within the call, so it can be checked without running a frame.
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_NE(replies[0], nullptr);
    EXPECT_EQ(replies[0]->Tag(), "SpriteAt_PetPreview");
    EXPECT_EQ(Loader(repository, "SpriteAt_PetPreview").RefCount(), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Request Atlas SpriteAt_PetPreview");
  }
  // An unknown tag, and any tag when the device's class has no set.
  SpriteRepository& noSet = Repository(4096);
  for (SpriteRepository* r : {&repository, &noSet}) {
    replies.clear();
    LogCapture log;
    r->OnAtlasRequest("SpriteAt_Decor9", reply);
    // The callback is still called, with null, so whoever asked is not left waiting.
    EXPECT_THAT(replies, ElementsAre(nullptr));
    EXPECT_THAT(Texts(log),
                ElementsAre("Request Atlas SpriteAt_Decor9", "There is no AtlasLoader of tag: SpriteAt_Decor9"));
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
  }
}

TEST_F(SpriteRepositoryTest, ASetWithARepeatedTagKeepsItsFirstLoader) {
  // Two loaders with one tag and different paths, so the path shows which of them was kept.
  SpriteRepository::AtlasSet set(DeviceClass::LowEnd, "Low",
                                 {{"SpriteAt_Decor0", "Low/Decor0.json"}, {"SpriteAt_Decor0", "Mid/Decor0.json"}});
  LogCapture log;
  // Builds the lookup by tag. The repeated tag is noticed here, so the capture has to be open
  // before this call.
  set.InitLookup();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  ASSERT_TRUE(set.HasAtlasLoader("SpriteAt_Decor0"));
  EXPECT_EQ(set.GetSpriteLoader("SpriteAt_Decor0")->AtlasResourcePath(), "Low/Decor0.json");
  // An unknown tag answers null, so callers have to check before using the loader.
  EXPECT_EQ(set.GetSpriteLoader("SpriteAt_Decor1"), nullptr);
}

TEST_F(SpriteRepositoryTest, WithoutACacheTheRepositoryKeepsItsOwn) {
  SpriteRepository* repository = engine::CreateGameObject("Context")->AddComponent<SpriteRepository>();
  repository->SetAtlasSets(sets_);
  LogCapture log;
  // With a null cache the repository warns and makes one itself, so lookups work as usual.
  repository->Initialize(DeviceInfo([] { return 512; }), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  ASSERT_NE(repository->AssetCache(), nullptr);
  const auto cat = repository->GetPetPreview("cat");
  ASSERT_NE(cat, nullptr);
  // The same pointer on the second call shows that its own cache is really used, and the id below
  // has the same form as in a cache passed in.
  EXPECT_EQ(repository->GetPetPreview("cat"), cat);
  EXPECT_TRUE(repository->AssetCache()->HasCache("SpriteAt_PetPreview/cat"));
}

} // namespace
} // namespace assetcachetest
