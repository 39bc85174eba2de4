/*
 * Holds a shared scene file, usable only when present, free of errors and single-rooted.
 */
#include "engine/data/Prefab.h"

#include "engine/data/SceneFile.h"

namespace eng {

Prefab::Prefab(std::shared_ptr<const SceneFile> file)
    : _file(std::move(file)) {}

Prefab::~Prefab() = default;

bool Prefab::Ok() const { return _file && _file->Ok() && _file->Roots().size() == 1; }

} // namespace eng
