/*
 * Turns the problems that components find in their own data into log lines at run time, or into
 * LoadErrors for a whole file. Both routes name the place through DataIssuePlace. The file route
 * builds the objects in the given world, asks each component for its issues and destroys the roots
 * again before the creation batch closes.
 */
#include "engine/data/DataCheck.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneFile.h"

namespace eng {

std::string DataIssuePlace(const Component& component, const DataIssue& issue) {
    std::string path;
    // Climbs from the component's own object to the root and puts each name in front, so Puzzle
    // becomes Room_5/Puzzle.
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

bool DataVerdict::Usable(const Component& component) {
    // The first verdict is final: data changed after that call is not checked again.
    if (!_checked) _usable = ReportDataIssues(component);
    _checked = true;
    return _usable;
}

std::vector<LoadError> CheckComponentData(World& world, const SceneFile& file) {
    std::vector<LoadError> issues;
    if (!file.Ok()) return issues;
    // Inside an open batch nothing built has awoken, so destroying it runs no callback either.
    world.BeginCreation();
    SceneFile::BuildResult built = file.Build(world);
    for (GameObject* go : built.objects)
        for (const auto& component : go->Components())
            for (const DataIssue& issue : component->CheckData())
                issues.push_back({file.FileName(), DataIssuePlace(*component, issue), "", issue.message});
    for (GameObject* root : built.roots)
        world.DestroyImmediate(root);
    world.EndCreation();
    return issues;
}

} // namespace eng
