/*
 * Draws a frame with OpenGL: camera passes into the screen or a render texture, then the interface
 * on top. BeginFrame comes first and marks the screen for clearing; the first step to touch the
 * screen, at the latest EndFrame, does that clear. Draw calls ask for programs, meshes and
 * textures by object address, and these are built or uploaded on first use and again when the
 * object's version changes. Each cached mesh or texture also remembers its owner, so a dead
 * object's slot is refilled or swept. Calls need a current GL context, and most methods leave
 * shared GL state that the next one sets again.
 */
#include "engine/render/GlDevice_internal.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

// Size of the light arrays sent to a shader; with ten lights in the list, the first eight are sent
// and the last two are ignored.
constexpr int kMaxLights = 8;
constexpr size_t kMeshStride = 12; // floats per vertex: position 3, normal 3, uv 2, colour 4

// Takes positions in pixels with the origin at the bottom left. On a screen 800 wide, x = 600
// gives 600 / 800 * 2 - 1 = 0.5, and x = 0 gives -1, the left edge.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_ScreenSize;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled two ways (ALPHA_CUT): only mask writes pay for discarding see-through fragments (which
// must not mark the stencil). Plain quads read the white pixel: a second program and its driver
// variants would cost more memory than the fetch costs time.
const char* kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
    vec4 c = texture(u_Texture, v_UV) * v_Color;
#if ALPHA_CUT
    if (c.a <= 0.001) discard;
#endif
    o_Color = c;
}
)";

// What the shaders read from the bound texture: its four channels, or white with its one channel as
// alpha (glyph pages keep a byte a pixel). Set at every upload: a texture name may have held the other kind.
void SetSwizzle(bool alphaOnly) {
    const GLint all[] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    const GLint white[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alphaOnly ? white : all);
}

// Returns 0 on failure, with the driver's message in log and the shader object already deleted, so
// the caller has nothing to release.
GLuint Compile(GLenum kind, const std::string& source, const std::string& what, std::string* log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {0};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        *log = what + (kind == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 after logging the reason. The fragment shader is compiled only if the vertex shader
// succeeded, so the log holds a single failure.
GLuint Link(const std::string& vertex, const std::string& fragment, const std::string& what) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what, &log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, what, &log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error("Shader " + log);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // so the program becomes the one handle to keep.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {0};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        Log::Error("Shader " + what + " does not link: " + buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Works on the texture bound to the active unit. The minifying filter must be set because GL's
// default expects mipmaps, and a texture with level 0 alone would then be incomplete. Any filter
// but Point becomes linear, and any wrap but Repeat clamps to the edge.
void ApplySampling(FilterMode filter, TextureWrapMode wrap) {
    GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

struct PixelBox {
    GLint x, y;
    GLsizei w, h;
};
// The origin loses its fraction while the size rounds to the nearest pixel: x = 10.7 becomes 10
// and a width of 319.6 becomes 320.
PixelBox Pixels(const Rect& r) {
    return {GLint(r.x), GLint(r.y), GLsizei(r.width + 0.5f), GLsizei(r.height + 0.5f)};
}

void SetViewportAndScissor(const Rect& viewport, const Rect& scissor) {
    PixelBox v = Pixels(viewport), s = Pixels(scissor);
    glViewport(v.x, v.y, v.w, v.h);
    glScissor(s.x, s.y, s.w, s.h);
}

} // namespace

namespace {
// An empty owner counts as dead, so a slot just made by a map lookup is always filled. Comparing
// with the key also catches an anchor that no longer points at the object now asking.
bool Live(const std::shared_ptr<ObjectAnchor>& owner, const Object* key) {
    return owner && owner->object == key;
}
// Texture slots have two kinds of owner: engine objects leave an anchor, plain images only a weak
// pointer. The anchor decides whenever there is one; the image is looked at only without it.
bool Live(const std::shared_ptr<ObjectAnchor>& owner, const std::weak_ptr<const CpuImage>& image) {
    return owner ? owner->object != nullptr : !image.expired();
}
} // namespace

// A slot whose object died may be reused by a new object at the same address: start it afresh.
void GlDevice::Recycle(GpuTexture& g) {
    if (!Live(g.owner, g.image) && (g.fbo || g.depth)) {
        if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
        if (g.depth) glDeleteRenderbuffers(1, &g.depth);
        // The texture name stays in the slot, and the next upload fills it again.
        g.fbo = g.depth = 0;
        g.width = g.height = 0;
    }
}

// Needs a current GL context. Makes the white pixel that stands in for a missing texture, the
// interface's vertex layout, and the fixed state that the passes rely on without setting it again.
GlDevice::GlDevice() {
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    // Multiplying by white changes nothing, so a quad without a texture shows its plain vertex
    // colour through the ordinary interface shader.
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    ApplySampling(FilterMode::Point, TextureWrapMode::Repeat);

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // Eight floats make 32 bytes a vertex: position at byte 0, uv at byte 8, colour at byte 16.
    // DrawInterface writes its floats in this order, so change both together.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glFrontFace(GL_CW); // meshes wind clockwise seen from the front
    glCullFace(GL_BACK);
    // Less-or-equal lets a surface drawn again at exactly the same depth show over the first.
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The context must still be current, because every handle goes back through GL here.
GlDevice::~GlDevice() {
    for (auto& [key, p] : _programs)
        if (p.id) glDeleteProgram(p.id);
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [key, t] : _textures) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        glDeleteTextures(1, &t.texture);
    }
    if (_feedbackCopy) glDeleteTextures(1, &_feedbackCopy);
    glDeleteTextures(1, &_white);
    for (UiProgram& p : _ui)
        if (p.id) glDeleteProgram(p.id);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiVbo);
}

