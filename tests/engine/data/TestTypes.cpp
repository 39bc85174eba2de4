/*
 * Implements the components, records and temporary folder shared by the data tests. Component
 * methods append a line to one Journal list, which turns wake order, wired calls and data checks
 * into text a test can compare. The reflection blocks register the names that scene files use for
 * fields and methods.
 */
#include "TestTypes.h"

#include <fstream>
#include <random>

#include "engine/core/GameObject.h"

namespace datatest {

// Built on first use and shared by all callers. Lines stay until a test clears them through the
// returned reference.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

ENG_REFLECT(Hinge, eng::Record) {
    ENG_FIELD(angle);
    ENG_FIELD(pivot);
}

void Door::Awake() { Journal().push_back("Awake Door " + GetGameObject()->GetName()); }
void Door::OnEnable() { Journal().push_back("OnEnable Door " + GetGameObject()->GetName()); }
void Door::Open() { Journal().push_back("Open " + GetGameObject()->GetName()); }
void Door::Say(const std::string& s) { Journal().push_back("Say " + s); }
void Door::SetValue(int v) { Journal().push_back("SetValue " + std::to_string(v)); }
void Door::Scale(float f) { Journal().push_back("Scale " + std::to_string(int(f * 100))); }
void Door::Flag(bool b) { Journal().push_back(b ? "Flag on" : "Flag off"); }
void Door::Point(eng::GameObject* go) {
    Journal().push_back("Point " + (go ? go->GetName() : std::string("none")));
}

ENG_REFLECT(Door, eng::Component) {
    ENG_FIELD(value);
    ENG_METHOD(Open);
    ENG_METHOD(Say);
    ENG_METHOD(SetValue);
    ENG_METHOD(Scale);
    ENG_METHOD(Flag);
    ENG_METHOD(Point);
}

// Records the door's value as seen during Awake, so a test can tell whether references and fields
// were set by then. An unset door gives "none".
void Lever::Awake() {
    std::string seen = door ? std::to_string(door->value) : std::string("none");
    Journal().push_back("Awake Lever " + GetGameObject()->GetName() + " door.value=" + seen);
}

ENG_REFLECT(Lever, eng::Component) {
    ENG_FIELD(speed);
    ENG_FIELD(target);
    ENG_FIELD(pivot);
    ENG_FIELD(door);
    ENG_FIELD(openable);
    ENG_FIELD(any);
    ENG_FIELD(spawn);
    ENG_FIELD(doors);
    ENG_FIELD(hinge);
    ENG_FIELD(onPull);
    ENG_FIELD(onCount);
}

void Gauge::Awake() { Journal().push_back("Awake Gauge " + GetGameObject()->GetName()); }
void Gauge::OnDestroy() { Journal().push_back("OnDestroy Gauge " + GetGameObject()->GetName()); }

// Returns one entry for each bad field, and an empty list when there are none. A scale of exactly
// 0 is reported too. The journal line lets a test see when the check ran and whether the door was
// already set.
std::vector<eng::DataIssue> Gauge::CheckData() const {
    Journal().push_back("Check Gauge " + GetGameObject()->GetName() +
                        (door ? " door.value=" + std::to_string(door->value) : std::string()));
    std::vector<eng::DataIssue> issues;
    if (!door) issues.push_back({"door", "set it to the door it watches"});
    if (scale <= 0.0f) issues.push_back({"scale", "set it above 0"});
    return issues;
}

ENG_REFLECT(Gauge, eng::Component) {
    ENG_FIELD(door);
    ENG_FIELD(scale);
}

ENG_REFLECT(Settings, eng::ConfigAsset) {
    ENG_FIELD(lives);
    ENG_FIELD(names);
    ENG_FIELD(prefab);
    ENG_FIELD(next);
}

TempAssets::TempAssets() {
    std::random_device rd;
    // The random number keeps folders of separate runs apart.
    _root = std::filesystem::temp_directory_path() / ("twohands-assets-" + std::to_string(rd()));
    std::filesystem::create_directories(_root);
}

TempAssets::~TempAssets() {
    std::error_code ec;
    // The overload with an error code reports a failed removal without throwing out of the
    // destructor.
    std::filesystem::remove_all(_root, ec);
}

void TempAssets::Write(const std::string& path, const std::string& text) const {
    auto full = _root / path;
    std::filesystem::create_directories(full.parent_path());
    // Binary mode keeps line ends as given. The unnamed stream closes at the end of the statement,
    // so the file can be read as soon as Write returns.
    std::ofstream(full, std::ios::binary) << text;
}

} // namespace datatest
