// Reading skeleton files: the format, its refusals, and the shipped skeletons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/EngineState.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using namespace engine::skeleton;

// The smallest skeleton that still uses bones, slots, two skins, events and animations. Its
// "scale" of 0.5 halves every length on reading, so the file's x of 10 becomes 5. Halves are exact
// in binary floating point, which lets the tests compare whole points and colours with ==. It
// names no atlas, so its regions have no sprites.
const char* kSmall = R"({
  "format": "kelvra-skeleton", "version": 1, "name": "Small", "scale": 0.5,
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 4, "rotation": 30,
            "scaleX": 2, "scaleY": 3, "length": 8}],
  "slots": [{"name": "hand", "bone": "arm", "attachment": "fist", "color": [1, 0, 0, 0.5]},
            {"name": "hit", "bone": "arm"}],
  "skins": [{"name": "default", "attachments": [
              {"slot": "hand", "name": "fist", "type": "region", "x": 2, "width": 4, "height": 6},
              {"slot": "hit", "name": "box", "type": "boundingbox", "vertices": [[0, 0], [2, 0], [0, 2]]}]},
            {"name": "Gold", "attachments": [
              {"slot": "hand", "name": "fist", "region": "gold", "width": 8, "height": 8},
              {"slot": "hand", "name": "cloth", "type": "mesh", "vertices": [[0, 0], [4, 0], [0, 4]],
               "uvs": [[0, 1], [1, 1], [0, 0]], "triangles": [0, 1, 2]},
              {"slot": "hit", "name": "weighted", "type": "boundingbox",
               "vertices": [[["root", 0, 0, 0.5], ["arm", 2, 0, 0.5]], [["arm", 2, 2, 1]], [["root", 4, 0, 1]]]}]}],
  "events": [{"name": "step", "int": 3, "float": 1.5, "string": "a"}],
  "animations": [
    {"name": "wave", "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}],
     "events": [{"time": 0.25, "name": "step", "string": "b"}]},
    {"name": "still", "duration": 2}]
})";