// ---- resources ------------------------------------------------------------------

// Software drivers spend megabytes on every program they compile: only the variants drawn are built.
const GlDevice::UiProgram& GlDevice::UiProgramFor(bool alphaCut) {
    UiProgram& p = _ui[alphaCut ? 1 : 0];
    if (p.tried) return p;
    // Set before building, so a failed program is not compiled and logged again for every batch.
    p.tried = true;
    // GLSL wants the version line first and the define ahead of its use, which is why kUiFragment
    // has no version line of its own.
    std::string fragment =
        std::string("#version 330 core\n#define ALPHA_CUT ") + (alphaCut ? "1" : "0") + "\n" + kUiFragment;
    p.id = Link(kUiVertex, fragment, "interface");
    if (!p.id) return p;
    // glUniform1i writes to the program in use, so it has to be selected before its sampler is
    // pointed at unit 0.
    glUseProgram(p.id);
    p.screenSize = glGetUniformLocation(p.id, "u_ScreenSize");
    glUniform1i(glGetUniformLocation(p.id, "u_Texture"), 0);
    return p;
}

// Returns the linked program for the shader's current version, or null if it does not build. A
// failure is remembered with its version, so the build is tried again only after the shader
// changes. A fresh build leaves the program in use.
GlDevice::Program* GlDevice::ProgramFor(const Shader* shader) {
    Program& p = _programs[shader];
    if (p.version == shader->Version() && (p.id || p.failed)) return p.failed ? nullptr : &p;
    if (p.id) glDeleteProgram(p.id);
    // Starting from a blank record drops the old uniform locations and the pass stamp, so BindPass
    // sends the camera and light values to the new program again.
    p = Program{};
    p.version = shader->Version();
    const std::string& vs =
        shader->vertexSource.empty() ? std::string(Shader::BuiltInVertexSource()) : shader->vertexSource;
    p.id = Link(vs, shader->fragmentSource, shader->name);
    if (!p.id) {
        p.failed = true; // logged once; its draws are skipped
        return nullptr;
    }
    glUseProgram(p.id);
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    // Samplers get units 0, 1, 2 and so on in the order GL lists them. The choice is stored in the
    // program once, and BindMaterial then only has to bind a texture to each unit.
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, GLuint(i), sizeof name, &len, &size, &type, name);
        std::string n(name, size_t(len));
        // GL reports an array under its first element, so u_LightPosition[0] is cut to
        // u_LightPosition to match the names below.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        GLint loc = glGetUniformLocation(p.id, name);
        if (n == "u_Model")
            p.model = loc;
        else if (n == "u_ViewProj")
            p.viewProj = loc;
        else if (n == "u_NormalMatrix")
            p.normalMatrix = loc;
        else if (n == "u_CameraPos")
            p.cameraPos = loc;
        else if (n == "u_ScreenSize")
            p.screenSize = loc;
        else if (n == "u_Time")
            p.time = loc;
        else if (n == "u_AmbientLight")
            p.ambient = loc;
        else if (n == "u_LightCount")
            p.lightCount = loc;
        else if (n == "u_LightPosition")
            p.lightPosition = loc;
        else if (n == "u_LightColor")
            p.lightColor = loc;
        else if (n.rfind("gl_", 0) != 0) {
            // Whatever is not an engine uniform or a GL built-in is a material property, which
            // BindMaterial looks up by this name.
            Uniform u{loc, type, n, -1};
            if (type == GL_SAMPLER_2D) {
                u.unit = unit++;
                glUniform1i(loc, u.unit);
            }
            p.properties.push_back(std::move(u));
        }
    }
    return &p;
}

