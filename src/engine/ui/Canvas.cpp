/*
 * Registers enabled canvases with the world's interface module and makes a root canvas cover the
 * screen. ApplyRootRect stores the scale on the root, and a nested canvas reads it from there, so
 * ScaleFactor is 1 until the root has been laid out once. The rectangle and the scaler are cached
 * in mutable fields, which the const getters fill on demand.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace eng {

ENG_REFLECT(Canvas, eng::Component) {
    ENG_FIELD(sortingOrder);
    ENG_FIELD(overrideSorting);
    ENG_METHOD(SetSortingOrder);
    ENG_METHOD(SetOverrideSorting);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (UiModule* ui = UiModule::Install(*GetGameObject()->GetWorld())) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (UiModule* ui = UiModule::Of(GetGameObject()->GetWorld())) ui->UnregisterCanvas(this);
}

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on to the top and overwrites root at each enabled canvas, so the highest one
    // wins; disabled ones are passed over.
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent())
        t->GetGameObject()->ForEachComponent<Canvas>([&](Canvas* c) {
            if (c->IsActiveAndEnabled()) root = c;
        });
    return root;
}

float Canvas::ScaleFactor() const {
    Canvas* root = RootCanvas();
    // Recurses one step at most, since the root's own RootCanvas is itself.
    return root == this ? _scaleFactor : root->ScaleFactor();
}

RectTransform* Canvas::GetRectTransform() const {
    if (!_rect) _rect = GetComponent<RectTransform>();
    return _rect.Get();
}

CanvasScaler* Canvas::Scaler() const {
    const uint64_t serial = GetGameObject()->GetWorld()->StructureSerial();
    // The stored serial starts at the largest value, so the first call looks the scaler up.
    if (serial != _scalerSerial) {
        _scaler = GetComponent<CanvasScaler>();
        _scalerSerial = serial;
    }
    return _scaler.Get();
}

void Canvas::ForceUpdateCanvases() {
    if (UiModule* ui = UiModule::Of(World::Current())) ui->UpdateLayout();
}

void Canvas::ApplyRootRect(int screenWidth, int screenHeight) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    float w = float(screenWidth), h = float(screenHeight);
    CanvasScaler* scaler = Scaler();
    float s = (scaler && scaler->IsEnabled()) ? scaler->ComputeScaleFactor(screenWidth, screenHeight) : 1.0f;
    // Written as a negation so that NaN is caught along with zero and negatives, before the
    // divisions by s below.
    if (!(s > 0.0f)) s = 1.0f;
    _scaleFactor = s;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    // In canvas units: a 1920x1080 screen at scale 2 gives a 960x540 rectangle.
    rt->sizeDelta = {w / s, h / s};
    Transform* t = GetTransform();
    rt->SyncLocalPosition(); // from here a move of the Transform is read back as the anchored position
    Vector3 parentScale = t->GetParent() ? t->GetParent()->GetLossyScale() : Vec3::one;
    // Divides the parent's scale out so the canvas ends up at s in the world: s 2 under a parent
    // scaled 4 needs a local 0.5.
    Vector3 scale{s / parentScale.x, s / parentScale.y, 1.0f / parentScale.z};
    if (t->GetLocalScale() != scale) t->SetLocalScale(scale);
    if (t->GetRotation() != Quat::identity) t->SetRotation(Quat::identity);
    Vector3 center{w * 0.5f, h * 0.5f, 0};
    // Only a move changes the local position the rectangle reads back.
    if (t->GetPosition() != center) {
        t->SetPosition(center);
        rt->SyncLocalPosition();
    }
}

} // namespace eng