// Runs through the parsed data in the order of the file. Pointers and list sizes are checked with
// ASSERT, which leaves the test at once, because the lines after them dereference or index the
// result.
TEST(SkeletonJsonTest, ReadsEveryPartOfTheFormatInWorldUnits) {
  // The capture has to exist before the read, or errors logged while parsing would not be counted.
  LogCapture log;
  auto data = ReadSkeletonJson(kSmall, "Skeletons/Small.json");
  ASSERT_TRUE(data);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(data->Name(), "Small");
  EXPECT_FLOAT_EQ(data->Scale(), 0.5f);

  // Bones keep their order in the file, and names are resolved to indices into that list: "root"
  // is 0 and "arm" is 1, so arm's parent is stored as 0.
  ASSERT_EQ(data->Bones().size(), 2u);
  const BoneData& arm = data->Bones()[1];
  EXPECT_EQ(arm.parent, 0);
  // Positions and lengths are multiplied by the scale of 0.5: x 10 gives 5, y 4 gives 2 and length
  // 8 gives 4. The bone's own scaleX and scaleY are ratios and stay 2 and 3.
  EXPECT_FLOAT_EQ(arm.x, 5);
  EXPECT_FLOAT_EQ(arm.y, 2);
  EXPECT_FLOAT_EQ(arm.rotation, 30); // angles are not scaled
  EXPECT_FLOAT_EQ(arm.scaleX, 2);
  EXPECT_FLOAT_EQ(arm.scaleY, 3);
  EXPECT_FLOAT_EQ(arm.length, 4);

  ASSERT_EQ(data->Slots().size(), 2u);
  EXPECT_EQ(data->Slots()[0].attachmentName, "fist");
  EXPECT_EQ(data->Slots()[0].color, (engine::Color{1, 0, 0, 0.5f}));
  // A slot that names no attachment reads as an empty name rather than as an error.
  EXPECT_EQ(data->Slots()[1].attachmentName, "");

  ASSERT_TRUE(data->DefaultSkin());
  // Attachments are looked up by slot index and name; 0 is "hand". The cast gives null for another
  // attachment type too, so the check after it covers both presence and type.
  const auto* fist = dynamic_cast<const RegionAttachment*>(data->DefaultSkin()->GetAttachment(0, "fist"));
  ASSERT_TRUE(fist);
  EXPECT_EQ(fist->Values().regionName, "fist"); // the attachment's name when absent
  EXPECT_FLOAT_EQ(fist->Values().x, 1);
  EXPECT_FLOAT_EQ(fist->Values().width, 2);
  EXPECT_FALSE(fist->GetSprite()); // no atlas

  const Skin* gold = data->FindSkin("Gold");
  ASSERT_TRUE(gold);
  // Entries are counted per slot and name pair: "fist" and "cloth" both sit on "hand", and
  // "weighted" sits on "hit". "fist" leaves out its type here, which is accepted.
  ASSERT_EQ(gold->Entries().size(), 3u);
  const auto* mesh = dynamic_cast<const MeshAttachment*>(gold->GetAttachment(0, "cloth"));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2}));
  // Mesh points are scaled like bone positions, from (4, 0) to (2, 0), while the triangle indices
  // stay as written.
  EXPECT_EQ(mesh->Vertices()[1], (engine::Vec2{2, 0}));
  const auto* weighted = dynamic_cast<const BoundingBoxAttachment*>(gold->GetAttachment(1, "weighted"));
  ASSERT_TRUE(weighted);
  ASSERT_TRUE(weighted->IsWeighted());
  // Counts vertices, not bone influences. The file lists four influences, two on the first vertex
  // and one on each of the others, but the shape has three points.
  EXPECT_EQ(weighted->VertexCount(), 3u);
  // The second influence of the first vertex is ["arm", 2, 0, 0.5]. The bone name becomes index 1,
  // and its position, given in arm's own space, is scaled to (1, 0).
  EXPECT_EQ(weighted->Weights()[0][1].bone, 1);
  EXPECT_EQ(weighted->Weights()[0][1].position, (engine::Vec2{1, 0}));

  ASSERT_EQ(data->Animations().size(), 2u);
  const Animation* wave = data->FindAnimation("wave");
  ASSERT_TRUE(wave);
  // "wave" states no duration, so it comes from the keys: rotation ends at 0.5, later than the
  // event at 0.25. "still" has no keys and takes its length of 2 from the file.
  EXPECT_FLOAT_EQ(wave->Duration(), 0.5f); // its last key
  ASSERT_EQ(wave->Events().size(), 1u);
  // A keyed event starts from the values declared under "events" and replaces just what it states.
  // This key gives a string but no int, so 3 is inherited while "a" gives way to "b".
  EXPECT_EQ(wave->Events()[0].intValue, 3); // the event's default
  EXPECT_EQ(wave->Events()[0].stringValue, "b");
  EXPECT_FLOAT_EQ(data->FindAnimation("still")->Duration(), 2);
  EXPECT_EQ(data->FindAnimation("Wave"), nullptr); // exact names
}

// Also pins what an almost empty file gets: format and version may be left out, the scale falls
// back to 0.01, and without skins there is no default skin. The name comes from the path with its
// folders and extension removed.
TEST(SkeletonJsonTest, TheFileNameNamesAnUnnamedSkeleton) {
  auto data = ReadSkeletonJson(R"({"bones": [{"name": "root"}]})", "Skeletons/Props/Crate.json");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Name(), "Crate");
  EXPECT_FLOAT_EQ(data->Scale(), 0.01f);
  EXPECT_EQ(data->DefaultSkin(), nullptr);
}

// One refused file. The name serves as the trace label that tells which case failed.
struct BadCase {
  const char* name;
  const char* json;
  const char* message; // a part of the logged error
};

