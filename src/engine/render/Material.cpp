#include "engine/render/Material.h"

#include "engine/core/Log.h"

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

Material::Material(const Material& source)
    : Object(source.GetName())
    , renderQueue(source.renderQueue)
    , _shader(source._shader)
    , _properties(source._properties) {}

Material* Material::Default() {
    static Material m("Standard", "Default-Material");
    return &m;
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
        if (Find(p.name)) continue;
        Slot(p.name, p.type).value = p.defaultValue;
    }
}

const Material::Property* Material::Find(const std::string& name) const {
    for (const Property& p : _properties)
        if (p.name == name) return &p;
    return nullptr;
}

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
    Slot(name, ShaderPropertyType::Float).value.x = v;
}
float Material::GetFloat(const std::string& name) const {
    const Property* p = Find(name);
    return p ? p->value.x : 0.0f;
}
void Material::SetInt(const std::string& name, int v) {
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
