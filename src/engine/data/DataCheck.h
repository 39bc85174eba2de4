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

namespace eng {

// "Room_5/Puzzle/ButtonPuzzle.holders[2]": the object's path from its root, the type, the field.
std::string DataIssuePlace(const Component& component, const DataIssue& issue);
// Runs CheckData and logs each issue at error level ("<place>: <message>"); true when there were none.
bool ReportDataIssues(const Component& component);

} // namespace eng
