#include "engine/ui/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

// A face reads its font file mapped, not copied: only the tables and glyphs it looks at take memory, a
// few pages of a font's hundreds of kilobytes (and a fallback face is seldom asked at all).
struct Font::Face {
    std::string file;
    std::vector<unsigned char> data; // the bytes, when the font was handed over in memory
    const unsigned char* mapped = nullptr;
    size_t mappedSize = 0;
    stbtt_fontinfo info{};
    float unitScale = 0; // em scale for size 1
    int ascent = 0, descent = 0, lineGap = 0;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (mapped) munmap(const_cast<unsigned char*>(mapped), mappedSize);
    }
};

namespace {

const char* const kSystemFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto"};
const char* const kDefaultFace = "DejaVuSans";
const char* const kFallbackFaces[] = {"NotoSansDevanagari-Regular", "NotoSansThai-Regular"};

bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool IsFontPath(const std::string& name) {
    return EndsWith(name, ".ttf") || EndsWith(name, ".otf") || name.find('/') != std::string::npos;
}

std::shared_ptr<const Font::Face> InitFace(std::shared_ptr<Font::Face> face, const unsigned char* bytes) {
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) return nullptr;
    face->unitScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return face;
}

std::shared_ptr<const Font::Face> FaceFromBytes(std::string file, const std::string& bytes) {
    auto face = std::make_shared<Font::Face>();
    face->file = std::move(file);
    face->data.assign(bytes.begin(), bytes.end());
    return InitFace(face, face->data.data());
}

// The face of a font file on disk, mapped; nullptr when it cannot be read or is no font.
std::shared_ptr<const Font::Face> FaceFromFile(const std::string& path, std::string name) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* at = fstat(fd, &st) == 0 && st.st_size > 0
                   ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                   : MAP_FAILED;
    close(fd);
    if (at == MAP_FAILED) return nullptr;
    auto face = std::make_shared<Font::Face>();
    face->file = std::move(name);
    face->mapped = static_cast<const unsigned char*>(at);
    face->mappedSize = size_t(st.st_size);
    return InitFace(face, face->mapped);
}

struct FontCache {
    std::map<std::string, std::shared_ptr<const Font::Face>> faces; // system faces by name
    std::map<std::string, std::unique_ptr<Font>> fonts;             // system fonts by name
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

// A face of the system font folders by name, or nullptr.
std::shared_ptr<const Font::Face> SystemFace(const std::string& name) {
    auto& faces = Cache().faces;
    if (auto it = faces.find(name); it != faces.end()) return it->second;
    std::shared_ptr<const Font::Face> face;
    for (const char* dir : kSystemFontDirs) {
        std::string file = std::string(dir) + "/" + name + ".ttf";
        if ((face = FaceFromFile(file, file))) break;
    }
    faces[name] = face;
    return face;
}

// The font itself first, then the faces for what it lacks.
std::vector<std::shared_ptr<const Font::Face>> WithFallbacks(std::shared_ptr<const Font::Face> primary) {
    std::vector<std::shared_ptr<const Font::Face>> faces{primary};
    std::vector<std::string> names{kDefaultFace};
    for (const char* f : kFallbackFaces)
        names.emplace_back(f);
    for (const std::string& n : names)
        if (auto face = SystemFace(n); face && face != primary) faces.push_back(face);
    return faces;
}

// The system face an assets font file is a copy of (same name, size and header: its checksum and
// dates), or nullptr. Texts without a font use the system face: with one face for both, the file is
// mapped once and their glyphs are rasterized and kept once.
std::shared_ptr<const Font::Face> SystemCopyOf(const Font::Face& face, const std::string& path) {
    constexpr int HeadBytes = 36; // version, revision, checksum adjustment, magic, flags, units, dates
    if (!face.mapped || face.info.head <= 0) return nullptr;
    auto system = SystemFace(std::filesystem::path(path).stem().string());
    if (!system || !system->mapped || system->mappedSize != face.mappedSize || system->info.head <= 0 ||
        size_t(face.info.head) + HeadBytes > face.mappedSize ||
        size_t(system->info.head) + HeadBytes > system->mappedSize)
        return nullptr;
    const bool same =
        std::memcmp(face.mapped + face.info.head, system->mapped + system->info.head, HeadBytes) == 0;
    return same ? system : nullptr;
}

// Font files asked for as fonts (fonts/*.ttf in the assets folder).
const bool kLoaderRegistered = [] {
    AssetDatabase::RegisterLoader<Font>([](const std::string& path, const std::string& bytes,
                                           AssetDatabase& assets,
                                           std::vector<LoadError>& errors) -> std::unique_ptr<Object> {
        // A file of the assets folder is mapped; a text added in memory is kept as it is.
        auto face = assets.HasFileText(path) ? nullptr : FaceFromFile(assets.Root() + "/" + path, path);
        if (face)
            if (auto system = SystemCopyOf(*face, path)) face = system;
        if (!face) face = FaceFromBytes(path, bytes);
        if (!face) {
            errors.push_back({path, "", "", "not a TrueType or OpenType font"});
            return nullptr;
        }
        return std::make_unique<Font>(path, WithFallbacks(face));
    });
    return true;
}();

void LogMissing(const std::string& name) {
    Log::Error("Font: no font '" + name + "' (a name such as DejaVuSans or a .ttf path under the assets)");
}

} // namespace

