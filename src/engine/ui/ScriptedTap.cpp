/*
 * Resolves object paths to screen points and feeds them to the current input module as taps or
 * drags. TapPath finds the object, brings the layout up to date and hands its centre to TapAt,
 * which compares the topmost hit with the expected object. DragPaths resolves its whole list
 * before sending anything. Connect wraps these calls as handlers for a scripted player, reducing
 * each Result to whether it was Tapped.
 */
#include "engine/ui/ScriptedTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace eng {

GameObject* ScriptedTap::Find(const World& world, std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* found = nullptr;
    // Several roots may share a name, so the search goes on after an inactive match and keeps the
    // first of those as the fallback. TapPath can then report NotShown instead of NotFound.
    for (GameObject* root : world.RootObjects()) {
        if (root->GetName() != rootName) continue;
        // For "Canvas/Popup/Ok" the root name is "Canvas" and the rest is "Popup/Ok"; a path
        // without a further slash means the root itself.
        Transform* t = rest.empty() ? root->GetTransform() : root->GetTransform()->Find(rest);
        if (!t) continue;
        if (t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
        if (!found) found = t->GetGameObject();
    }
    return found;
}

ScriptedTap::Result ScriptedTap::TapAt(World& world, Vector2 screenPoint, const GameObject* expected) {
    UiModule* ui = UiModule::Of(&world);
    EventSystem* es = ui ? ui->CurrentEventSystem() : nullptr;
    BaseInputModule* module = es ? es->CurrentInputModule() : nullptr;
    if (!module) {
        Log::Error("Tap: no event system with an input module in this scene");
        return Result::NoEventSystem;
    }
    // Ray casts work on placed rectangles, so changes made since the last layout pass have to be
    // applied first.
    ui->UpdateLayout();
    std::vector<RaycastResult> hits = ui->RaycastAll(screenPoint);
    // The topmost object is recorded before the tap is sent, because handling the tap may close or
    // rearrange what was there.
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
    module->Tap(screenPoint);
    // Without an expected object the result is Tapped even when nothing was hit.
    if (!expected) return Result::Tapped;
    if (top && top->GetTransform()->IsChildOf(expected->GetTransform())) return Result::Tapped;
    // The tap has already been delivered by now, so Blocked reports where it went and does not
    // mean it was held back.
    Log::Warning("Tap: '" + expected->GetName() + "' is covered by '" +
                 (top ? top->GetName() : std::string("nothing")) + "', which took the tap");
    return Result::Blocked;
}

ScriptedTap::Result ScriptedTap::TapPath(World& world, std::string_view path) {
    GameObject* go = Find(world, path);
    if (!go) {
        Log::Error("Tap: no object at '" + std::string(path) + "'");
        return Result::NotFound;
    }
    auto* rt = go->GetComponent<RectTransform>();
    if (!go->ActiveInHierarchy() || !rt) {
        Log::Error("Tap: '" + std::string(path) + "' is not shown");
        return Result::NotShown;
    }
    // The centre is read from the layout, so that has to be current before the point is computed.
    if (UiModule* ui = UiModule::Of(&world)) ui->UpdateLayout();
    return TapAt(world, rt->GetScreenCenter(), go);
}

ScriptedTap::Result ScriptedTap::DragPaths(World& world, const std::vector<std::string>& paths) {
    UiModule* ui = UiModule::Of(&world);
    EventSystem* es = ui ? ui->CurrentEventSystem() : nullptr;
    BaseInputModule* module = es ? es->CurrentInputModule() : nullptr;
    if (!module) {
        Log::Error("Drag: no event system with an input module in this scene");
        return Result::NoEventSystem;
    }
    ui->UpdateLayout();
    std::vector<Vector2> points;
    // One missing or hidden element ends the call before Drag, so no partial gesture is sent.
    for (const std::string& path : paths) {
        GameObject* go = Find(world, path);
        if (!go) {
            Log::Error("Drag: no object at '" + path + "'");
            return Result::NotFound;
        }
        auto* rt = go->GetComponent<RectTransform>();
        if (!go->ActiveInHierarchy() || !rt) {
            Log::Error("Drag: '" + path + "' is not shown");
            return Result::NotShown;
        }
        points.push_back(rt->GetScreenCenter());
    }
    module->Drag(points);
    // Here Tapped means the gesture was handed over; what lay on top at each point is not checked.
    return Result::Tapped;
}

void ScriptedTap::Connect(World& world, ScriptedPlayer& player) {
    // The handlers keep this bare pointer, so the world must outlive their use by the player.
    World* w = &world;
    player.SetDragHandler(
        [w](const std::vector<std::string>& paths) { return DragPaths(*w, paths) == Result::Tapped; });
    player.SetTapHandler([w](const std::string& path) { return TapPath(*w, path) == Result::Tapped; });
    player.SetJoystickHandler([w](Vector2 value) {
        // Looked up on each call, so the handler follows whichever joystick exists after a scene
        // change. A zero value lets go of the stick instead of holding it at the centre.
        Joystick* stick = w->FindObjectOfType<Joystick>();
        if (!stick) {
            Log::Error("Scripted player: no joystick is shown");
            return;
        }
        if (value == Vector2(0, 0))
            stick->ReleaseInput();
        else
            stick->SetInput(value);
    });
}

} // namespace eng
