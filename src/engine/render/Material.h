#pragma once
// Material: a shader and the values of its properties, by name. Shared by
// every renderer that uses it; Renderer::GetMaterial() gives a renderer a
// copy of its own. A new material starts with its shader's defaults.
// Textures are referred to, not owned.
//
// Colours and vectors share one kind of value, as do floats and ints (an int
// reads back the truncated float); a property the shader does not read is
// kept all the same. Reading a property never set gives zero (clear, null).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

class Material : public Object {
public:
    // With the shader of that name ("Standard" when empty or unknown, with an error for unknown).
    explicit Material(const std::string& shaderName = "Standard", std::string name = "Material");
    explicit Material(const Shader* shader, std::string name = "Material");
    // A copy of every property with an identity of its own.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    // A material with a white Standard shader, shared by renderers that have none (do not change it).
    static Material* Default();

    // Material files (JSON):
    //   {"shader": "Standard", "renderQueue": 3000,
    //    "properties": {"_Color": [1, 0, 0, 1], "_Y": 0.5, "_MainTex": {"asset": "textures/wood.png"}}}
    // A number is a float or int property, three or four numbers a colour, {"asset": path} or null
    // a texture. `texture` finds a texture by asset path (nullptr when it cannot). On a problem,
    // `error` names the file and the property and nullptr is returned.
    using TextureLookup = std::function<Texture*(const std::string& path)>;
    static std::unique_ptr<Material> Parse(const std::string& text, const std::string& source,
                                           const TextureLookup& texture, std::string* error);

    // Shader
    const Shader* GetShader() const { return _shader; }
    // Switches shader, keeping the values already set and adding the new shader's defaults.
    void SetShader(const Shader* shader);
    // As above by name; false (error logged, shader unchanged) when no shader has that name.
    bool SetShader(const std::string& shaderName);
    // Render queue; -1 takes the shader's.
    int renderQueue = -1;
    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : _shader->RenderQueue(); }

    // Properties by name
    bool HasProperty(const std::string& name) const { return Find(name) != nullptr; }
    void SetColor(const std::string& name, const Color& c);
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& v);
    Vector4 GetVector(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int v);
    int GetInt(const std::string& name) const;
    void SetTexture(const std::string& name, Texture* texture);
    Texture* GetTexture(const std::string& name) const;

    // The main colour (_Color) and texture (_MainTex)
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    // Stored values, in the order they were first set
    struct Property {
        std::string name;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vector4 value{0, 0, 0, 0};
        Ref<Texture> texture;
    };
    const std::vector<Property>& Properties() const { return _properties; }
    const Property* Find(const std::string& name) const;

private:
    Property& Slot(const std::string& name, ShaderPropertyType type);
    void AddDefaults();

    const Shader* _shader;
    std::vector<Property> _properties;
};

} // namespace eng
