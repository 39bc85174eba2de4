#pragma once
// Prefab: an object tree stored in a file under assets/ (the same shape as a
// scene file with exactly one root object). Loaded and checked once; each
// Instantiate builds a fresh copy from it.

#include <memory>

#include "engine/core/Object.h"

namespace eng {

class SceneFile;

class Prefab : public Object {
public:
    explicit Prefab(std::shared_ptr<const SceneFile> file);
    ~Prefab() override;

    // The checked file (errors are in its Errors(); a prefab with errors cannot be instantiated).
    const SceneFile& File() const { return *_file; }
    const std::shared_ptr<const SceneFile>& FilePtr() const { return _file; }
    bool Ok() const;

private:
    friend class AssetDatabase;
    std::shared_ptr<const SceneFile> _file;
};

} // namespace eng