// Each case is a small file with one broken rule, and reading it must give null and a single
// error. A new rule in the reader needs a case here with the text it logs.
TEST(SkeletonJsonTest, MalformedFilesAreRefusedWithTheFirstProblemNamed) {
  // The expected texts pin how a problem is located, by list index and quoted name from the
  // outside in. Keys at times 1 and 0.5, for example, are reported under animation 0 ("a") and
  // then bone timeline 0. Bounds are tested just past the limit: with three vertices the valid
  // triangle indices are 0 to 2, so the case uses 3.
  const std::vector<BadCase> cases = {
      {"not json", "{", "not valid JSON"},
      {"not an object", "[1, 2]", "the top level is not an object"},
      {"other format", R"({"format": "spine", "bones": [{"name": "root"}]})", "format \"spine\""},
      {"other version", R"({"version": 2, "bones": [{"name": "root"}]})", "version 2"},
      {"no bones", R"({"slots": []})", "no \"bones\""},
      {"empty bones", R"({"bones": []})", "\"bones\" is empty"},
      {"scale", R"({"scale": 0, "bones": [{"name": "root"}]})", "\"scale\" is not positive"},
      {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}]})",
       "bone 1 (\"a\"): parent \"b\" is not a bone listed before it"},
      {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bone 0 (\"a\")"},
      {"duplicate bone", R"({"bones": [{"name": "root"}, {"name": "root"}]})", "a second bone of that name"},
      {"number as text", R"({"bones": [{"name": "root", "x": "1"}]})", "\"x\" is not a number"},
      {"slot bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nope"}]})",
       "slot 0 (\"s\"): unknown bone \"nope\""},
      {"skin slot", R"({"bones": [{"name": "root"}], "skins": [{"name": "default", "attachments": [
        {"slot": "s", "name": "a"}]}]})",
       "skin 0 (\"default\"): attachment 0 (\"a\"): unknown slot \"s\""},
      {"attachment type", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "a", "type": "clip"}]}]})",
       "unknown attachment type \"clip\""},
      {"triangle index", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "m", "type": "mesh",
        "vertices": [[0, 0], [1, 0], [0, 1]], "uvs": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 3]}]}]})",
       "names no vertex"},
      {"uv count", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "m", "type": "mesh",
        "vertices": [[0, 0], [1, 0], [0, 1]], "uvs": [[0, 0]], "triangles": [0, 1, 2]}]}]})",
       "one point per vertex"},
      {"small box", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "b", "type": "boundingbox",
        "vertices": [[0, 0], [1, 0]]}]}]})",
       "three vertices or more"},
      {"keys out of order", R"({"bones": [{"name": "root"}], "animations": [{"name": "a", "bones": [
        {"bone": "root", "rotate": [{"time": 1}, {"time": 0.5}]}]}]})",
       "animation 0 (\"a\"): bone timeline 0: keys are not in time order"},
      {"negative time", R"({"bones": [{"name": "root"}], "animations": [{"name": "a", "bones": [
        {"bone": "root", "translate": [{"time": -1}]}]}]})",
       "a key's time is negative"},
      {"bad curve", R"({"bones": [{"name": "root"}], "animations": [{"name": "a", "bones": [
        {"bone": "root", "rotate": [{"time": 0, "curve": [2, 0, 0.5, 1]}]}]}]})",
       "x controls must lie within 0..1"},
      {"unknown event", R"({"bones": [{"name": "root"}], "animations": [{"name": "a",
        "events": [{"time": 0, "name": "boom"}]}]})",
       "unknown event \"boom\""},
      {"attachment key", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "animations": [{"name": "a", "slots": [{"slot": "s", "attachment": [{"time": 0, "name": "ghost"}]}]}]})",
       "no skin has an attachment \"ghost\""},
      {"duplicate animation", R"({"bones": [{"name": "root"}], "animations": [{"name": "a"}, {"name": "a"}]})",
       "a second animation of that name"},
      {"keyed twice", R"({"bones": [{"name": "root"}], "animations": [{"name": "a", "bones": [
        {"bone": "root", "rotate": [{"time": 0}]}, {"bone": "root", "rotate": [{"time": 0}]}]}]})",
       "a property is keyed twice"},
      {"empty keys", R"({"bones": [{"name": "root"}], "animations": [{"name": "a", "bones": [
        {"bone": "root", "scale": []}]}]})",
       "\"scale\" is not a list of keys"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the counts apart; one shared by the whole loop would
    // already hold two errors at the second case.
    LogCapture log;
    EXPECT_EQ(ReadSkeletonJson(c.json, "Skeletons/Bad.json"), nullptr);
    // Exactly one error shows that reading stops at the first problem. This is an ASSERT because
    // the failure message further down reads the first captured line, which must exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad skeleton Skeletons/Bad.json: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Lines()[0].text;
  }
}

