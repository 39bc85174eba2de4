// Registrations of the engine's own core classes, whose methods scene data may wire.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace eng {
namespace {

// The lambda runs when this constant is initialised, so the registrations need no explicit call.
// Scene data names a wired method by its text, and ReadWiredCall looks that name up in the
// target's registered type.
const bool engineTypesRegistered = [] {
    RegisterTypeWith<GameObject, Object>("GameObject", "Object", [](TypeBuilder<GameObject>& type) {
        ENG_METHOD(SetActive);
        ENG_METHOD(SetTag);
        ENG_METHOD(SetLayer);
    });
    RegisterTypeWith<Component, Object>("Component", "Object",
                                        [](TypeBuilder<Component>& type) { ENG_METHOD(SetEnabled); });
    RegisterTypeWith<Transform, Component>("Transform", "Component", [](TypeBuilder<Transform>& type) {
        ENG_METHOD(SetSiblingIndex);
        ENG_METHOD(SetAsFirstSibling);
        ENG_METHOD(SetAsLastSibling);
        ENG_METHOD(DetachChildren);
    });
    // Adds no methods, hence the unnamed builder; the entry still ties the class to its name and
    // base.
    RegisterTypeWith<ConfigAsset, Object>("ConfigAsset", "Object", [](TypeBuilder<ConfigAsset>&) {});
    return true;
}();

} // namespace
} // namespace eng
