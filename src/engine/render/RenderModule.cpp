/*
 * Keeps lists of the registered renderers, cameras and lights and draws the world from them each
 * frame. OnRender sorts the cameras and runs RenderCamera for each active one, which culls the
 * renderers, collects draw items, picks the lights and passes it all to the device; the interface
 * follows after the cameras. Without a device nothing is drawn, and only renderers handed to Watch
 * have their visible frame kept up to date. The lists hold plain pointers, and each object carries
 * its own registration mark, where size_t(-1) means not registered.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice_internal.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
namespace {

constexpr size_t kMaxLights = 8;
constexpr size_t NotWatched = size_t(-1);

// The range test comes first because shifting a 32-bit value by 32 or more is undefined. A mask of
// 5 shows layers 0 and 2, and a mask of -1 shows all 32.
bool SeesLayer(int cullingMask, int layer) {
    return layer >= 0 && layer < 32 && ((unsigned(cullingMask) >> layer) & 1u);
}

} // namespace

RenderModule::RenderModule(World& world, bool drawWithGl)
    : WorldModule(ModuleRank::Render)
    , _world(world) {
    // A null _device is what the rest of the class tests to tell that it runs headless.
    if (drawWithGl) _device = std::make_unique<GlDevice>();
    // Pick up what was enabled before the module existed.
    for (GameObject* go : world.ObjectsInHierarchyOrder(false))
        for (const auto& c : go->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c.get()))
                Add(r);
            else if (auto* cam = dynamic_cast<Camera*>(c.get()))
                Add(cam);
            else if (auto* l = dynamic_cast<Light*>(c.get()))
                Add(l);
        }
}

// The objects are not owned and may outlive the module, so their marks are reset; a stale mark
// would make a later Add return early.
RenderModule::~RenderModule() {
    for (Renderer* r : _renderers) {
        r->_registryIndex = size_t(-1);
        r->_watchIndex = NotWatched;
    }
    for (Camera* c : _cameras)
        c->_registryIndex = size_t(-1);
    for (Light* l : _lights)
        l->_registryIndex = size_t(-1);
}

// After this _device is null, so later calls take the headless branches.
void RenderModule::OnShutdown() { _device.reset(); }

// ---- registry ------------------------------------------------------------------

void RenderModule::Add(Renderer* r) {
    if (r->_registryIndex != size_t(-1)) return;
    r->_registryIndex = _renderers.size();
    _renderers.push_back(r);
}

void RenderModule::Remove(Renderer* r) {
    size_t i = r->_registryIndex;
    if (i == size_t(-1) || i >= _renderers.size() || _renderers[i] != r) return;
    // The last entry fills the gap, so removal needs no search but changes the order: taking B out
    // of A, B, C, D leaves A, D, C, and D's index becomes 1. The mark of r is reset only
    // afterwards, because r may itself be the last entry.
    _renderers[i] = _renderers.back();
    _renderers[i]->_registryIndex = i;
    _renderers.pop_back();
    r->_registryIndex = size_t(-1);
    // A renderer is watched only while registered, so it leaves the watched list too, by the same
    // swap.
    if (size_t w = r->_watchIndex; w != NotWatched) {
        _watched[w] = _watched.back();
        _watched[w]->_watchIndex = w;
        _watched.pop_back();
        r->_watchIndex = NotWatched;
    }
}

void RenderModule::Watch(Renderer* r) {
    // With a device every registered renderer is culled in each camera pass, so watching matters
    // only when headless. Repeated calls have no effect.
    if (_device || r->_watchIndex != NotWatched || r->_registryIndex == size_t(-1)) return;
    r->_watchIndex = _watched.size();
    _watched.push_back(r);
    // Not culled so far: seen as the recent views saw it where it stands now.
    const int layer = r->GetGameObject()->GetLayer();
    const Bounds bounds = r->GetBounds();
    for (const View& v : _views)
        if (v.frame > r->_visibleFrame && SeesLayer(v.cullingMask, layer) &&
            Camera::Overlaps(v.planes, bounds))
            r->_visibleFrame = v.frame;
}

void RenderModule::Add(Camera* c) {
    if (c->_registryIndex != size_t(-1)) return;
    // For cameras and lights the index is a mere mark, as Remove searches the list by pointer. A
    // camera enabled again gets a new, higher order number and so moves behind others of equal
    // depth.
    c->_registryIndex = 0;
    c->_enableOrder = ++_enableCounter;
    _cameras.push_back(c);
}

void RenderModule::Remove(Camera* c) {
    if (c->_registryIndex == size_t(-1)) return;
    std::erase(_cameras, c);
    c->_registryIndex = size_t(-1);
}

void RenderModule::Add(Light* l) {
    if (l->_registryIndex != size_t(-1)) return;
    l->_registryIndex = 0;
    _lights.push_back(l);
}

void RenderModule::Remove(Light* l) {
    if (l->_registryIndex == size_t(-1)) return;
    std::erase(_lights, l);
    l->_registryIndex = size_t(-1);
}

std::vector<Camera*> RenderModule::CamerasInDrawOrder() const {
    std::vector<Camera*> order = _cameras;
    // Lower depth draws first. The enable order breaks ties explicitly because std::sort does not
    // keep equal elements in place.
    std::sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->_enableOrder < b->_enableOrder;
    });
    return order;
}

// ---- frame ------------------------------------------------------------------

void RenderModule::OnRender() {
    _stats = RenderStats{};
    if (_device) _device->BeginFrame(Screen::Width(), Screen::Height());
    // Hooks may switch cameras off or on; each camera is checked when its turn comes.
    std::vector<Ref<Camera>> order;
    for (Camera* c : CamerasInDrawOrder())
        order.emplace_back(c);
    for (const Ref<Camera>& ref : order) {
        Camera* c = ref.Get();
        if (c && c->IsActiveAndEnabled()) Log::Guarded([&] { RenderCamera(*c); });
    }
    DrawInterface();
    if (_device) _device->EndFrame();
}

void RenderModule::RenderCamera(Camera& camera) {
    if (camera._rendering) {
        Log::Error("Camera " + camera.GetGameObject()->GetName() +
                   " cannot draw itself from its own render hooks");
        return;
    }
    camera._rendering = true;
    // Clears the flag on every way out, including an exception from a hook. Otherwise the camera
    // would be refused in all later frames.
    struct Done {
        Camera& c;
        ~Done() { c._rendering = false; }
    } done{camera};

    // Raised before any camera state is read below, so a hook can still move the camera or change
    // its mask for this frame.
    camera.OnPreRender.Raise(camera);
    _stats.cameras++;

    const bool drawsNothing = !camera.DrawsSomething();
    const auto planes = camera.CullingPlanes();
    const int64_t frame = _world.GetClock().frameCount;
    // Headless, nothing is drawn: the view itself is only worked out for a device.
    Matrix4x4 view{1.0f}, projection{1.0f};
    Rect viewport, drawRect;
    Vector3 eye{0.0f};
    if (_device) {
        view = camera.WorldToCameraMatrix();
        projection = camera.GetProjectionMatrix();
        viewport = camera.PixelRect();
        drawRect = camera.DrawRect();
        eye = camera.GetTransform()->GetPosition();
    }

    // Headless, only the visibility asked for needs culling; the view is kept for renderers asked later.
    if (!_device && !drawsNothing) {
        // Keeps this frame's views and those of the frame before: at frame 10, views from 9 and 10
        // stay.
        std::erase_if(_views, [&](const View& v) { return v.frame < frame - 1; });
        _views.push_back({frame, planes, camera.cullingMask});
    }
    const std::vector<Renderer*>& culled = _device ? _renderers : _watched;
    std::vector<DrawItem> items;
    for (size_t i = 0; i < culled.size(); ++i) {
        Renderer* r = culled[i];
        Bounds bounds = r->GetBounds();
        if (drawsNothing || !camera.SeesLayer(r->GetGameObject()->GetLayer()) ||
            !Camera::Overlaps(planes, bounds)) {
            // When the camera draws nothing, every renderer looked at is counted as culled.
            _stats.culled++;
            continue;
        }
        r->_visibleFrame = frame;
        if (!_device) continue;
        float distance = Vec3::Distance(eye, bounds.center);
        // A view mesh is built for this eye point and drawn with an identity matrix, so its
        // vertices must already be in world space.
        if (const Mesh* viewMesh = r->BuildViewMesh(eye)) {
            const Material* m = r->GetSharedMaterial() ? r->GetSharedMaterial() : r->DefaultViewMaterial();
            items.push_back(DrawItem{viewMesh, Matrix4x4(1.0f), m, 0, true, distance});
            continue;
        }
        auto* meshRenderer = component_detail::Cast<MeshRenderer>(r);
        const Mesh* mesh = meshRenderer ? meshRenderer->DrawnMesh() : nullptr;
        if (!mesh) continue;
        const Matrix4x4& model = r->GetTransform()->LocalToWorldMatrix();
        // At least one item is made even without materials. Empty slots use the default material,
        // so two slots with the second empty still give items 0 and 1.
        size_t count = std::max<size_t>(r->sharedMaterials.size(), 1);
        for (size_t k = 0; k < count; ++k) {
            const Material* m = k < r->sharedMaterials.size() && r->sharedMaterials[k]
                                    ? r->sharedMaterials[k].Get()
                                    : Material::Default();
            items.push_back(DrawItem{mesh, model, m, int(k), false, distance});
        }
    }

    if (_device && !drawsNothing) {
        std::vector<const Light*> directional, point;
        for (const Light* l : _lights)
            (l->type == LightType::Directional ? directional : point).push_back(l);
        // Nearest lights come first, so the cap drops the farthest. Equal distances keep their
        // registration order. This group takes in every light that is not directional.
        std::stable_sort(point.begin(), point.end(), [&](const Light* a, const Light* b) {
            return Vec3::Distance(eye, a->GetTransform()->GetPosition()) <
                   Vec3::Distance(eye, b->GetTransform()->GetPosition());
        });
        std::vector<LightData> lights;
        for (const auto* group : {&directional, &point})
            for (const Light* l : *group) {
                // Directional lights are taken first: two of them leave room for the six nearest
                // others. The break ends only the inner loop, but the next group then stops at
                // once.
                if (lights.size() == kMaxLights) break;
                Vector4 col{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity,
                            l->range};
                // The fourth component tells the kinds apart: 0 goes with a direction pointing
                // back towards the light, 1 with a position. Colour is already multiplied by
                // intensity, and its fourth component holds the range.
                if (l->type == LightType::Directional)
                    lights.push_back({Vector4(-l->GetTransform()->Forward(), 0.0f), col});
                else
                    lights.push_back({Vector4(l->GetTransform()->GetPosition(), 1.0f), col});
            }
        CameraPass pass;
        pass.view = view;
        pass.projection = projection;
        pass.position = eye;
        pass.viewport = viewport;
        pass.scissor = drawRect;
        pass.target = camera.targetTexture.Get();
        pass.clearFlags = camera.clearFlags;
        pass.background = camera.backgroundColor;
        pass.time = float(_world.GetClock().time);
        _device->DrawCamera(pass, items, lights, ambientLight, _stats);
    }

    // The flag is still set here, so a hook that asks the same camera to draw again gets the error
    // above.
    camera.OnPostRender.Raise(camera);
}

void RenderModule::DrawInterface() {
    if (!_device) return;
    const int w = Screen::Width(), h = Screen::Height();
    for (IUiDrawSource* source : _world.FindModules<IUiDrawSource>()) {
        Log::Guarded([&] {
            // One list is reused for all sources, so it is emptied before each and drawn before
            // the next one fills it.
            _uiList.Clear();
            source->BuildDrawList(_uiList, w, h);
            _device->DrawInterface(_uiList, w, h, _stats);
        });
    }
}

// Returns false without a device and leaves out untouched.
bool RenderModule::ReadScreen(CpuImage& out) {
    return _device && _device->ReadScreen(out, Screen::Width(), Screen::Height());
}

} // namespace eng