// GoogleTest builds a new fixture for each TEST_F, so state_ is made before the test body runs and
// destroyed after the body's own variables, including the assets it loaded.
class SkeletonAssetTest : public ::testing::Test {
protected:
  testsupport::EngineState state_;
};

// Assets are shared by path for as long as somebody holds them. The path with and without ".json"
// must lead to the same object, compared here by pointer.
TEST_F(SkeletonAssetTest, OnePathGivesOneSharedAssetWhileItLives) {
  ASSERT_TRUE(Resources::Mount("Skeletons/Small.json", kSmall));
  auto first = SkeletonDataAsset::Load("Skeletons/Small");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Path(), "Skeletons/Small.json");
  auto second = SkeletonDataAsset::Load("Skeletons/Small.json");
  EXPECT_EQ(first, second);
  ASSERT_EQ(first->Materials().size(), 1u);
  EXPECT_EQ(first->Materials()[0], second->Materials()[0]);

  // Holding the old data does two jobs. It shows that the data alone does not keep the asset
  // shared, and it keeps the old address occupied, so the pointer comparison at the end cannot
  // match by chance.
  const auto data = first->GetSkeletonData();
  // Both references have to go, since one remaining holder would make the next Load return the
  // same asset.
  first.reset();
  second.reset();
  auto third = SkeletonDataAsset::Load("Skeletons/Small");
  ASSERT_TRUE(third);
  EXPECT_NE(third->GetSkeletonData(), data); // read again once nobody held it
}

TEST_F(SkeletonAssetTest, ClearReadsTheFileAgainOnTheNextUse) {
  ASSERT_TRUE(Resources::Mount("Skeletons/Small.json", kSmall));
  auto asset = SkeletonDataAsset::Load("Skeletons/Small");
  ASSERT_TRUE(asset);
  const auto before = asset->GetSkeletonData();
  asset->Clear();
  EXPECT_FALSE(asset->IsLoaded());
  // Mounting the same path again replaces the text. It happens after Clear and before the next
  // GetSkeletonData, so seeing "Changed" proves that the file is read on demand and not during
  // Clear.
  ASSERT_TRUE(Resources::Mount("Skeletons/Small.json", R"({"name": "Changed", "bones": [{"name": "root"}]})"));
  const auto after = asset->GetSkeletonData();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Name(), "Changed");
  EXPECT_EQ(before->Name(), "Small"); // skeletons made before keep their data
}

// An empty message means that only the number of errors is checked. The last two paths lead out of
// the resource tree, one by climbing up and one by being absolute, and are refused with one error
// like the others.
TEST_F(SkeletonAssetTest, MissingRefusedAndBrokenFilesGiveNoAssetAndOneError) {
  ASSERT_TRUE(Resources::Mount("Skeletons/Broken.json", "{\"bones\": 3}"));
  // The two texts differ in form: a missing file is reported with the path as the caller gave it,
  // a malformed one with the ".json" added.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Skeletons/Nothing", "Skeleton data not found: Skeletons/Nothing"},
      {"Skeletons/Broken", "Bad skeleton Skeletons/Broken.json: \"bones\" is not a list"},
      {"../outside", ""},
      {"/etc/passwd", ""},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(SkeletonDataAsset::Load(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    if (!message.empty()) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, message));
    }
  }
}

