// The spike puzzle: which piece is right (exact angles only), where the
// selection goes, the events of a check, the shuffles, and quarter turns that
// stay exact however many there are.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/props/Spikes.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

// Four pieces as the rooms make them: each completes by turning a quarter
// (a relative tween of its TweenAnimation, rebuilt for every turn) and then
// reports to the puzzle with its index.
struct SpikesRig {
    // The default randRotate holds only 0, so the shuffle at the start leaves the pieces at their
    // startZ; a test that wants a real shuffle passes its own angles. The listeners capture this,
    // so a rig must stay where it was built.
    explicit SpikesRig(std::vector<float> startZ, std::vector<int> randRotate = {0}, uint32_t seed = 7) {
        eng::Random::InitState(seed);
        spikes = GameObject::Create("Spikes")->AddComponent<game::Spikes>();
        for (size_t k = 0; k < startZ.size(); ++k) {
            GameObject* go = GameObject::Create("Piece" + std::to_string(k));
            go->GetTransform()->SetLocalEulerAngles({0, 0, startZ[k]});
            renderers.push_back(go->AddComponent<eng::MeshRenderer>());
            GameObject* lamp = GameObject::Create("Indicator", go->GetTransform());
            lamps.push_back(lamp->AddComponent<eng::MeshRenderer>());
            auto* piece = go->AddComponent<game::ActionObject>();
            piece->type = game::ActionType::completeEvent;
            auto* turn = go->AddComponent<eng::TweenAnimation>();
            turn->autoPlay = false;
            eng::TweenDescriptor d;
            d.kind = eng::TweenKind::LocalRotate;
            d.endValue = {0, 0, 90};
            d.relative = true;
            d.duration = 0.05f;
            turn->animations.push_back(d);
            turn->animations.back().onComplete.AddListener([this, k] { spikes->CheckObj(int(k)); });
            piece->OnComplete.AddListener([turn] {
                turn->Rebuild();
                turn->Play();
            });
            spikes->actionObjects.emplace_back(piece);
        }
        spikes->selectMaterial = select.get();
        spikes->mainMaterial = main.get();
        spikes->compliteMaterial = right.get();
        spikes->UnCompliteMaterial = wrong.get();
        spikes->randRotate = std::move(randRotate);
        spikes->OnAllComplete.AddListener([this] { events += "all "; });
        spikes->OnNotAllComplete.AddListener([this] { events += "notAll "; });
        // Pieces, materials and listeners must be in place before this frame, in which the puzzle
        // does its starting shuffle and sets its flags.
        world.StepFrames(1);
    }

    float Z(int k) const { return spikes->actionObjects[size_t(k)]->GetTransform()->GetEulerAngles().z; }
    void SetZ(int k, float z) {
        spikes->actionObjects[size_t(k)]->GetTransform()->SetLocalEulerAngles({0, 0, z});
    }
    // The one piece showing the selection material, or -1.
    int Selected() const {
        // -2 stands for two or more selected pieces: the first match replaces -1 by its index, a
        // second gives -2, and later ones keep it. A double selection thus fails a comparison with
        // an index or -1.
        int found = -1;
        for (size_t k = 0; k < renderers.size(); ++k)
            if (renderers[k]->GetSharedMaterial() == select.get()) found = found == -1 ? int(k) : -2;
        return found;
    }

    // Declared first so that it is built before anything is created in it and destroyed after the
    // materials, which the rig owns and hands to the puzzle as plain pointers.
    eng::test::TestWorld world;
    std::unique_ptr<eng::Material> select = std::make_unique<eng::Material>("Standard", "Select");
    std::unique_ptr<eng::Material> main = std::make_unique<eng::Material>("Standard", "Main");
    std::unique_ptr<eng::Material> right = std::make_unique<eng::Material>("Standard", "Right");
    std::unique_ptr<eng::Material> wrong = std::make_unique<eng::Material>("Standard", "Wrong");
    game::Spikes* spikes = nullptr;
    std::vector<eng::MeshRenderer*> renderers;
    std::vector<eng::MeshRenderer*> lamps;
    std::string events;
};

TEST(Spikes, AShuffleTurnsEveryPieceButTheLastByADrawnAngle) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Adding 90, 0 or -90 to 180 gives 270, 180 or 90. The last piece starts at 90, so that a
        // turn of 90 or -90 would show as 180 or 0.
        SpikesRig shuffled({180, 180, 180, 90}, {90, 0, -90}, seed);
        EXPECT_EQ(shuffled.Z(3), 90.0f) << "the last piece keeps its rotation";
        for (int k = 0; k < 3; ++k) {
            const float z = shuffled.Z(k);
            EXPECT_TRUE(z == 270.0f || z == 180.0f || z == 90.0f) << z;
            EXPECT_EQ(shuffled.spikes->isComplites[size_t(k)], z == 180.0f);
            EXPECT_EQ(shuffled.lamps[size_t(k)]->GetSharedMaterial(),
                      z == 180.0f ? shuffled.right.get() : shuffled.wrong.get());
        }
    }
}

