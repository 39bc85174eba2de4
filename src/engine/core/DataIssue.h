#pragma once
// One problem in designer data (of a component or a configuration asset): the
// field and what to do about it.

#include <string>

namespace eng {

struct DataIssue {
    std::string field;   // "holders[2].putedObject", or empty for the component as a whole
    std::string message; // names the fix: "set it to the tray that carries the parts"
};

} // namespace eng
