#pragma once
// The OpenGL side of the RenderModule: GPU copies of meshes, textures and
// programs (made on first use, refreshed by version, freed once their CPU
// object is gone), camera passes and the interface pass.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"

namespace eng {

class Mesh;
class Material;
class Shader;
class Texture;
class RenderTexture;
struct RenderStats;

struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4x4 model{1.0f};
    const Material* material = nullptr;
    int submesh = 0;
    bool twoSided = false;
    float distance = 0.0f; // from the camera, for blended sorting
};

struct LightData {
    Vector4 position; // w 0: direction toward the light; w 1: point light position
    Vector4 color;    // rgb colour times intensity; w range
};

struct CameraPass {
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 position{0, 0, 0};
    Rect viewport;                   // pixels of the target
    Rect scissor;                    // the pixels drawn and cleared (within the viewport)
    RenderTexture* target = nullptr; // nullptr: the screen
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    float time = 0.0f;
};

class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Starts a frame on a screen of this size: clears it to black.
    void BeginFrame(int screenWidth, int screenHeight);
    void DrawCamera(const CameraPass& pass, std::vector<DrawItem>& items,
                    const std::vector<LightData>& lights, const Color& ambient, RenderStats& stats);
    void DrawInterface(const UiDrawList& list, int screenWidth, int screenHeight, RenderStats& stats);
    // Frees GPU copies of objects that are gone.
    void EndFrame();
    bool ReadScreen(CpuImage& out, int width, int height);

private:
    struct Uniform {
        int location;
        unsigned type;
        std::string name;
        int unit; // texture unit of samplers
    };
    struct Program {
        unsigned id = 0;
        uint64_t version = 0;
        bool failed = false;
        int model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, screenSize = -1, time = -1;
        int ambient = -1, lightCount = -1, lightPosition = -1, lightColor = -1;
        std::vector<Uniform> properties;
        uint64_t passStamp = 0;
    };
    // A GPU copy is live while its object is: the object's anchor empties when it is destroyed.
    struct GpuMesh {
        std::shared_ptr<ObjectAnchor> owner;
        uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<size_t, size_t>> submeshes; // index offset, count
    };
    struct GpuTexture {
        std::shared_ptr<ObjectAnchor> owner; // textures
        std::weak_ptr<const CpuImage> image; // interface images
        uint64_t version = 0;
        unsigned texture = 0, fbo = 0, depth = 0;
        int width = 0, height = 0;
    };

    void Recycle(GpuTexture& g);
    Program* ProgramFor(const Shader* shader);
    GpuMesh* MeshFor(const Mesh* mesh);
    unsigned TextureFor(Texture* texture);
    unsigned ImageFor(const std::shared_ptr<const CpuImage>& image);
    GpuTexture* RenderTargetFor(RenderTexture* rt);
    void BindPass(Program& p, const CameraPass& pass, const std::vector<LightData>& lights,
                  const Color& ambient);
    void BindMaterial(Program& p, const Material& m);
    void DrawItems(std::vector<DrawItem*>& items, const CameraPass& pass,
                   const std::vector<LightData>& lights, const Color& ambient, RenderStats& stats);
    void CopyForFeedback(const CameraPass& pass, GpuTexture& target, std::vector<DrawItem>& items);

    std::unordered_map<const Shader*, Program> _programs;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const void*, GpuTexture> _textures;
    unsigned _white = 0;
    uint64_t _passCounter = 0;
    // A texture being drawn into is sampled through this copy of what it held before. Only the pass's
    // scissor is copied: a surface sampling at its own screen position reads nothing else, and other
    // samplers see older pixels outside it.
    const Texture* _feedbackSource = nullptr;
    unsigned _feedbackCopy = 0;
    int _feedbackW = 0, _feedbackH = 0;
    // Interface pass
    struct UiProgram {
        unsigned id = 0;
        int screenSize = -1;
        bool tried = false; // compiled on first use; a failed one is not tried again
    };
    // The interface program, with or without the alpha cut, compiled when first drawn.
    const UiProgram& UiProgramFor(bool alphaCut);
    UiProgram _ui[2];
    unsigned _uiVao = 0, _uiVbo = 0;
    // The screen's clear, done when first needed
    void ClearScreenIfPending(const Color& colour);
    bool _screenClearPending = false;
    int _screenW = 0, _screenH = 0;
    std::vector<float> _uiVertices;
    int _frame = 0;
};

} // namespace eng