// Returns the GPU copy, uploading it again if the slot is new, its former owner is gone, or the
// mesh version has moved on. The pointer refers to the map entry, so use it before the entry can
// be erased by EndFrame.
GlDevice::GpuMesh* GlDevice::MeshFor(const Mesh* mesh) {
    GpuMesh& g = _meshes[mesh];
    if (g.vao && Live(g.owner, mesh) && g.version == mesh->Version()) return &g;
    // A slot left by a dead mesh keeps its GL names, and only the contents are replaced.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.owner = mesh->Anchor();
    g.version = mesh->Version();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& uv = mesh->UVs();
    const auto& c = mesh->Colors();
    std::vector<float> data(v.size() * kMeshStride);
    for (size_t i = 0; i < v.size(); ++i) {
        float* d = &data[i * kMeshStride];
        // Normals, uvs and colours may be shorter than the positions. The missing ones become an
        // up normal, uv zero and white, so every vertex still fills its 12 floats.
        Vector3 nn = i < n.size() ? n[i] : Vector3{0, 1, 0};
        Vector2 tt = i < uv.size() ? uv[i] : Vector2{0, 0};
        Color cc = i < c.size() ? c[i] : Color::White();
        const float vals[kMeshStride] = {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z,
                                         tt.x,   tt.y,   cc.r,   cc.g, cc.b, cc.a};
        std::copy(vals, vals + kMeshStride, d);
    }
    std::vector<uint32_t> indices;
    g.submeshes.clear();
    // All submeshes share one index buffer, each remembered as first index and count. Submeshes of
    // 36 and 6 indices become (0, 36) and (36, 6). The index values stay as they are, since all
    // refer to the same vertices.
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto& t = mesh->Triangles(s);
        g.submeshes.emplace_back(indices.size(), t.size());
        indices.insert(indices.end(), t.begin(), t.end());
    }
    // The vertex array records the element buffer bound while it is active, so it has to be bound
    // before the buffers.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = GLsizei(kMeshStride * sizeof(float));
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // The offsets come out as 0, 12, 24 and 32 bytes within a 48-byte vertex, and the locations 0
    // to 3 must match the inputs of the mesh shaders.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += size_t(sizes[a]) * sizeof(float);
    }
    // Unbinding keeps a later element buffer binding from changing this mesh's record.
    glBindVertexArray(0);
    return &g;
}

