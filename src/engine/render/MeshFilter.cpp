/*
 * Declares the reflection of MeshFilter, with sharedMesh as its listed field.
 */
#include "engine/render/MeshFilter.h"

namespace eng {

ENG_REFLECT(MeshFilter, Component) { ENG_FIELD(sharedMesh); }

} // namespace eng
