/*
 * Runs the components' own data checks over parsed files and compares the issues, in order, with
 * the expected texts. One rig text serves both the check of a single file and the check of a whole
 * assets folder. The journal records which component callbacks ran, so it is cleared before the
 * check and read after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/data/AssetChecker.h"
#include "engine/data/DataCheck.h"
#include "engine/data/SceneFile.h"
#include "support/TestWorld.h"

using datatest::Journal;
using datatest::TempAssets;
using Strings = std::vector<std::string>;

namespace {

// A rig with two gauges: one fine, one with both fields wrong, on a child two levels down.
const char* kRig = R"({"objects": [
  {"id": 1, "name": "Rig", "components": [{"id": 2, "type": "Gauge", "fields": {"door": {"ref": 4}}}]},
  {"id": 3, "name": "Frame", "parent": 1, "components": [{"id": 4, "type": "Door", "fields": {"value": 9}}]},
  {"id": 5, "name": "Arm", "parent": 3, "components": [{"id": 6, "type": "Gauge", "fields": {"scale": -1}}]}
]})";

// Flattens the errors to their texts, so one comparison covers number, order and wording.
Strings Texts(const std::vector<eng::LoadError>& errors) {
    Strings out;
    for (const auto& e : errors)
        out.push_back(e.Text());
    return out;
}

TEST(DataCheck, FileIsCheckedBuiltButNeverRunAndLeavesNothingBehind) {
    eng::test::TestWorld world;
    auto file = eng::SceneFile::Parse(kRig, "prefabs/Rig.json");
    ASSERT_TRUE(file->Ok());
    // Taken before the check, so an object it built and left behind would show in the second
    // count.
    const size_t before = world.ObjectCount();
    Journal().clear();

    auto issues = eng::CheckComponentData(world, *file);

    // Only the gauge on Arm is reported, once for its unset door and once for its scale of -1. The
    // gauge on Rig refers to door 4 and passes.
    EXPECT_EQ(Texts(issues),
              (Strings{"prefabs/Rig.json: Rig/Frame/Arm/Gauge.door: set it to the door it watches",
                       "prefabs/Rig.json: Rig/Frame/Arm/Gauge.scale: set it above 0"}));
    // References were resolved for the check; no lifecycle callback ran, not even on the way out.
    EXPECT_EQ(Journal(), (Strings{"Check Gauge Rig door.value=9", "Check Gauge Arm"}));
    EXPECT_EQ(world.ObjectCount(), before);
    world.StepFrames(2);
    // Two more frames add no entry, so the check left no callback waiting for a later step.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST(DataCheck, FileWithLoadErrorsGivesNoDataIssues) {
    eng::test::TestWorld world;
    auto file =
        eng::SceneFile::Parse(R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})", "x.json");
    // The unknown component type makes the file fail to load, and a file in that state is not
    // checked for data issues.
    ASSERT_FALSE(file->Ok());
    EXPECT_TRUE(eng::CheckComponentData(world, *file).empty());
}

TEST(DataCheck, AssetCheckerReportsTheIssuesOfScenesAndPrefabs) {
    TempAssets files;
    files.Write("scenes/Level.json", kRig);
    files.Write("prefabs/Rig.json", kRig);
    files.Write("prefabs/Good.json", R"({"objects": [{"id": 1, "name": "Good", "components": [
        {"id": 2, "type": "Gauge", "fields": {"door": {"ref": 3}}}, {"id": 3, "type": "Door"}]}]})");
    eng::test::TestWorld world;

    auto report = eng::AssetChecker::Run(world, files.Root());

    // The prefab's issues come before the scene's, although the scene was written first. Good.json
    // adds nothing.
    EXPECT_EQ(Texts(report.errors),
              (Strings{"prefabs/Rig.json: Rig/Frame/Arm/Gauge.door: set it to the door it watches",
                       "prefabs/Rig.json: Rig/Frame/Arm/Gauge.scale: set it above 0",
                       "scenes/Level.json: Rig/Frame/Arm/Gauge.door: set it to the door it watches",
                       "scenes/Level.json: Rig/Frame/Arm/Gauge.scale: set it above 0"}));
    // Good.json still counts as a prefab, and the errors are two for each of the two rig files.
    EXPECT_EQ(report.Summary(), "Checked 1 scene, 2 prefabs and 0 configuration assets: 4 errors");
}

} // namespace
