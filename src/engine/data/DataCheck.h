#pragma once
// Reporting the designer-data issues a component finds in itself (Component::CheckData).
//
// `--check-assets` prints them as "file: object/Component.field: message"; at run time a component
// that cannot work with its data reports them once and stays idle:
//
//   void ButtonPuzzle::Start() {
//       if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
//       ...

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldCodec.h"

namespace eng {

class SceneFile;
class World;

// Reporting
// "Room_5/Puzzle/ButtonPuzzle.holders[2]": the object's path from its root, the type, the field.
std::string DataIssuePlace(const Component& component, const DataIssue& issue);
// Runs CheckData and logs each issue at error level ("<place>: <message>"); true when there were none.
bool ReportDataIssues(const Component& component);

// A component's verdict on its own data, reported once: the first Usable() runs ReportDataIssues, later
// calls give the same answer without logging again. For components that first need their data in an
// operation rather than in Start:
//   void Hand::DownHand() {
//       if (!_data.Usable(*this)) return; // bad designer data: stay idle
class DataVerdict {
public:
    bool Usable(const Component& component);

private:
    bool _checked = false;
    bool _usable = true;
};

// Checking lists
// One issue per empty entry of a list of references: "field[i]: the entry is empty; set it to <what> or
// remove it".
template <class T>
void CheckEntries(const std::vector<Ref<T>>& list, const std::string& field, const std::string& what,
                  std::vector<DataIssue>& issues) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i])
            issues.push_back({field + "[" + std::to_string(i) + "]",
                              "the entry is empty; set it to " + what + " or remove it"});
}

// Checking files
// Builds the file's objects in `world` as play would (every reference resolved, services injected
// when the world has a container) but runs no Awake, OnEnable or OnDestroy: CheckData of every component
// is collected, then the objects are destroyed again. Each issue is a LoadError of `file.FileName()`
// whose object is the issue's place ("prefabs/rooms/Final_1.json: Final_1/Puzzle/ButtonPuzzle.details:
// set it to ..."). A file with load errors builds nothing and gives none (the loader reports those).
std::vector<LoadError> CheckComponentData(World& world, const SceneFile& file);

} // namespace eng
