// The heat-and-frost phase machine: every outcome of one impulse, the
// drivers' sequences, and the ice box's range volume in the physics world.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/mechanics/fireice/FireGun.h"
#include "game/mechanics/fireice/GasWaterState.h"
#include "game/mechanics/fireice/IceBox.h"
#include "game/mechanics/fireice/IceBoxRange.h"
#include "game/mechanics/fireice/LiquidWaterState.h"
#include "game/mechanics/fireice/SolidWaterState.h"
#include "game/mechanics/fireice/StateBase.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

// A prop that logs each reaction it is given, between the phase machine's own log lines.
class RecordingProp : public game::StateBase {
public:
    // Reactions are logged at Info level because Lines keeps only that level; this puts each one
    // in sequence with the messages around it.
    void OnlyFrost() override { eng::Log::Info("OnlyFrost"); }
    void OnlyFire() override { eng::Log::Info("OnlyFire"); }
    void FireAndFrost() override { eng::Log::Info("FireAndFrost"); }
    void Stopped() override { eng::Log::Info("Stopped"); }
};

enum class Phase { Solid, Liquid, Gas };

// Builds a new object on each call, so no two cases share a phase. Gas leaves the switch by break
// and reaches the final return, so every path returns a phase.
std::shared_ptr<game::IWaterState> Make(Phase p) {
    switch (p) {
    case Phase::Solid:
        return std::make_shared<game::SolidWaterState>();
    case Phase::Liquid:
        return std::make_shared<game::LiquidWaterState>();
    case Phase::Gas:
        break;
    }
    return std::make_shared<game::GasWaterState>();
}

// Tells the phase by its dynamic type. Whatever is neither solid nor liquid counts as Gas, even a
// null pointer, since dynamic_cast of null gives null. Where a prop may have no phase, compare
// State() with nullptr instead.
Phase Of(const game::IWaterState* s) {
    if (dynamic_cast<const game::SolidWaterState*>(s)) return Phase::Solid;
    if (dynamic_cast<const game::LiquidWaterState*>(s)) return Phase::Liquid;
    return Phase::Gas;
}

// These must equal the logged text exactly, because sequences are compared as whole strings. In
// order they say: ice turns to liquid, ice goes on freezing, liquid turns to steam, liquid turns
// to ice, steam gets hotter, steam turns to liquid.
const char* const L1 = "Превращаем лед в жидкость";
const char* const L2 = "Продолжаем заморозку льда";
const char* const L3 = "Превращаем жидкость в пар";
const char* const L4 = "Превращаем жидкость в лед";
const char* const L5 = "Повышаем температуру водяного пара";
const char* const L6 = "Превращаем водяной пар в жидкость";

// The info lines logged so far, in order.
std::vector<std::string> Lines(const eng::test::TestWorld& world) {
    std::vector<std::string> out;
    // Entries of other levels are dropped, so an error would not show up in a compared sequence.
    for (const auto& e : world.log.Entries())
        if (e.level == eng::LogLevel::Info) out.push_back(e.text);
    return out;
}