// Returns a texture name for sampling. Null and texture types other than the two handled here give
// the white pixel, so the caller can bind the result without checking. An upload changes the
// binding of the active unit.
unsigned GlDevice::TextureFor(Texture* texture) {
    if (!texture) return _white;
    // Has to come before the render texture case, which would return the very texture being drawn
    // into.
    if (texture == _feedbackSource) return _feedbackCopy;
    if (auto* rt = dynamic_cast<RenderTexture*>(texture)) {
        GpuTexture* g = RenderTargetFor(rt);
        return g ? g->texture : _white;
    }
    auto* tex = dynamic_cast<Texture2D*>(texture);
    if (!tex) return _white;
    GpuTexture& g = _textures[tex];
    Recycle(g);
    // The version test is what makes a changed texture upload again; without it the old pixels
    // would stay on the GPU.
    if (g.texture && Live(g.owner, tex) && g.version == tex->Version()) return g.texture;
    if (!g.texture) glGenTextures(1, &g.texture);
    g.owner = tex->Anchor();
    g.image.reset();
    g.version = tex->Version();
    const CpuImage& img = tex->Image();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    SetSwizzle(false);
    ApplySampling(tex->filterMode, tex->wrapMode);
    // Only after glTexImage2D, which has read the pixels by the time it returns.
    tex->ReleasePixels();
    return g.texture;
}

// The counterpart of TextureFor for the interface's images, which are not engine objects and are
// told apart by address, weak pointer and version. Null, empty or incomplete images give the white
// pixel.
unsigned GlDevice::ImageFor(const std::shared_ptr<const CpuImage>& image) {
    if (!image) return _white;
    // Looks up without inserting, so an image that turns out to have no usable pixels leaves no
    // empty slot behind.
    if (auto found = _textures.find(image.get()); found != _textures.end()) {
        GpuTexture& g = found->second;
        Recycle(g);
        // All four conditions matter: a slot with an owner belonged to an engine object, and an
        // expired image means that another image once lived at this address.
        if (g.texture && !g.owner && !g.image.expired() && g.version == image->version) return g.texture;
    }
    // An image file keeps its pixels in the file until an upload needs them, and only for that upload.
    CpuImage decoded;
    const CpuImage* source = image.get();
    if (image->file && image->rgba.empty() && image->alpha.empty()) {
        decoded.width = image->width;
        decoded.height = image->height;
        decoded.file = image->file;
        ImageFile::RestorePixels(decoded);
        source = &decoded;
    }
    // Negative sizes count as zero, so they are turned away below instead of wrapping to a huge
    // number.
    const size_t pixels = size_t(std::max(source->width, 0)) * size_t(std::max(source->height, 0));
    // One byte a pixel if there is alpha data, otherwise four. A 4 by 4 image therefore needs at
    // least 16 or 64 bytes, and with fewer GL would read past the end of the buffer.
    const bool alphaOnly = !source->alpha.empty();
    if (pixels == 0 || (alphaOnly ? source->alpha.size() < pixels : source->rgba.size() < pixels * 4))
        return _white;
    GpuTexture& g = _textures[image.get()];
    Recycle(g);
    if (!g.texture) glGenTextures(1, &g.texture);
    g.owner.reset();
    // A weak pointer, so the cache does not keep the image alive; once it expires, EndFrame can
    // delete the texture.
    g.image = image;
    g.version = image->version;
    glBindTexture(GL_TEXTURE_2D, g.texture);
    // GL expects rows padded to four bytes by default. A glyph page 5 pixels wide has 5-byte rows,
    // which would be read as 8 and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source->width, source->height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     source->alpha.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width, source->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source->rgba.data());
    }
    SetSwizzle(alphaOnly);
    ApplySampling(FilterMode::Bilinear, TextureWrapMode::Clamp);
    return g.texture;
}

// Keeps colour texture, framebuffer and optional depth buffer together in one slot, and rebuilds
// their storage when the size changes or the slot's owner has died. A rebuild loses what was drawn
// before.
GlDevice::GpuTexture* GlDevice::RenderTargetFor(RenderTexture* rt) {
    GpuTexture& g = _textures[rt];
    if (g.fbo && Live(g.owner, rt) && g.width == rt->Width() && g.height == rt->Height()) return &g;
    if (!g.texture) glGenTextures(1, &g.texture);
    if (!g.fbo) glGenFramebuffers(1, &g.fbo);
    g.owner = rt->Anchor();
    g.image.reset();
    g.width = rt->Width();
    g.height = rt->Height();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    // The null pointer reserves storage without filling it; the contents are undefined until the
    // clear further down.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(rt->filterMode, rt->wrapMode);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    // Without depth bits no depth buffer is attached. A request for 16 gets 16, and every other
    // positive number gets 24.
    if (rt->DepthBits() > 0) {
        if (!g.depth) glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              rt->DepthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, g.width,
                              g.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTexture " + rt->GetName() + " cannot be drawn into on this GPU");
        return nullptr;
    }
    // Start from black, as a texture no camera has drawn yet.
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    // A scissor left on by an earlier pass would limit the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &g;
}

