/*
 * Checks materials from three sides: values set by name on one object, copies made by renderers,
 * and parsing from JSON. A material starts with its shader's defaults, and values that were set
 * stay on top of them when the shader changes. A renderer hands out a shared material until its
 * own is asked for, and from then on uses a private copy. Parsing gives either a finished material
 * or null with an exact message.
 */
#include <gtest/gtest.h>

#include "engine/render/CreatePrimitive.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace eng;

TEST(Material, StartsWithShaderDefaultsAndStoresPropertiesByName) {
    // The world also collects log entries, which the check for the unknown shader reads below.
    test::TestWorld world;
    Material m("Standard");
    EXPECT_EQ(m.GetColor(), Color::White());
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.GetMainTexture(), nullptr);

    Texture2D tex2(2, 2);
    Texture2D* tex = &tex2;
    m.SetColor("_TopColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
    m.SetFloat("_Y", 0.75f);
    m.SetInt("_DrawingFlag", 1);
    m.SetVector("_Offset", {1, 2, 3, 4});
    m.SetTexture("_MainTex", tex);
    m.SetFloat("_Level", 2.9f);
    EXPECT_EQ(m.GetColor("_TopColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Y"), 0.75f);
    EXPECT_EQ(m.GetInt("_DrawingFlag"), 1);
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetMainTexture(), tex);
    // Reading 2.9 as an int cuts off the fraction and does not round to 3.
    EXPECT_EQ(m.GetInt("_Level"), 2);              // ints and floats share a value
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f); // never set
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());

    // A new shader keeps what was set and brings its own defaults.
    m.SetColor(Color::Red());
    ASSERT_TRUE(m.SetShader("Portal/Surface"));
    EXPECT_EQ(m.GetColor(), Color::Red());
    EXPECT_TRUE(m.HasProperty("_DrawingFlag"));
    // A failed change is reported by the return value and the log, and the material keeps the
    // shader it had.
    EXPECT_FALSE(m.SetShader("No/Such"));
    EXPECT_EQ(m.GetShader()->name, "Portal/Surface");
    // The first word is the type and the second the object's name, which is also "Material"
    // because none was given.
    EXPECT_TRUE(world.log.Has(LogLevel::Error, "Material Material: no shader named No/Such"));

    // A constructor cannot return failure as SetShader does, so an unknown shader name gives the
    // default shader and the object stays usable.
    Material fallback("Nope", "Rope");
    EXPECT_EQ(fallback.GetShader(), Shader::Default());
    EXPECT_EQ(fallback.RenderQueue(), RenderQueueGeometry);
    EXPECT_EQ(Material("Transparent").RenderQueue(), RenderQueueTransparent);
}

TEST(Material, RendererCopyIsItsOwnAndLeavesTheSharedOneAlone) {
    test::TestWorld world;
    Material blue("Standard", "Blue");
    Material* shared = &blue;
    shared->SetColor(Color::Blue());
    auto* a = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    // The second renderer is the control: it must keep the shared material and its blue colour
    // whatever happens to the first.
    auto* b = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call makes the copy and puts it on the renderer, which is why GetSharedMaterial
    // returns the copy too from now on. Calling it just to read a colour therefore already ends
    // the sharing.
    Material* own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetName(), "Blue (Instance)");
    EXPECT_EQ(own->GetColor(), Color::Blue());
    own->SetColor(Color::Red());
    EXPECT_EQ(a->GetMaterial(), own); // made once
    EXPECT_EQ(a->GetSharedMaterial(), own);
    EXPECT_EQ(b->GetSharedMaterial(), shared);
    EXPECT_EQ(shared->GetColor(), Color::Blue());

    // Putting a material on the renderer: the next read copies that one.
    Material green("Standard", "Green");
    a->SetMaterial(&green);
    Material* second = a->GetMaterial();
    EXPECT_NE(second, &green);
    // A new material on the renderer makes the earlier copy out of date, so it must not be
    // returned again.
    EXPECT_NE(second, own);
    EXPECT_EQ(second->GetName(), "Green (Instance)");
    EXPECT_EQ(own->GetColor(), Color::Red()); // an earlier copy lives on with the renderer

    // Every slot gets its own copy, and the default material is never changed.
    a->SetSharedMaterials({shared, nullptr});
    auto all = a->GetMaterials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], shared);
    EXPECT_NE(all[1], Material::Default());
    all[1]->SetColor(Color::Black());
    EXPECT_EQ(Material::Default()->GetColor(), Color::White());
}

TEST(Material, FilesNameTheShaderAndTheirProperties) {
    Texture2D wood(1, 1, "wood");
    // Stands in for the asset loader: parsing asks it for each texture path, and null means there
    // is no such texture.
    auto lookup = [&](const std::string& path) -> Texture* {
        return path == "textures/wood.png" ? &wood : nullptr;
    };
    std::string error;
    // The colour has three numbers, so alpha is filled in as 1 and the result equals Color::Red().
    // The queue 3100 in the file takes precedence over the one the shader would give.
    auto m = Material::Parse(R"({"shader": "Transparent", "renderQueue": 3100,
        "properties": {"_Color": [1, 0, 0], "_Y": 0.25, "_DrawingFlag": 1, "_MainTex": {"asset": "textures/wood.png"}}})",
                             "materials/glass.json", lookup, &error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->GetShader()->name, "Transparent");
    EXPECT_EQ(m->RenderQueue(), 3100);
    EXPECT_EQ(m->GetColor(), Color::Red());
    EXPECT_FLOAT_EQ(m->GetFloat("_Y"), 0.25f);
    EXPECT_EQ(m->GetInt("_DrawingFlag"), 1);
    EXPECT_EQ(m->GetMainTexture(), &wood);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Black()); // the shader's default
    EXPECT_EQ(m->GetName(), "materials/glass.json");

    // Each text has one mistake. The messages are compared in full, so they must name the file,
    // and the property where one is at fault.
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"[1]", "m.json: not a JSON object"},
        {R"({"properties": {}})", "m.json: \"shader\" needs a shader name"},
        {R"({"shader": "Glow"})", "m.json: no shader named Glow"},
        {R"({"shader": "Standard", "properties": {"_Color": [1, "x", 0]}})",
         "m.json: property '_Color': a colour needs three or four numbers"},
        {R"({"shader": "Standard", "properties": {"_MainTex": {"asset": "textures/none.png"}}})",
         "m.json: property '_MainTex': no texture at textures/none.png"},
        {R"({"shader": "Standard", "properties": {"_Y": "high"}})",
         "m.json: property '_Y': expected a number, a colour [r, g, b(, a)], {\"asset\": path} or null"},
    };
    // The same error string is used throughout, so each failure must replace the old message and
    // not add to it.
    for (const Bad& b : bad) {
        EXPECT_EQ(Material::Parse(b.text, "m.json", lookup, &error), nullptr) << b.text;
        EXPECT_EQ(error, b.error);
    }
}
