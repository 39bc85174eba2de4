/*
 * Checks how registered types turn JSON into field values and back, and how methods are called by
 * name. Record types cover the value kinds: Read parses text into a record and returns the errors,
 * Write produces JSON from one, and the tests compare both directions. Two related components then
 * cover inherited and hidden fields and argument conversion. Those tests set up a TestWorld first,
 * since their components are added to game objects.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "support/TestWorld.h"

namespace {

// The gap between 0 and 3 makes a value differ from its position, so "mood": 3 and the map key "3"
// can only reach Angry through the enumerator's number.
enum class Mood { Calm = 0, Angry = 3 };

struct Inner : eng::Record {
    ENG_TYPE(Inner)
public:
    int count = 1;
    std::string label = "x";
};
ENG_REFLECT(Inner, eng::Record) {
    ENG_FIELD(count);
    ENG_FIELD(label);
}

// One field of every value kind.
struct AllKinds : eng::Record {
    ENG_TYPE(AllKinds)
public:
    bool flag = false;
    int number = 0;
    uint8_t small = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Mood mood = Mood::Calm;
    eng::Vector2 v2{};
    eng::Vector3 v3{};
    eng::Vector4 v4{};
    glm::ivec2 cell{};
    eng::Quaternion rotation{1, 0, 0, 0};
    eng::Color tint;
    std::vector<int> numbers;
    std::vector<bool> flags;
    std::array<float, 3> triple{};
    std::optional<int> maybe;
    std::map<std::string, float> byName;
    std::map<Mood, std::string> byMood;
    Inner inner;
    std::vector<Inner> inners;
    std::vector<std::vector<eng::Vector2>> paths;
};
ENG_REFLECT(AllKinds, eng::Record) {
    ENG_FIELD(flag);
    ENG_FIELD(number);
    ENG_FIELD(small);
    ENG_FIELD(big);
    ENG_FIELD(ratio);
    ENG_FIELD(precise);
    ENG_FIELD(text);
    ENG_FIELD(mood);
    ENG_FIELD(v2);
    ENG_FIELD(v3);
    ENG_FIELD(v4);
    ENG_FIELD(cell);
    ENG_FIELD(rotation);
    ENG_FIELD(tint);
    ENG_FIELD(numbers);
    ENG_FIELD(flags);
    ENG_FIELD(triple);
    ENG_FIELD(maybe);
    ENG_FIELD(byName);
    ENG_FIELD(byMood);
    ENG_FIELD(inner);
    ENG_FIELD(inners);
    ENG_FIELD(paths);
}

// A record declared inside another class registers as "Outer.Inner"; its name may repeat elsewhere.
struct Holder {
    struct Settings : eng::Record {
        ENG_TYPE(Settings)
    public:
        int level = 1;
    };
};
ENG_REFLECT_NESTED(Holder, Settings, eng::Record) { ENG_FIELD(level); }

// The reference leads to the registry's own entry, so results can be compared by address, as the
// checks on Base() do.
const eng::TypeInfo& Info(std::string_view name) {
    const eng::TypeInfo* t = eng::TypeRegistry::Instance().Find(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
}

// A null target turns the context's second argument on, which checks the text without storing
// anything. Errors carry the made-up name test.json. The text has to be well-formed JSON, because
// parsing happens before the context can collect anything.
std::vector<eng::LoadError> Read(const eng::TypeInfo& type, eng::Record* target, const char* text) {
    eng::ReadContext ctx("test.json", target == nullptr);
    eng::ReadFields(type, target, eng::Json::parse(text), ctx);
    return ctx.TakeErrors();
}

// The source arrives as its base class, so type has to describe the record's real class.
eng::Json Write(const eng::TypeInfo& type, const eng::Record& source) {
    eng::WriteContext ctx;
    eng::Json out;
    eng::WriteFields(type, &source, out, ctx);
    return out;
}

TEST(Reflection, EveryValueKindRoundTrips) {
    // Some values sit on edges: 255 is the largest uint8_t, and 9007199254740993 is 2^53 + 1,
    // which a double would round to 9007199254740992. The empty list inside paths checks that an
    // inner list without elements survives too.
    const char* text = R"({
        "flag": true, "number": -7, "small": 255, "big": 9007199254740993, "ratio": 0.1,
        "precise": 0.1, "text": "h\u00e9llo \"q\"", "mood": 3,
        "v2": [1.5, -2.0], "v3": [1.0, 2.0, 3.0], "v4": [1.0, 2.0, 3.0, 4.0], "cell": [3, -4],
        "rotation": [0.0, 0.7071068, 0.0, 0.7071068], "tint": [1.0, 0.5, 0.25, 0.75],
        "numbers": [1, 2, 3], "flags": [true, false, true], "triple": [0.5, 1.0, 1.5], "maybe": 4,
        "byName": {"b": 2.0, "a": 1.0}, "byMood": {"0": "calm", "3": "angry"},
        "inner": {"count": 5, "label": "five"},
        "inners": [{"count": 1, "label": "one"}, {"count": 2, "label": "two"}],
        "paths": [[[0.0, 1.0]], []]
    })";
    AllKinds a;
    const eng::TypeInfo& type = Info("AllKinds");
    EXPECT_TRUE(Read(type, &a, text).empty());

    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.number, -7);
    EXPECT_EQ(a.small, 255);
    EXPECT_EQ(a.big, 9007199254740993LL); // not squeezed through a double
    EXPECT_EQ(a.ratio, 0.1f);
    EXPECT_EQ(a.precise, 0.1);
    EXPECT_EQ(a.text, "h\xc3\xa9llo \"q\"");
    EXPECT_EQ(a.mood, Mood::Angry);
    EXPECT_EQ(a.cell, glm::ivec2(3, -4));
    // If the list were read with w first, w would be 0.0 here.
    EXPECT_FLOAT_EQ(a.rotation.w, 0.7071068f);
    EXPECT_EQ(a.tint, eng::Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(a.flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(a.maybe, 4);
    EXPECT_EQ(a.byMood.at(Mood::Angry), "angry");
    EXPECT_EQ(a.inners[1].label, "two");
    EXPECT_EQ(a.paths[0][0], eng::Vector2(0, 1));

    // Writing gives the same data back (maps in key order), floats in their short form.
    eng::Json expected = eng::Json::parse(text);
    // The text lists b before a, but std::map iterates a first, so the expected entry is replaced
    // by one in map order.
    expected["byName"] = eng::Json::parse(R"({"a": 1.0, "b": 2.0})");
    EXPECT_EQ(Write(type, a), expected);
    // 0.1f widened to a double prints as 0.10000000149011612. Finding 0.1 directly followed by a
    // comma shows that the short float form was written.
    EXPECT_NE(Write(type, a).dump().find("\"ratio\":0.1,"), std::string::npos);

    // The second trip goes through dumped text. AllKinds has no equality operator, so the two
    // records are compared by the JSON they write.
    AllKinds b;
    EXPECT_TRUE(Read(type, &b, Write(type, a).dump().c_str()).empty());
    EXPECT_EQ(Write(type, b), Write(type, a));
}

TEST(Reflection, NestedClassesRegisterUnderOuterDotInner) {
    const eng::TypeInfo* t = eng::TypeRegistry::Instance().Find(std::type_index(typeid(Holder::Settings)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Holder.Settings");
    // Looking up by C++ type and by dotted name must give the same entry, not two copies.
    EXPECT_EQ(eng::TypeRegistry::Instance().Find("Holder.Settings"), t);
    Holder::Settings s;
    EXPECT_TRUE(Read(*t, &s, R"({"level": 4})").empty());
    EXPECT_EQ(s.level, 4);
}

TEST(Reflection, MissingFieldsKeepDefaultsAndShortFormsExpand) {
    AllKinds a;
    // Both values differ from the class defaults, 0 and "x", so a reader that reset absent fields
    // would be caught as well as one that overwrote them.
    a.number = 42;
    a.inner.label = "kept";
    const eng::TypeInfo& type = Info("AllKinds");
    // Three numbers are enough for a color, whose alpha becomes 1, and for a rotation, which is
    // then taken as Euler angles in degrees. Null is accepted for an optional and leaves it empty.
    // The inner object names only count, so its label has to stay.
    EXPECT_TRUE(Read(type, &a, R"({"tint": [0.0, 0.0, 1.0], "rotation": [0.0, 90.0, 0.0], "maybe": null,
                                   "inner": {"count": 9}})")
                    .empty());
    EXPECT_EQ(a.number, 42);
    EXPECT_EQ(a.tint, eng::Color(0, 0, 1, 1));
    EXPECT_NEAR(eng::Quat::ToEuler(a.rotation).y, 90.0f, 1e-3f);
    EXPECT_FALSE(a.maybe.has_value());
    EXPECT_EQ(a.inner.count, 9);
    EXPECT_EQ(a.inner.label, "kept");
}

TEST(Reflection, BadValuesNameTheFieldAndLeaveItAlone) {
    // Every case holds one problem, so exactly one error is expected. Paths join members with dots
    // and show list indexes from 0 and map keys in quotes: the second entry of inners with a bad
    // key gives inners[1].cuont.
    struct Case {
        const char* json;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {R"({"number": "7"})", "number", "expected a whole number, got a string"},
        {R"({"number": 1.5})", "number", "expected a whole number, got a number"},
        {R"({"small": 256})", "small", "number 256 is out of range (0 to 255)"},
        {R"({"flag": 1})", "flag", "expected true or false, got a number"},
        {R"({"ratio": null})", "ratio", "expected a number, got null"},
        {R"({"v3": [1, 2]})", "v3", "expected a list of 3 numbers, got a list of 2"},
        {R"({"v2": [1, "y"]})", "v2", "expected a list of 2 numbers, got a string at position 1"},
        {R"({"triple": [1, 2]})", "triple", "expected a list of 3 values, got 2"},
        {R"({"numbers": [1, true]})", "numbers[1]", "expected a whole number, got true"},
        {R"({"byMood": {"calm": "x"}})", "byMood[\"calm\"]", "expected a whole-number key, got \"calm\""},
        {R"({"inners": [{"count": 1}, {"cuont": 2}]})", "inners[1].cuont", "unknown field of Inner"},
        {R"({"inner": [1]})", "inner", "expected an object of fields, got a list"},
        {R"({"nmuber": 1})", "nmuber", "unknown field of AllKinds"},
    };
    const eng::TypeInfo& type = Info("AllKinds");
    for (const Case& c : cases) {
        AllKinds a;
        // 5 is neither the default 0 nor a value in the cases, so both a reset and a partial write
        // of number would show.
        a.number = 5;
        auto errors = Read(type, &a, c.json);
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0].file, "test.json");
        EXPECT_EQ(errors[0].field, c.field) << c.json;
        EXPECT_EQ(errors[0].message, c.message) << c.json;
        EXPECT_EQ(a.number, 5) << c.json;
        // Checking alone finds the same problem.
        auto checked = Read(type, nullptr, c.json);
        ASSERT_EQ(checked.size(), 1u) << c.json;
        // Text() is compared whole, so the check without a target has to agree on file, field and
        // message.
        EXPECT_EQ(checked[0].Text(), errors[0].Text());
    }
}

// ---- inheritance and methods ----

class Base : public eng::Component {
    ENG_TYPE(Base)
public:
    float speed = 1;
    int hits = 0;
    std::string log;
    void Hit() { log += "base-hit;"; }
    void SetHits(int h) { hits = h; }
};
ENG_REFLECT(Base, eng::Component) {
    ENG_FIELD(speed);
    ENG_FIELD(hits);
    ENG_METHOD(Hit);
    ENG_METHOD(SetHits);
}

// Redeclares speed with another type and Hit with another body. Neither replaces the base member
// in C++, so an object carries both speeds, and only the lookup by name decides which one data and
// calls reach.
class Derived : public Base {
    ENG_TYPE(Derived)
public:
    double speed = 2; // hides Base::speed in scene data
    std::string name;
    void Hit() { log += "derived-hit;"; }
    void Say(const std::string& s) { log += s + ";"; }
    // Logging tenths as a whole number keeps the text exact: 3 arrives as 3.0f and is logged as
    // 30.
    void Scale(float f) { log += std::to_string(int(f * 10)) + ";"; }
    void Flag(bool b) { log += b ? "on;" : "off;"; }
    void Point(eng::GameObject* go) { log += (go ? go->GetName() : std::string("none")) + ";"; }
    void Use(eng::Ref<Base> b) { log += (b ? "base" : std::string("null")) + ";"; }
};
ENG_REFLECT(Derived, Base) {
    ENG_FIELD(speed);
    ENG_FIELD(name);
    ENG_METHOD(Hit);
    ENG_METHOD(Say);
    ENG_METHOD(Scale);
    ENG_METHOD(Flag);
    ENG_METHOD(Point);
    ENG_METHOD(Use);
}

TEST(Reflection, DerivedClassesInheritAndOverrideByName) {
    const eng::TypeInfo& d = Info("Derived");
    EXPECT_EQ(d.Base(), &Info("Base"));
    EXPECT_EQ(Info("Base").Base(), &Info("Component"));
    EXPECT_TRUE(d.IsComponent());
    // The owner tells which class registered the field found: Derived wins for speed, while hits
    // is still found in Base.
    EXPECT_EQ(d.FindField("speed")->owner, &d);
    EXPECT_EQ(d.FindField("hits")->owner, &Info("Base"));
    std::vector<std::string> names;
    for (const eng::FieldInfo* f : d.SerialisedFields())
        names.push_back(f->name);
    // Base fields come first, but Base's speed is left out because Derived registers the same
    // name. Without that rule the list would be speed, hits, speed, name.
    EXPECT_EQ(names, (std::vector<std::string>{"hits", "speed", "name"}));
    // Neither Derived nor Base registers SetEnabled, so the search has to climb past both.
    EXPECT_NE(d.FindMethod("SetEnabled"), nullptr);

    eng::test::TestWorld w;
    auto* go = eng::GameObject::Create("Host");
    auto* c = go->AddComponent<Derived>();
    eng::ReadContext ctx("test.json", false);
    eng::ReadFields(d, static_cast<eng::Object*>(c), eng::Json::parse(R"({"speed": 5.5, "hits": 3})"), ctx);
    EXPECT_TRUE(ctx.Errors().empty());
    EXPECT_EQ(c->speed, 5.5);
    // The hidden base field keeps its default of 1, which shows that 5.5 went to Derived's speed
    // alone.
    EXPECT_EQ(c->Base::speed, 1.0f);
    EXPECT_EQ(c->hits, 3);
}

TEST(Reflection, InvokeMethodConvertsArgumentsAndRefusesWrongOnes) {
    eng::test::TestWorld w;
    auto* go = eng::GameObject::Create("Host");
    auto* c = go->AddComponent<Derived>();
    EXPECT_TRUE(eng::InvokeMethod(c, "Hit"));
    EXPECT_TRUE(eng::InvokeMethod(c, "SetHits", 4));
    EXPECT_TRUE(eng::InvokeMethod(c, "Say", std::string("hi")));
    EXPECT_TRUE(eng::InvokeMethod(c, "Scale", 3)); // an int where a float is taken
    EXPECT_TRUE(eng::InvokeMethod(c, "Flag", true));
    EXPECT_TRUE(eng::InvokeMethod(c, "Point", eng::Ref<eng::Object>(go)));
    EXPECT_TRUE(eng::InvokeMethod(c, "Use", eng::Ref<eng::Object>(go))); // not a Base: passes null
    // The argument is typed as a plain Object reference, yet it is accepted as a Base because the
    // object behind it is a Derived.
    EXPECT_TRUE(eng::InvokeMethod(c, "Use", eng::Ref<eng::Object>(c)));
    EXPECT_TRUE(eng::InvokeMethod(c, "SetEnabled", false));
    // The log follows call order. SetHits and SetEnabled add no entry, so their effects are
    // checked separately below. "derived-hit" shows that the hiding method was chosen, and "null"
    // comes from passing the game object to Use.
    EXPECT_EQ(c->log, "derived-hit;hi;30;on;Host;null;base;");
    EXPECT_EQ(c->hits, 4);
    EXPECT_FALSE(c->IsEnabled());

    // A refused call returns false and reports through the world's log. No conversion from a
    // number to a string is made, unlike int to float above.
    EXPECT_FALSE(eng::InvokeMethod(c, "Say", 3));
    EXPECT_FALSE(eng::InvokeMethod(c, "Missing"));
    EXPECT_TRUE(w.log.Has(eng::LogLevel::Error, "Bad argument type for Derived.Say: it takes string"));
    EXPECT_TRUE(w.log.Has(eng::LogLevel::Error, "No method 'Missing' on Derived 'Host'"));
    // Calls by name work on a game object itself, not just on components.
    EXPECT_TRUE(eng::InvokeMethod(go, "SetActive", false));
    EXPECT_FALSE(go->ActiveSelf());
}

} // namespace