// ---- camera pass ------------------------------------------------------------------

void GlDevice::BeginFrame(int screenWidth, int screenHeight) {
    _screenW = screenWidth;
    _screenH = screenHeight;
    _screenClearPending = true;
    // Meshes without colours read white from the colour input.
    glVertexAttrib4f(3, 1, 1, 1, 1);
}

// The screen is cleared once a frame, merged with the first camera's clear when that camera fills it.
void GlDevice::ClearScreenIfPending(const Color& colour) {
    if (!_screenClearPending) return;
    // Lowered before the clear, so later cameras and the interface in the same frame draw over
    // what is there.
    _screenClearPending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, _screenW, _screenH);
    // glClear obeys the write masks and the scissor, so a mask left off by an earlier pass would
    // keep that buffer from being cleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// GL gives undefined results when a draw samples the texture it is writing to. If any material in
// this pass uses the target, the target is copied first, and TextureFor then hands out the copy.
// It is taken before the pass clears, so such materials see the previous picture.
void GlDevice::CopyForFeedback(const CameraPass& pass, GpuTexture& target, std::vector<DrawItem>& items) {
    _feedbackSource = nullptr;
    const Texture* rt = pass.target;
    bool sampled = false;
    for (const DrawItem& it : items) {
        for (const auto& prop : it.material->Properties())
            if (prop.texture.Get() == rt) sampled = true;
        if (sampled) break;
    }
    if (!sampled) return;
    // One copy texture serves all targets and is allocated again only when the size differs from
    // the last one.
    if (!_feedbackCopy || _feedbackW != target.width || _feedbackH != target.height) {
        if (!_feedbackCopy) glGenTextures(1, &_feedbackCopy);
        glBindTexture(GL_TEXTURE_2D, _feedbackCopy);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        ApplySampling(FilterMode::Bilinear, TextureWrapMode::Clamp);
        _feedbackW = target.width;
        _feedbackH = target.height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindTexture(GL_TEXTURE_2D, _feedbackCopy);
    // Only the pixels this pass draws can sample the copy (a sampling surface lies under them).
    PixelBox s = Pixels(pass.scissor);
    // Both edges are clamped to the target. For a target 256 wide, a scissor at x = -10 with width
    // 100 gives x0 = 0 and x1 = 90, so 90 columns are copied; a scissor wholly outside gives an
    // empty range and no copy.
    GLint x0 = std::clamp(s.x, 0, target.width), y0 = std::clamp(s.y, 0, target.height);
    GLint x1 = std::clamp(s.x + s.w, 0, target.width), y1 = std::clamp(s.y + s.h, 0, target.height);
    if (x1 > x0 && y1 > y0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x0, y0, x1 - x0, y1 - y0);
    _feedbackSource = rt;
}

// Sends the values that stay the same for a whole camera pass. The program must already be in use.
// A location below zero means the shader does not use that uniform.
void GlDevice::BindPass(Program& p, const CameraPass& pass, const std::vector<LightData>& lights,
                        const Color& ambient) {
    // Uniforms stay with their program, so returning to a program later in the same pass needs no
    // second upload. DrawCamera raises the counter, which makes every stamp stale.
    if (p.passStamp == _passCounter) return;
    p.passStamp = _passCounter;
    Matrix4x4 viewProj = pass.projection * pass.view;
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(pass.position));
    // This is the viewport's far corner rather than its size: a viewport at x = 100 with width 400
    // sends 500.
    if (p.screenSize >= 0)
        glUniform2f(p.screenSize, pass.viewport.x + pass.viewport.width,
                    pass.viewport.y + pass.viewport.height);
    if (p.time >= 0) glUniform1f(p.time, pass.time);
    if (p.ambient >= 0) glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
    int n = std::min(int(lights.size()), kMaxLights);
    if (p.lightCount >= 0) glUniform1i(p.lightCount, n);
    if (n > 0) {
        // Positions and colours are gathered into two tight arrays because glUniform4fv reads n
        // vectors in a row.
        Vector4 pos[kMaxLights], col[kMaxLights];
        for (int i = 0; i < n; ++i) {
            pos[i] = lights[size_t(i)].position;
            col[i] = lights[size_t(i)].color;
        }
        if (p.lightPosition >= 0) glUniform4fv(p.lightPosition, n, glm::value_ptr(pos[0]));
        if (p.lightColor >= 0) glUniform4fv(p.lightColor, n, glm::value_ptr(col[0]));
    }
}

