#pragma once
// The lit room the drawing benchmarks share: a camera, a sun and four lamps over 200 primitives in
// rows with eight materials, built into the current world.

#include <memory>
#include <vector>

#include "engine/render/Material.h"

namespace eng::test {

// Builds the room (seeding the random generator with 7); the materials must outlive the frames.
std::vector<std::unique_ptr<Material>> BuildLitRoom();

} // namespace eng::test