// The rows cover three phases, three impulses and four flag pairs, 36 combinations, with each
// combination matched by one row. Keep it so when adding or splitting rows.
TEST(PhaseMachine, EveryOutcomeOfOneImpulse) {
    enum class Impulse { Heat, Frost, Stop };
    enum Flag { No, Yes, Any };
    struct Case {
        Phase start;
        Impulse impulse;
        Flag fire, frost;
        Phase end;
        std::vector<std::string> lines; // logs, then the one reaction
    };
    // One impulse can run through several phases before the reaction comes. Steam given Frost with
    // only fire set condenses (L6), boils again (L3), heats on (L5) and then reacts with OnlyFire.
    const Case cases[] = {
        {Phase::Solid, Impulse::Heat, Any, No, Phase::Gas, {L1, L3, L5, "OnlyFire"}},
        {Phase::Solid, Impulse::Heat, No, Yes, Phase::Solid, {L1, L4, L2, "OnlyFrost"}},
        {Phase::Solid, Impulse::Heat, Yes, Yes, Phase::Liquid, {L1, "FireAndFrost"}},
        {Phase::Solid, Impulse::Frost, Any, Any, Phase::Solid, {L2, "OnlyFrost"}},
        {Phase::Solid, Impulse::Stop, Any, Any, Phase::Solid, {"Stopped"}},
        {Phase::Liquid, Impulse::Heat, Any, No, Phase::Gas, {L3, L5, "OnlyFire"}},
        {Phase::Liquid, Impulse::Heat, Any, Yes, Phase::Liquid, {"FireAndFrost"}},
        {Phase::Liquid, Impulse::Frost, No, Any, Phase::Solid, {L4, L2, "OnlyFrost"}},
        {Phase::Liquid, Impulse::Frost, Yes, Any, Phase::Liquid, {"FireAndFrost"}},
        {Phase::Liquid, Impulse::Stop, No, Any, Phase::Liquid, {"Stopped"}},
        {Phase::Liquid, Impulse::Stop, Yes, No, Phase::Gas, {L3, L5, "OnlyFire"}},
        {Phase::Liquid, Impulse::Stop, Yes, Yes, Phase::Liquid, {"FireAndFrost"}},
        {Phase::Gas, Impulse::Heat, Any, Any, Phase::Gas, {L5, "OnlyFire"}},
        {Phase::Gas, Impulse::Frost, No, Any, Phase::Solid, {L6, L4, L2, "OnlyFrost"}},
        {Phase::Gas, Impulse::Frost, Yes, No, Phase::Gas, {L6, L3, L5, "OnlyFire"}},
        {Phase::Gas, Impulse::Frost, Yes, Yes, Phase::Liquid, {L6, "FireAndFrost"}},
        {Phase::Gas, Impulse::Stop, No, Any, Phase::Gas, {"Stopped"}},
        {Phase::Gas, Impulse::Stop, Yes, Any, Phase::Gas, {L5, "OnlyFire"}},
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        for (bool fire : {false, true}) {
            // Any skips neither value, so a row with fire Any and frost No runs twice, with fire
            // off and on.
            if ((c.fire == No && fire) || (c.fire == Yes && !fire)) continue;
            for (bool frost : {false, true}) {
                if ((c.frost == No && frost) || (c.frost == Yes && !frost)) continue;
                SCOPED_TRACE("row " + std::to_string(row) + (fire ? " fire" : "") + (frost ? " frost" : ""));
                // A new world for each combination starts the log empty, so the lines compared
                // below come from this impulse alone.
                eng::test::TestWorld world;
                auto* prop = GameObject::Create("Prop")->AddComponent<RecordingProp>();
                prop->SetState(Make(c.start));
                const game::IWaterState* before = prop->State();
                // The flags must be set before the impulse is sent, because the outcome depends on
                // them: liquid given Heat boils without frost but stays liquid with it.
                prop->isFire = fire;
                prop->isFrost = frost;
                if (c.impulse == Impulse::Heat) prop->Heat();
                if (c.impulse == Impulse::Frost) prop->Frost();
                if (c.impulse == Impulse::Stop) prop->Stop();
                EXPECT_EQ(Lines(world), c.lines);
                EXPECT_EQ(Of(prop->State()), c.end);
                // Each phase change brings a new phase object, also when the prop ends where it began.
                const bool changed = c.lines.size() > 1 && c.lines.front() != L2 && c.lines.front() != L5;
                // A single line is a reaction with no change, and L2 and L5 come from a phase that
                // stays. The row starting with L6, L3 ends as gas again but must hold a different
                // object.
                EXPECT_EQ(prop->State() != before, changed);
            }
        }
    }
}