// Sets every property the shader asks for, also those the material lacks: they become zero, or the
// white pixel for a texture. Skipping them would leave the previous material's value in the
// program.
void GlDevice::BindMaterial(Program& p, const Material& m) {
    for (const Uniform& u : p.properties) {
        const Material::Property* prop = m.Find(u.name);
        if (u.type == GL_SAMPLER_2D) {
            // The unit is chosen before TextureFor, since an upload in there binds to the active
            // unit and would otherwise replace the texture already bound for another sampler.
            glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            glBindTexture(GL_TEXTURE_2D, prop ? TextureFor(prop->texture.Get()) : _white);
            continue;
        }
        Vector4 v = prop ? prop->value : Vector4{0, 0, 0, 0};
        switch (u.type) {
        case GL_FLOAT:
            glUniform1f(u.location, v.x);
            break;
        case GL_INT:
        case GL_BOOL:
            // Properties are stored as floats, and an integer uniform drops the fraction: 2.9
            // arrives as 2.
            glUniform1i(u.location, int(v.x));
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
            break;
        default:
            break; // other uniform types are the shader's own business
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Draws in the given order and changes program or material only when the next item differs, so the
// sorting in DrawCamera decides how many switches there are. Blending and depth writes are the
// caller's to set.
void GlDevice::DrawItems(std::vector<DrawItem*>& items, const CameraPass& pass,
                         const std::vector<LightData>& lights, const Color& ambient, RenderStats& stats) {
    const Program* current = nullptr;
    const Material* currentMaterial = nullptr;
    for (DrawItem* it : items) {
        Program* p = ProgramFor(it->material->GetShader());
        if (!p) continue;
        GpuMesh* mesh = MeshFor(it->mesh);
        if (mesh->submeshes.empty()) continue;
        if (p != current) {
            glUseProgram(p->id);
            BindPass(*p, pass, lights, ambient);
            current = p;
            // Material values live in the program, so after a switch they are sent again even if
            // the material is the same.
            currentMaterial = nullptr;
        }
        if (it->material != currentMaterial) {
            BindMaterial(*p, *it->material);
            currentMaterial = it->material;
        }
        bool cull = !(it->twoSided || it->material->GetShader()->twoSided);
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (p->model >= 0) glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(it->model));
        if (p->normalMatrix >= 0) {
            // The inverse transpose keeps normals at right angles to a stretched surface. Scaling
            // x by 2 scales the normal's x by 0.5, where the model matrix itself would tilt it the
            // wrong way.
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it->model)));
            glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
        }
        // A submesh number past the end falls back to the last one: number 5 on a mesh with two
        // submeshes draws number 1.
        auto [offset, count] =
            mesh->submeshes[size_t(std::min(it->submesh, int(mesh->submeshes.size()) - 1))];
        if (count == 0) continue;
        // Bound only now because MeshFor unbinds the vertex array after an upload.
        glBindVertexArray(mesh->vao);
        // With a buffer bound, the last argument is a byte offset: a submesh starting at index 36
        // begins at byte 144.
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(offset * sizeof(uint32_t)));
        stats.drawCalls++;
        stats.triangles += int(count / 3);
    }
    glBindVertexArray(0);
}