TEST(Spikes, ACheckComparesExactlyAndMovesTheSelection) {
    struct Case {
        const char* name;
        std::vector<float> z; // after the start
        int check;
        bool right;
        int selected;
        const char* events;
    };
    // The last piece at 90 is one quarter turn from 180; at 0 it would need two. The fourth case
    // has it at 90 as well, but piece 1 is wrong too, so the selection stays.
    const Case cases[] = {
        {"179.9 is not right", {179.9f, 180, 180, 90}, 0, false, 0, "notAll "},
        {"three right and the last at 90: the last is selected", {180, 180, 180, 90}, 2, true, 3, "notAll "},
        {"three right and the last at 0: the selection stays", {180, 180, 180, 0}, 2, true, 0, "notAll "},
        {"two wrong: the selection stays", {180, 90, 180, 90}, 2, true, 0, "notAll "},
        {"all right: no piece shows the selection", {180, 180, 180, 180}, 3, true, -1, "all "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpikesRig r({180, 180, 180, 90});
        for (int k = 0; k < 4; ++k)
            r.SetZ(k, c.z[size_t(k)]);
        // CheckObj gets a single index, so the flags of the other pieces are set by hand. The
        // checked one keeps its flag from the start: in the first case that is true for piece 0 at
        // 180, and the check at 179.9 has to clear it.
        for (int k = 0; k < 4; ++k)
            if (k != c.check) r.spikes->isComplites[size_t(k)] = c.z[size_t(k)] == 180.0f;
        // The start may already have moved the selection, as three pieces are right and the last
        // is at 90. Going to the last piece and one further wraps round to piece 0, a known place
        // to begin.
        r.spikes->SelectLastObj();
        r.spikes->NextObj();
        r.events.clear();
        r.spikes->CheckObj(c.check);
        EXPECT_EQ(r.spikes->isComplites[size_t(c.check)], c.right);
        EXPECT_EQ(r.Selected(), c.selected);
        EXPECT_EQ(r.events, c.events);
    }
}

TEST(Spikes, ControlsSelectAndTurnThePieceUntilAllAreRight) {
    SpikesRig r({90, 180, 270, 90});
    EXPECT_EQ(r.Selected(), 0);
    r.spikes->NextObj();
    r.spikes->NextObj();
    r.spikes->NextObj();
    r.spikes->NextObj();
    EXPECT_EQ(r.Selected(), 0) << "after the last piece comes the first";

    r.events.clear();
    r.spikes->RotateObj();
    r.world.StepSeconds(0.1f);
    EXPECT_EQ(r.Z(0), 180.0f);
    EXPECT_EQ(r.events, "notAll ");
    r.spikes->NextObj();
    r.spikes->NextObj();
    // Piece 2 needs three turns: 270 to 360, which reads as 0, then 90, then 180. Only the third
    // makes three pieces right and passes the selection to the last.
    r.spikes->RotateObj();
    r.world.StepSeconds(0.1f);
    r.spikes->RotateObj();
    r.world.StepSeconds(0.1f);
    EXPECT_EQ(r.Z(2), 90.0f);
    r.spikes->RotateObj();
    r.world.StepSeconds(0.1f);
    EXPECT_EQ(r.Selected(), 3) << "only the last, at 90, is left";
    r.events.clear();
    r.spikes->RotateObj();
    r.world.StepSeconds(0.1f);
    EXPECT_EQ(r.events, "all ");
    EXPECT_EQ(r.Selected(), -1);
}

TEST(Spikes, QuarterTurnsStayExactHoweverManyThereAre) {
    // The last piece must not be at 90 here: the selection would then leave piece 0 once it came
    // back to 180, and later turns would go elsewhere. 400 quarter turns are 100 full ones, so
    // piece 0 ends where it began.
    SpikesRig r({180, 180, 180, 0});
    for (int turn = 0; turn < 400; ++turn) {
        r.spikes->RotateObj();
        r.world.StepFrames(4);
    }
    EXPECT_EQ(r.Z(0), 180.0f) << "400 completion turns";
    EXPECT_TRUE(r.spikes->isComplites[0]);

    r.events.clear();
    r.spikes->randRotate = {90, 0, -90};
    for (int shuffle = 0; shuffle < 100; ++shuffle) {
        // The angles accepted below are the drawn ones themselves, 90, 0 and -90 read as 270, not
        // sums with an earlier angle. None is 180, so no piece can come out right.
        r.spikes->RotateRandomTween();
        r.world.StepSeconds(1.05f);
    }
    for (int k = 0; k < 4; ++k) {
        const float z = r.Z(k);
        EXPECT_TRUE(z == 90.0f || z == 0.0f || z == 270.0f) << "piece " << k << " at " << z;
        EXPECT_FALSE(r.spikes->isComplites[size_t(k)]);
    }
    // The loop steps only 1.05 s per shuffle, so the next one starts while a report is still
    // pending. These 0.2 s bring in the last; none may be lost, which makes 100 times 7
    // characters.
    r.world.StepSeconds(0.2f);
    EXPECT_EQ(r.events.size(), std::string("notAll ").size() * 100) << "each shuffle says so 1.1 s later";
}

TEST(Spikes, APuzzleWithoutPiecesStaysIdleWithOneReport) {
    eng::test::TestWorld world;
    auto* spikes = GameObject::Create("Spikes")->AddComponent<game::Spikes>();
    world.StepFrames(1);
    // With an empty list there is no piece to select and index 0 is out of range, so these calls
    // must do nothing.
    spikes->NextObj();
    spikes->RotateObj();
    spikes->CheckObj(0);
    int reports = 0;
    for (const auto& e : world.log.Entries())
        reports += e.text.find("Spikes/Spikes.actionObjects: list the turning pieces") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

} // namespace