// A missing atlas is not fatal: the asset loads, an error names the atlas and a warning tells of
// the effect on the skeleton.
TEST_F(SkeletonAssetTest, AnAtlasThatDoesNotLoadLeavesTheSkeletonWithoutPictures) {
  ASSERT_TRUE(Resources::Mount("Skeletons/Lost.json", R"({"atlas": "Lost/none.atlas.json",
    "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
    "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "a", "width": 10, "height": 10}]}]})"));
  LogCapture log;
  auto asset = SkeletonDataAsset::Load("Skeletons/Lost");
  ASSERT_TRUE(asset);
  // The atlas path is taken relative to the skeleton's folder, so "Lost/none.atlas.json" in
  // Skeletons/Lost.json is looked for under Skeletons/.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite atlas not found: Skeletons/Lost/none.atlas.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "without pictures"));
  // The attachment itself is still built and can be found by name; it just has no sprite.
  const auto* region =
      dynamic_cast<const RegionAttachment*>(asset->GetSkeletonData()->DefaultSkin()->GetAttachment(0, "a"));
  ASSERT_TRUE(region);
  EXPECT_FALSE(region->GetSprite());
}

TEST_F(SkeletonAssetTest, TheShippedHeroHasItsSixSkinsAndItsAnimations) {
  LogCapture log;
  auto asset = SkeletonDataAsset::Load("Skeletons/Hero");
  ASSERT_TRUE(asset);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // A warning is how a lost atlas shows itself, so none may appear here.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  const auto data = asset->GetSkeletonData();
  ASSERT_TRUE(data->Atlas());
  // These names must be present; further skins in the file would not fail the test.
  for (const char* skin : {"Classic", "Ninja", "Pirate", "Robot", "Astronaut", "Chef"}) {
    SCOPED_TRACE(skin);
    EXPECT_TRUE(data->FindSkin(skin));
  }
  for (const char* animation : {"idle", "walk", "win", "fail"}) {
    SCOPED_TRACE(animation);
    const Animation* found = data->FindAnimation(animation);
    ASSERT_TRUE(found);
    EXPECT_GT(found->Duration(), 0);
  }
  // Every attachment of every skin has its picture.
  for (const auto& skin : data->Skins()) {
    for (const auto& entry : skin->Entries()) {
      SCOPED_TRACE(skin->Name() + "/" + entry.name);
      // Attachments that are not regions give null here and are passed over, as this check
      // concerns region sprites alone.
      if (const auto* region = dynamic_cast<const RegionAttachment*>(entry.attachment.get())) {
        EXPECT_TRUE(region->GetSprite());
      }
    }
  }
  // A skeleton wearing each skin shows that skin's own head.
  Skeleton skeleton(data);
  // SetSkin must change what the slot shows at once, with no animation applied. The region names
  // carry the skin as a prefix, such as "Ninja/head", which tells one head from another.
  for (const char* skin : {"Ninja", "Chef"}) {
    ASSERT_TRUE(skeleton.SetSkin(skin));
    const auto* head = dynamic_cast<const RegionAttachment*>(skeleton.FindSlot("head")->GetAttachment());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Values().regionName, std::string(skin) + "/head");
  }
  EXPECT_TRUE(data->FindSlot("body"));
}

TEST_F(SkeletonAssetTest, TheShippedGiftBoxHasTheAnimationsOfTheRewardScreens) {
  LogCapture log;
  auto asset = SkeletonDataAsset::Load("Skeletons/GiftBox");
  ASSERT_TRUE(asset);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
  // Lookup is by exact name, so these spellings must match the skeleton file letter for letter.
  for (const char* name : {"Idle", "XuatHien_Hop_Mo", "Idle_Hop_Mo_FX", "Dong_Hop", "LuckyGift", "Mix", "Mix_Idle"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(asset->GetSkeletonData()->FindAnimation(name));
  }
}

} // namespace
