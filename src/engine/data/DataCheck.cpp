#include "engine/data/DataCheck.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace eng {

std::string DataIssuePlace(const Component& component, const DataIssue& issue) {
    std::string path;
    for (const Transform* t = component.GetTransform(); t; t = t->GetParent())
        path = t->GetGameObject()->GetName() + (path.empty() ? "" : "/") + path;
    std::string place = path + "/" + ReadableTypeName(std::type_index(typeid(component)));
    return issue.field.empty() ? place : place + "." + issue.field;
}

bool ReportDataIssues(const Component& component) {
    const std::vector<DataIssue> issues = component.CheckData();
    for (const DataIssue& issue : issues)
        Log::Error(DataIssuePlace(component, issue) + ": " + issue.message);
    return issues.empty();
}

} // namespace eng
