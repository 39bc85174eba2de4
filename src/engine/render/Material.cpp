/*
 * Keeps a shader with a list of named values, and builds such materials from JSON. Setters go
 * through Slot, which finds an entry or appends one, so a name is held once; getters go through
 * Find and fall back to zero values. A null shader is replaced by Shader::Default() before
 * AddDefaults runs, as that reads the shader without a check.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"

namespace eng {

Material::Material(const std::string& shaderName, std::string name)
    : Object(std::move(name))
    , _shader(Shader::Find(shaderName.empty() ? "Standard" : shaderName)) {
    if (!_shader) {
        Log::Error("Material " + GetName() + ": no shader named " + shaderName + "; using Standard");
        _shader = Shader::Default();
    }
    AddDefaults();
}

Material::Material(const Shader* shader, std::string name)
    : Object(std::move(name))
    , _shader(shader ? shader : Shader::Default()) {
    AddDefaults();
}

// AddDefaults is not needed here, as the source's list already holds them. Both materials then
// refer to the same textures.
Material::Material(const Material& source)
    : Object(source.GetName())
    , renderQueue(source.renderQueue)
    , _shader(source._shader)
    , _properties(source._properties) {}

Material* Material::Default() {
    static Material m("Standard", "Default-Material");
    return &m;
}

std::unique_ptr<Material> Material::Parse(const std::string& text, const std::string& source,
                                          const TextureLookup& texture, std::string* error) {
    // Every failure returns through here, and a half-filled material is destroyed with its
    // unique_ptr, so the caller gets a complete one or none.
    auto fail = [&](const std::string& what) -> std::unique_ptr<Material> {
        if (error) *error = source + ": " + what;
        return nullptr;
    };
    nlohmann::ordered_json json;
    try {
        json = ParseJson<nlohmann::ordered_json>(text);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        return fail("unreadable JSON: " + ParseErrorText(e));
    }
    if (!json.is_object()) return fail("not a JSON object");
    const auto shaderName = json.find("shader");
    if (shaderName == json.end() || !shaderName->is_string()) return fail("\"shader\" needs a shader name");
    const Shader* shader = Shader::Find(shaderName->get<std::string>());
    if (!shader) return fail("no shader named " + shaderName->get<std::string>());
    // The constructor fills in the shader's defaults first, so the file only overrides the
    // properties it lists. `source` also becomes the material's name.
    auto m = std::make_unique<Material>(shader, source);
    if (auto q = json.find("renderQueue"); q != json.end()) {
        // 3000 passes, but 3000.0 is a floating-point number in JSON and is refused.
        if (!q->is_number_integer()) return fail("\"renderQueue\" needs a whole number");
        m->renderQueue = q->get<int>();
    }
    auto props = json.find("properties");
    if (props == json.end()) return m;
    if (!props->is_object()) return fail("\"properties\" needs an object of named values");
    for (const auto& [name, v] : props->items()) {
        const std::string where = "property '" + name + "': ";
        if (v.is_number()) {
            m->SetFloat(name, v.get<float>());
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // The fourth component starts at 1, so [1, 0, 0] is stored as (1, 0, 0, 1), for
            // vectors as well as colours.
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return fail(where + "a colour needs three or four numbers");
                c[i] = v[i].get<float>();
            }
            // The JSON looks the same for a colour and a vector, so the shader's declaration
            // decides; an undeclared name becomes a colour.
            const ShaderProperty* declared = shader->FindProperty(name);
            if (declared && declared->type == ShaderPropertyType::Vector)
                m->SetVector(name, {c[0], c[1], c[2], c[3]});
            else
                m->SetColor(name, Color(c[0], c[1], c[2], c[3]));
        } else if (v.is_null()) {
            m->SetTexture(name, nullptr);
        } else if (v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
            // The size test above refuses extra keys beside "asset", and `contains` has to come
            // before the lookup, since indexing a const object by a missing key is not allowed.
            const std::string path = v["asset"].get<std::string>();
            // An empty std::function would throw if called, so without a lookup each texture path
            // counts as not found.
            Texture* t = texture ? texture(path) : nullptr;
            if (!t) return fail(where + "no texture at " + path);
            m->SetTexture(name, t);
        } else {
            return fail(where + "expected a number, a colour [r, g, b(, a)], {\"asset\": path} or null");
        }
    }
    return m;
}

void Material::SetShader(const Shader* shader) {
    _shader = shader ? shader : Shader::Default();
    AddDefaults();
}

bool Material::SetShader(const std::string& shaderName) {
    const Shader* s = Shader::Find(shaderName);
    if (!s) {
        Log::Error("Material " + GetName() + ": no shader named " + shaderName);
        return false;
    }
    SetShader(s);
    return true;
}

void Material::AddDefaults() {
    for (const ShaderProperty& p : _shader->properties) {
        // Names already stored are skipped, which is how values survive a change of shader.
        if (Find(p.name)) continue;
        Slot(p.name, p.type).value = p.defaultValue;
    }
}

// The pointer refers into the vector, so adding a property can invalidate it.
const Material::Property* Material::Find(const std::string& name) const {
    for (const Property& p : _properties)
        if (p.name == name) return &p;
    return nullptr;
}

// `type` counts only when the entry is created; setting an existing name as another kind keeps its
// first type. The reference lasts until the next new property is added.
Material::Property& Material::Slot(const std::string& name, ShaderPropertyType type) {
    for (Property& p : _properties)
        if (p.name == name) return p;
    _properties.push_back(Property{name, type, {0, 0, 0, 0}, nullptr});
    return _properties.back();
}

void Material::SetColor(const std::string& name, const Color& c) {
    Slot(name, ShaderPropertyType::Color).value = c.ToVector();
}
Color Material::GetColor(const std::string& name) const {
    const Property* p = Find(name);
    return p ? Color(p->value.x, p->value.y, p->value.z, p->value.w) : Color::Clear();
}
void Material::SetVector(const std::string& name, const Vector4& v) {
    Slot(name, ShaderPropertyType::Vector).value = v;
}
Vector4 Material::GetVector(const std::string& name) const {
    const Property* p = Find(name);
    return p ? p->value : Vector4{0, 0, 0, 0};
}
void Material::SetFloat(const std::string& name, float v) {
    // Only x changes: on a stored colour (1, 1, 1, 1), setting 0.5 gives (0.5, 1, 1, 1).
    Slot(name, ShaderPropertyType::Float).value.x = v;
}
float Material::GetFloat(const std::string& name) const {
    const Property* p = Find(name);
    return p ? p->value.x : 0.0f;
}
void Material::SetInt(const std::string& name, int v) {
    // Floats hold whole numbers exactly up to 16777216, so 16777217 reads back as 16777216.
    Slot(name, ShaderPropertyType::Int).value.x = float(v);
}
int Material::GetInt(const std::string& name) const { return int(GetFloat(name)); }
void Material::SetTexture(const std::string& name, Texture* texture) {
    Slot(name, ShaderPropertyType::Texture).texture = texture;
}
Texture* Material::GetTexture(const std::string& name) const {
    const Property* p = Find(name);
    return p ? p->texture.Get() : nullptr;
}

} // namespace eng
