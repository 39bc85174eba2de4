#pragma once
// The project context: the resource "ProjectContext" (resources/ProjectContext.json)
// lists the installers of the project-wide services, in order:
//
//   {"type": "ProjectContext", "fields": {"installers": [
//       {"asset": "config/ProjectInstaller.json"}, {"asset": "config/GameSettingsInstaller.json"}]}}
//
// Each listed asset is a configuration asset that is also an eng::Installer.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace eng {

class ProjectContext : public ConfigAsset {
    ENG_TYPE(ProjectContext)
public:
    std::vector<Ref<ConfigAsset>> installers;
};

} // namespace eng