// Runs one camera: picks the target, clears what the camera asks for, then draws opaque items
// before blended ones. The order matters, because blended surfaces mix with the colour already
// there and are hidden by the depth the opaque ones wrote.
void GlDevice::DrawCamera(const CameraPass& pass, std::vector<DrawItem>& items,
                          const std::vector<LightData>& lights, const Color& ambient, RenderStats& stats) {
    ++_passCounter;
    _feedbackSource = nullptr;
    bool skipClear = false;
    if (pass.target) {
        GpuTexture* target = RenderTargetFor(pass.target);
        if (!target) return;
        CopyForFeedback(pass, *target, items);
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    } else {
        // Only a solid background over the whole screen can share the frame's first clear. On an
        // 800 by 600 screen, a camera of that size clears once to its own colour; one 400 wide
        // first has the screen turned black, then clears its own half.
        bool fills = pass.clearFlags == CameraClearFlags::SolidColor && pass.scissor.x <= 0 &&
                     pass.scissor.y <= 0 && pass.scissor.width >= float(_screenW) &&
                     pass.scissor.height >= float(_screenH);
        // Read before ClearScreenIfPending lowers the flag. A second full-screen camera finds it
        // lowered and clears for itself.
        skipClear = fills && _screenClearPending;
        ClearScreenIfPending(fills ? pass.background : Color::Black());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SetViewportAndScissor(pass.viewport, pass.scissor);
    // Enabled before the clear, so a camera with a partial view leaves the rest of its target
    // alone.
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The screen's first clear of the frame may have done this camera's already.
    if (!skipClear && pass.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (!skipClear && pass.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);

    // Queues from 2500 up are blended, the rest opaque. The lists hold pointers into items, which
    // must not grow while they are in use.
    std::vector<DrawItem*> opaque, blended;
    for (DrawItem& it : items)
        (it.material->RenderQueue() >= 2500 ? blended : opaque).push_back(&it);
    // Opaque: by program, then front to back so hidden surfaces cost little.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
        int qa = a->material->RenderQueue(), qb = b->material->RenderQueue();
        if (qa != qb) return qa < qb;
        if (a->material->GetShader() != b->material->GetShader())
            return a->material->GetShader() < b->material->GetShader();
        return a->distance < b->distance;
    });
    // Far to near, because each blended surface needs those behind it drawn already: distance 9
    // goes before distance 5. Program changes are not spared here, as grouping them would break
    // that order. Equal distances keep the order they were submitted in.
    std::stable_sort(blended.begin(), blended.end(), [](const DrawItem* a, const DrawItem* b) {
        int qa = a->material->RenderQueue(), qb = b->material->RenderQueue();
        if (qa != qb) return qa < qb;
        return a->distance > b->distance;
    });

    glDisable(GL_BLEND);
    DrawItems(opaque, pass, lights, ambient, stats);
    glEnable(GL_BLEND);
    // Blended items still test depth but do not write it, so one does not hide another that is
    // drawn after it.
    glDepthMask(GL_FALSE);
    DrawItems(blended, pass, lights, ambient, stats);
    // Turned on again because a depth clear has no effect while depth writing is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _feedbackSource = nullptr;
}

// ---- interface pass ------------------------------------------------------------------