// No phase is set here, and the impulses must not create one: the log stays empty and State()
// stays null after all three.
TEST(PhaseMachine, AnImpulseBeforeTheFirstPhaseIsIgnored) {
    eng::test::TestWorld world;
    auto* prop = GameObject::Create("Prop")->AddComponent<RecordingProp>();
    prop->Heat();
    prop->Frost();
    prop->Stop();
    EXPECT_TRUE(Lines(world).empty());
    EXPECT_EQ(prop->State(), nullptr);
}

struct Drivers {
    // Declared first, since members are initialised in order and the Create calls below need the
    // world to exist.
    eng::test::TestWorld world;
    RecordingProp* prop = GameObject::Create("Prop")->AddComponent<RecordingProp>();
    game::FireGun* gun = GameObject::Create("Gun")->AddComponent<game::FireGun>();
    game::IceBox* box = GameObject::Create("Box")->AddComponent<game::IceBox>();
    GameObject* flame = GameObject::Create("Flame");
    GameObject* hatch = GameObject::Create("Hatch");
    GameObject* cold = GameObject::Create("Cold");
    Drivers() {
        prop->BecomeSolid();
        gun->water = prop;
        gun->fire = flame;
        box->water = prop;
        box->Luke = hatch;
        box->Particles = cold;
        // Both effects start switched off, so finding them active later proves that the driver
        // turned them on.
        flame->SetActive(false);
        cold->SetActive(false);
    }
    // Returns the lines since the previous Take and clears the log, so each check in a sequence
    // sees just the step before it.
    std::vector<std::string> Take() {
        std::vector<std::string> lines = Lines(world);
        world.log.Clear();
        return lines;
    }
};

TEST(PhaseMachine, DriversSetTheirFlagThenSendTheImpulse) {
    using V = std::vector<std::string>;
    {
        Drivers d;
        d.gun->StartFire();
        EXPECT_TRUE(d.flame->ActiveSelf());
        EXPECT_EQ(d.Take(), (V{L1, L3, L5, "OnlyFire"}));
        d.box->StartFrost(); // cold on a heated prop: liquid, both
        EXPECT_TRUE(d.cold->ActiveSelf());
        EXPECT_EQ(d.Take(), (V{L6, "FireAndFrost"}));
        d.gun->StopFire(); // cold alone again: it freezes, then the gun says so
        EXPECT_FALSE(d.flame->ActiveSelf());
        // Fire is now off, so Stop on the liquid matches the row with fire No: it logs Stopped and
        // the phase does not change. The gun adds its own line after the prop has reacted.
        EXPECT_EQ(d.Take(), (V{"Stopped", "Stop Fire"}));
        d.box->endFrost();
        EXPECT_EQ(d.Take(), (V{"Stopped", "Stop Frost"}));
        EXPECT_FALSE(d.prop->isFire || d.prop->isFrost);
    }
    {
        Drivers d;
        d.box->StartFrost();
        EXPECT_EQ(d.Take(), (V{L2, "OnlyFrost"}));
        d.gun->StartFire(); // the flame on a prop the box cools: liquid, only L1
        // The box's frost flag is still set when Heat arrives, so melting halts at liquid. Without
        // that flag the same call would go on to steam, as in the first block.
        EXPECT_EQ(d.Take(), (V{L1, "FireAndFrost"}));
        EXPECT_EQ(Of(d.prop->State()), Phase::Liquid);
        // The hatch swings open in 0.1 s and shut in 0.5 s.
        d.world.StepSeconds(0.15f);
        EXPECT_NEAR(d.hatch->GetTransform()->GetLocalEulerAngles().y, 270.0f, 0.01f);
        d.box->endFrost();
        // Frost is cleared before Stop is sent, leaving liquid with fire alone, which boils. Had
        // the flag still been set, the reaction would be FireAndFrost.
        EXPECT_EQ(d.Take(), (V{L3, L5, "OnlyFire", "Stop Frost"}));
        d.world.StepSeconds(0.55f);
        EXPECT_NEAR(d.hatch->GetTransform()->GetLocalEulerAngles().y, 0.0f, 0.01f);
    }
}

