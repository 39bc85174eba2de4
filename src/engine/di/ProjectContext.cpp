/*
 * Exposes the installers list to reflection under its own name.
 */
#include "engine/di/ProjectContext.h"

namespace eng {

ENG_REFLECT(ProjectContext, ConfigAsset) { ENG_FIELD(installers); }

} // namespace eng