ENG_REFLECT(Font, eng::Object) {}

Font::Font(std::string name, std::vector<std::shared_ptr<const Face>> faces)
    : Object(std::move(name))
    , _faces(std::move(faces)) {}

Font::~Font() = default;

Font* Font::Load(const std::string& name) {
    World* world = World::Current();
    if (IsFontPath(name)) {
        if (!world) {
            LogMissing(name);
            return nullptr;
        }
        return AssetDatabase::Of(*world).Load<Font>(name);
    }
    if (name.empty() || name.find('.') != std::string::npos) {
        LogMissing(name);
        return nullptr;
    }
    // A font of the assets folder goes before a system font of the same name.
    if (world) {
        AssetDatabase& assets = AssetDatabase::Of(*world);
        std::string path = "fonts/" + name + ".ttf";
        if (std::filesystem::exists(std::filesystem::path(assets.Root()) / path))
            return assets.Load<Font>(path);
    }
    Font* font = SystemFont(name);
    if (!font) LogMissing(name);
    return font;
}

Font* Font::SystemFont(const std::string& name) {
    auto& fonts = Cache().fonts;
    if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
    auto primary = SystemFace(name);
    if (!primary) return nullptr;
    auto& slot = fonts[name];
    slot = std::make_unique<Font>(name, WithFallbacks(primary));
    return slot.get();
}

Font* Font::Default() {
    // The system's DejaVu, never a file of the assets folder: it outlives every world.
    static Font* font = [] {
        Font* f = SystemFont(kDefaultFace);
        if (!f) LogMissing(kDefaultFace);
        return f;
    }();
    return font;
}

float Font::LineHeight(float size) const {
    if (_faces.empty()) return size;
    const Face& f = *_faces[0];
    return float(f.ascent - f.descent + f.lineGap) * f.unitScale * size;
}

float Font::Ascent(float size) const {
    if (_faces.empty()) return size * 0.8f;
    return float(_faces[0]->ascent) * _faces[0]->unitScale * size;
}

const Font::CachedGlyph& Font::Lookup(uint32_t cp) const {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    // Entered before the fallbacks are asked, so a missing fallback cannot recurse.
    CachedGlyph& slot = _glyphs[cp];
    for (size_t i = 0; i < _faces.size(); ++i) {
        int index = stbtt_FindGlyphIndex(&_faces[i]->info, int(cp));
        if (index == 0) continue;
        slot.ref = {int(i), index};
        return slot;
    }
    // Missing everywhere: the replacement character, else a question mark.
    GlyphRef fallback = Lookup(0xFFFD).ref;
    if (fallback.face < 0) fallback = Lookup('?').ref;
    _glyphs[cp].ref = fallback;
    return _glyphs[cp];
}

Font::GlyphRef Font::FindGlyph(uint32_t cp) const { return Lookup(cp).ref; }

float Font::Advance(GlyphRef g, float size) const {
    if (g.face < 0 || g.face >= int(_faces.size())) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_faces[size_t(g.face)]->info, g.index, &advance, &bearing);
    return float(advance) * _faces[size_t(g.face)]->unitScale * size;
}

float Font::Kerning(GlyphRef a, GlyphRef b, float size) const {
    if (a.face < 0 || a.face != b.face || a.face >= int(_faces.size())) return 0;
    const Face& f = *_faces[size_t(a.face)];
    return float(stbtt_GetGlyphKernAdvance(&f.info, a.index, b.index)) * f.unitScale * size;
}

const std::shared_ptr<const Font::Face>& Font::FaceKey(int face) const {
    static const std::shared_ptr<const Face> none;
    return (face >= 0 && face < int(_faces.size())) ? _faces[size_t(face)] : none;
}

Font::Bitmap Font::Rasterize(GlyphRef g, int pixelSize) const {
    Bitmap b;
    if (g.face < 0 || g.face >= int(_faces.size()) || pixelSize <= 0) return b;
    const Face& f = *_faces[size_t(g.face)];
    float scale = f.unitScale * float(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.x0 = x0;
    b.y0 = y0;
    if (b.width == 0 || b.height == 0) return b;
    b.coverage.assign(size_t(b.width) * size_t(b.height), 0);
    stbtt_MakeGlyphBitmap(&f.info, b.coverage.data(), b.width, b.height, b.width, scale, scale, g.index);
    return b;
}

} // namespace eng