// An ice box blowing through its range volume at a prop's tagged collider.
struct Range {
    eng::test::TestWorld world;
    RecordingProp* prop = GameObject::Create("Prop")->AddComponent<RecordingProp>();
    game::IceBoxRange* range = nullptr;
    GameObject* body = GameObject::Create("Body");
    Range() {
        prop->BecomeSolid();
        GameObject* box = GameObject::Create("Box");
        auto* volume = box->AddComponent<eng::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {1, 1, 1};
        range = box->AddComponent<game::IceBoxRange>();
        range->_stateObj = prop;
        body->SetTag("stateObj");
        // At this scale the body fits well inside the unit volume, and its place at x = 5 is far
        // beyond the volume's edge at 0.5.
        body->GetTransform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        body->AddComponent<eng::BoxCollider>();
        auto* rb = body->AddComponent<eng::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        // The body is moved away before the first step runs, so the volume never sees it at the
        // origin during set-up.
        MoveBody(false);
    }
    void MoveBody(bool inside) {
        body->GetTransform()->SetPosition(inside ? eng::Vector3{0, 0, 0} : eng::Vector3{5, 0, 0});
        world.StepSeconds(0.2f); // several physics steps
    }
    // Counts exact matches over the whole log, which is not cleared, so the expected numbers in
    // the test below are running totals.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : Lines(world))
            n += line == text;
        return n;
    }
};

TEST(PhaseMachine, IceBoxRangeCoolsOncePerStayInItsVolume) {
    Range r;
    r.range->StartFrost();
    EXPECT_EQ(r.Count("OnlyFrost"), 0); // nothing in range yet
    r.MoveBody(true);
    // One reaction after several physics steps shows that the cooling is not repeated while the
    // body stays inside.
    EXPECT_EQ(r.Count("OnlyFrost"), 1);
    EXPECT_TRUE(r.prop->isFrost);
    EXPECT_EQ(r.range->countCall, 0);
    r.MoveBody(false);
    EXPECT_EQ(r.Count("Stop Frost"), 1);
    // Leaving clears the frost flag and sends Stop, which solid answers with Stopped; blowing
    // itself goes on, as the next entry shows.
    EXPECT_EQ(r.Count("Stopped"), 1);
    EXPECT_FALSE(r.prop->isFrost);
    r.MoveBody(true); // re-entry allows the next one
    EXPECT_EQ(r.Count("OnlyFrost"), 2);

    // Stopped blowing: endFrost logs nothing; staying cools no more, leaving still logs.
    r.range->endFrost();
    EXPECT_EQ(r.Count("Stop Frost"), 1);
    // The counter read 0 after the volume had cooled the prop and reads 1 after endFrost.
    EXPECT_EQ(r.range->countCall, 1);
    r.world.StepSeconds(0.2f);
    EXPECT_EQ(r.Count("OnlyFrost"), 2);
    r.MoveBody(false);
    EXPECT_EQ(r.Count("Stop Frost"), 2);
    r.MoveBody(true);
    EXPECT_EQ(r.Count("OnlyFrost"), 2);
}

TEST(PhaseMachine, ADriverWithoutItsPropIsReportedAndStaysIdle) {
    eng::test::TestWorld world;
    auto* gun = GameObject::Create("Gun")->AddComponent<game::FireGun>();
    auto* box = GameObject::Create("Box")->AddComponent<game::IceBox>();
    auto* range = GameObject::Create("Range")->AddComponent<game::IceBoxRange>();
    // The casts give the list one element type, as its items would otherwise be pointers to three
    // different classes.
    for (const eng::Component* c : {static_cast<eng::Component*>(gun), static_cast<eng::Component*>(box),
                                    static_cast<eng::Component*>(range)})
        EXPECT_EQ(c->CheckData().size(), 1u);
    world.StepFrames(1);
    // One error for each driver, logged within the first frame.
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 3);
    gun->StartFire();
    box->StartFrost();
    box->endFrost();
    // Still three: calling the gun and the box without a prop adds no further errors.
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 3);
}

} // namespace
