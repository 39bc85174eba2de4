#pragma once
// Small reflected classes shared by the data-layer tests.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace datatest {

// Lifecycle and call records, in order.
std::vector<std::string>& Journal();

class IOpenable {
public:
    virtual ~IOpenable() = default;
    virtual void Open() = 0;
};

struct Hinge : eng::Record {
    ENG_TYPE(Hinge)
public:
    float angle = 0;
    eng::Ref<eng::Transform> pivot;
};

// The interface comes first, so the component is not at the start of the object.
class Door : public IOpenable, public eng::Component {
    ENG_TYPE(Door)
public:
    int value = 0;
    void Awake() override;
    void OnEnable() override;
    void Open() override;
    void Say(const std::string& s);
    void SetValue(int v);
    void Scale(float f);
    void Flag(bool b);
    void Point(eng::GameObject* go);
};

class Lever : public eng::Component {
    ENG_TYPE(Lever)
public:
    float speed = 1.5f;
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Transform> pivot;
    eng::Ref<Door> door;
    eng::Ref<IOpenable> openable;
    eng::Ref<eng::Component> any;
    eng::Ref<eng::Prefab> spawn;
    std::vector<eng::Ref<Door>> doors;
    Hinge hinge;
    eng::EventList<> onPull;
    eng::EventList<int> onCount;
    void Awake() override;
};

// Checks its own data: a door must be set and the scale above 0. Journals its check (with the door's
// value, to show references are resolved), Awake and OnDestroy.
class Gauge : public eng::Component {
    ENG_TYPE(Gauge)
public:
    eng::Ref<Door> door;
    float scale = 1.0f;
    void Awake() override;
    void OnDestroy() override;
    std::vector<eng::DataIssue> CheckData() const override;
};

struct Settings : eng::ConfigAsset {
    ENG_TYPE(Settings)
public:
    int lives = 3;
    std::vector<std::string> names;
    eng::Ref<eng::Prefab> prefab;
    eng::Ref<Settings> next;
};

// A folder of asset files that is removed again.
class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    void Write(const std::string& path, const std::string& text) const;
    std::string Root() const { return _root.string(); }

private:
    std::filesystem::path _root;
};

} // namespace datatest
