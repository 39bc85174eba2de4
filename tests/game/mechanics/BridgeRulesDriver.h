#pragma once
// Plays the rail-bridge rules without a scene: every animation the rules ask
// for is put on a clock and ended at its time, and what the scene would show
// is written down as short event words ("lower 0", "slide 1 to 3",
// "home 2", "drop 0", "release 1", "all").

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/mechanics/bridge/BridgeRules.h"

namespace mechtest {

using game::BridgeRules;

// A rail: bridges (home, where it stands, raised, selectable), the number of slots and the drop slots. The
// slots' IsEmpty follows the lowered bridges.
struct Layout {
    struct Start {
        int home = 0;
        int at = 0;
        bool up = true;
        bool selectable = true;
    };
    std::vector<Start> bridges;
    int slots = 0;
    std::vector<int> drops;

    BridgeRules Rules(BridgeRules::Show* show, BridgeRules::Mends mends = {}) const {
        std::vector<BridgeRules::Bridge> b;
        std::vector<BridgeRules::Slot> s(static_cast<size_t>(slots));
        for (int d : drops)
            s[size_t(d)].DropBoxPos = true;
        for (const Start& start : bridges) {
            BridgeRules::Bridge bridge;
            bridge.StartPos = start.home;
            bridge.CurPos = start.at;
            bridge.IsUp = start.up;
            bridge.CanSelect = start.selectable;
            b.push_back(bridge);
            if (!start.up) s[size_t(start.at)].IsEmpty = false;
        }
        return BridgeRules(std::move(b), std::move(s), show, mends);
    }
};

class BridgeDriver : public BridgeRules::Show {
public:
    explicit BridgeDriver(const Layout& layout, BridgeRules::Mends mends = {})
        : rules(layout.Rules(this, mends))
        , lit(layout.bridges.size(), false) {
        rules.Begin();
    }
    // Takes over a copy of other rules (a state of a search), with nothing animating.
    explicit BridgeDriver(const BridgeRules& state)
        : rules(state)
        , lit(state.Bridges().size(), false) {
        rules.SetShow(this);
    }

    // A control, then every animation played to its end.
    void Press(char control) {
        control == 'S' ? rules.SelectNext() : rules.UseBridge();
        Settle();
    }
    // Plays `seconds` of animations.
    void Advance(float seconds) {
        const double until = _now + double(seconds) + 1e-6;
        while (EndNext(until)) {}
        _now = until;
    }
    void Settle() {
        while (EndNext(std::numeric_limits<double>::infinity())) {}
    }

    const BridgeRules::Bridge& Bridge(int b) const { return rules.Bridges()[size_t(b)]; }
    const BridgeRules::Slot& Slot(int s) const { return rules.Slots()[size_t(s)]; }
    std::string Events() const {
        std::string out;
        for (const std::string& e : _events)
            out += (out.empty() ? "" : ", ") + e;
        return out;
    }
    void ClearEvents() { _events.clear(); }

    BridgeRules rules;
    std::vector<bool> lit; // shown as chosen
    int allDropped = 0;

private:
    enum class Kind { Turn, Slide, Home };
    struct Pending {
        double at;
        int order;
        Kind kind;
        int bridge;
    };

    void Turn(int b, bool lower) override {
        Start(BridgeRules::TurnSeconds, Kind::Turn, b, (lower ? "lower " : "raise ") + std::to_string(b));
    }
    void Slide(int b, int slot) override {
        Start(BridgeRules::SlideSeconds, Kind::Slide, b,
              "slide " + std::to_string(b) + " to " + std::to_string(slot));
    }
    void DriveHome(int b) override {
        Start(BridgeRules::HomeDelay + BridgeRules::HomeSeconds, Kind::Home, b, "home " + std::to_string(b));
    }
    void DropBox(int b) override { _events.push_back("drop " + std::to_string(b)); }
    void ReleaseBoxes(int b) override { _events.push_back("release " + std::to_string(b)); }
    void Highlight(int b, bool chosen) override { lit[size_t(b)] = chosen; }
    void AllBoxesDropped() override {
        ++allDropped;
        _events.push_back("all");
    }

    void Start(float seconds, Kind kind, int b, std::string event) {
        _pending.push_back({_now + double(seconds), _order++, kind, b});
        _events.push_back(std::move(event));
    }
    // Ends the earliest animation due by `until`; false when there is none.
    bool EndNext(double until) {
        auto next =
            std::min_element(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
        if (next == _pending.end() || next->at > until) return false;
        const Pending p = *next;
        _pending.erase(next);
        _now = std::max(_now, p.at);
        if (p.kind == Kind::Turn) rules.TurnEnded(p.bridge);
        if (p.kind == Kind::Slide) rules.SlideEnded(p.bridge);
        if (p.kind == Kind::Home) rules.HomeEnded(p.bridge);
        return true;
    }

    std::vector<Pending> _pending;
    std::vector<std::string> _events;
    double _now = 0.0;
    int _order = 0;
};

} // namespace mechtest