void GlDevice::DrawInterface(const UiDrawList& list, int screenWidth, int screenHeight, RenderStats& stats) {
    ClearScreenIfPending(Color::Black());
    if (list.quads.empty()) return;
    _uiVertices.clear();
    // Six vertices of eight floats for each quad. The vector is a member, so its memory is kept
    // from frame to frame.
    _uiVertices.reserve(list.quads.size() * 6 * 8);
    for (const UiQuad& q : list.quads) {
        const Vector2 box[4] = {
            {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
        const Vector2* uv = q.hasCornerUvs ? q.cornerUvs : box;
        // Two triangles over the corners 0-1-2 and 0-2-3. The corners must run around the quad in
        // the same order as the uvs in box, or the picture would be twisted.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const float v[8] = {q.corners[k].x, q.corners[k].y, uv[k].x,   uv[k].y,
                                q.color.r,      q.color.g,      q.color.b, q.color.a};
            _uiVertices.insert(_uiVertices.end(), v, v + 8);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // Uploaded whole, once; the batches below only pick ranges from it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_uiVertices.size() * sizeof(float)), _uiVertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);

    // The stencil was cleared with the screen when the frame began.
    size_t start = 0;
    const size_t n = list.quads.size();
    while (start < n) {
        const UiQuad& first = list.quads[start];
        // A batch: consecutive quads that share texture, clipping, stencil use and colour writing.
        size_t end = start + 1;
        while (end < n) {
            const UiQuad& q = list.quads[end];
            if (q.texture != first.texture || q.clip != first.clip ||
                (q.clip && !(q.clipRect == first.clipRect)) || q.stencil != first.stencil ||
                q.stencilRef != first.stencilRef || q.colorWrite != first.colorWrite)
                break;
            ++end;
        }
        // A negative size is a GL error and would leave the previous rectangle in force, so it is
        // raised to zero, which hides the batch.
        if (first.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(first.clipRect.x), GLint(first.clipRect.y),
                      GLsizei(std::max(first.clipRect.width, 0.0f)),
                      GLsizei(std::max(first.clipRect.height, 0.0f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (first.stencil == StencilOp::None) {
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_STENCIL_TEST);
            // The mask has to be open for Write to change the stencil; the two tests keep its
            // value whatever the outcome.
            glStencilMask(0xFF);
            GLint ref = first.stencilRef;
            switch (first.stencil) {
            case StencilOp::Write:
                glStencilFunc(GL_ALWAYS, ref, 0xFF);
                // Each fragment that survives the alpha cut stores ref. With colour writing off as
                // well, such a quad shapes a mask without being seen.
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                break;
            case StencilOp::TestEqual:
                glStencilFunc(GL_EQUAL, ref, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                break;
            case StencilOp::TestNotEqual:
                glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                break;
            case StencilOp::None:
                break;
            }
        }
        const UiProgram& program = UiProgramFor(first.stencil == StencilOp::Write);
        // Without a program the batch is passed over, and start must still advance or the loop
        // would not end.
        if (!program.id) {
            start = end;
            continue;
        }
        glUseProgram(program.id);
        glUniform2f(program.screenSize, float(screenWidth), float(screenHeight));
        GLboolean writeColour = first.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(writeColour, writeColour, writeColour, writeColour);
        glBindTexture(GL_TEXTURE_2D, ImageFor(first.texture));
        // Every quad is six vertices, so a batch of quads 2 to 4 has start 2 and end 5, and draws
        // 18 vertices from vertex 12.
        glDrawArrays(GL_TRIANGLES, GLint(start * 6), GLsizei((end - start) * 6));
        stats.drawCalls++;
        start = end;
    }
    stats.uiQuads += int(n);
    // A last batch with colour writing off would otherwise leave the colour mask closed for
    // whoever draws next.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// ---- frame end ------------------------------------------------------------------

void GlDevice::EndFrame() {
    ClearScreenIfPending(Color::Black());
    // Sweep now and then: GPU copies whose objects are gone.
    if (++_frame % 60 != 0) return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh must match its key, while a texture slot below needs only a living owner or
        // image.
        if (Live(it->second.owner, it->first)) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        // erase returns the next entry, so the iterator moves forward by hand only when an entry
        // is kept.
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (Live(it->second.owner, it->second.image)) {
            ++it;
            continue;
        }
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        glDeleteTextures(1, &it->second.texture);
        it = _textures.erase(it);
    }
}

// Reads the back buffer, so it belongs after drawing and before the buffers are swapped. GL
// delivers the bottom row first, and out keeps that order.
bool GlDevice::ReadScreen(CpuImage& out, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    ClearScreenIfPending(Color::Black());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are written without padding, which matches the buffer size of width * height * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    out.width = width;
    out.height = height;
    out.rgba.resize(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // The screen has no meaningful alpha.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    // The changed version makes ImageFor upload the new pixels if this image has been shown
    // before.
    ++out.version;
    return glGetError() == GL_NO_ERROR;
}

} // namespace eng
