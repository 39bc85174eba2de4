/*
 * Checks the JSON writer from its parts up to whole documents. The static append functions are
 * tried first on numbers and strings, with fixed tables for exact text and random input for
 * reading back. The chained calls are then checked for layout, for text nested inside text and for
 * misuse. The standard library and nlohmann serve as independent readers, so the writer is not
 * judged by its own code.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "engine/data/JsonWriter.h"

using eng::JsonFloatWidth;
using eng::JsonWriter;
using nlohmann::ordered_json;

namespace {

// The append functions add to a string the caller owns, so each helper starts from an empty one.
std::string FloatText(float v) {
    std::string s;
    JsonWriter::AppendFloat(s, v);
    return s;
}

std::string DoubleText(double v) {
    std::string s;
    JsonWriter::AppendDouble(s, v);
    return s;
}

std::string StringText(std::string_view v) {
    std::string s;
    JsonWriter::AppendString(s, v);
    return s;
}

} // namespace

TEST(JsonWriter, FloatsAreShortestTextsThatReadBackWithAPointOrExponent) {
    // The shorter of the fixed and the exponent form is used. 1e7 would take 8 digits against 5
    // characters for 1e+07, so the exponent wins; 16777216 has 8 against 13 for 1.6777216e+07. The
    // ".0" is added after that choice: 90282310000 is 11 characters against 12 for 9.028231e+10
    // and stays fixed. JSON has no number for NaN or the infinities, so they become strings.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {100.0f, "100.0"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {0.001f, "0.001"}, // as long as 1e-03: the fixed form wins the tie
        {1e-5f, "1e-05"},
        {1e-7f, "1e-07"},
        {1e7f, "1e+07"},
        {16777216.0f, "16777216.0"},
        {123456.79f, "123456.79"},
        {90282311680.0f, "90282310000.0"}, // the shortest digits, not the exact ones
        {3.4e38f, "3.4e+38"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {1e-45f, "1e-45"}, // the smallest subnormal
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FloatText(value), expected) << "for " << value;

    // The same rules with up to 17 digits. 1180591620717411300000 and 1.1805916207174113e+21 are
    // both 22 characters long, and the tie goes to the fixed form.
    const std::pair<double, const char*> doubles[] = {
        {0.0, "0.0"},
        {0.1, "0.1"},
        {double(0.1f), "0.10000000149011612"}, // a float widened is another double
        {1e-7, "1e-07"},
        {1e100, "1e+100"},
        {123456789012.0, "123456789012.0"},
        {1180591620717411303424.0, "1180591620717411300000.0"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
    };
    for (const auto& [value, expected] : doubles)
        EXPECT_EQ(DoubleText(value), expected) << "for " << value;
}

TEST(JsonWriter, RandomFloatsAndDoublesReadBackToTheSameBits) {
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        // Random bits instead of random values reach tiny, huge and subnormal numbers alike. About
        // one pattern in 256 is NaN or infinite and is skipped, as those are written as strings.
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::string text = FloatText(f);
        // Without a point or an exponent a reader would take the value for an integer.
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        float back = std::strtof(text.c_str(), nullptr);
        // Comparing bytes tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
        // Counts significant digits: the exponent, sign and point are dropped, then the zeros at
        // both ends. "90282310000.0" leaves "9028231", which is 7. Nine digits are enough to
        // identify any float, so more would mean the text is not the shortest.
        std::string digits;
        for (char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') digits += c;
        // For zero there is no other digit, so this erases the whole string. In the next line npos
        // + 1 then wraps to 0, which is a valid position in an empty string.
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        ASSERT_LE(digits.size(), 9u) << text;
    }
    for (int i = 0; i < 50000; ++i) {
        // Two 32-bit draws fill the 64 bits of a double.
        uint64_t bits = uint64_t(rng()) << 32 | rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        std::string text = DoubleText(d);
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        double back = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
    }
}

TEST(JsonWriter, StringEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"plain / text", R"("plain / text")"},
        {R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
        {"two\nlines", R"("two\nlines")"},
        {"\t\r\b\f\x01\x1f", R"("\u0009\u000d\u0008\u000c\u0001\u001f")"},
        {std::string("nul\0here", 8), R"("nul\u0000here")"},
        {"del \x7f stays", "\"del \x7f stays\""},
        {"Grüße, мир, 日本語, שלום, 😀", "\"Grüße, мир, 日本語, שלום, 😀\""},
        // Bytes that are not UTF-8 each become U+FFFD, so the text still reads back.
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xC3", "\"cut \xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& [value, expected] : cases) {
        std::string text = StringText(value);
        EXPECT_EQ(text, expected);
        // The expected text could itself be wrong, so a separate parser must accept it as well.
        EXPECT_NO_THROW({ auto parsed = ordered_json::parse(text); }) << text;
    }

    // Every length and position through the eight-byte fast path reads back as written.
    const std::string pieces[] = {"a", "b", "\"", "\\", "\n", "\t", "\x01", "\x7f", "é", "😀", "日"};
    std::mt19937 rng(11);
    for (int round = 0; round < 5000; ++round) {
        std::string value;
        int length = int(rng() % 24);
        // At k = 0, 5, 10 and so on the piece comes from the whole list, otherwise it is a or b.
        // That gives plain runs broken at varying byte offsets, since the pieces differ in length.
        for (int k = 0; k < length; ++k)
            value += pieces[rng() % (k % 5 == 0 ? std::size(pieces) : 2)];
        std::string text = StringText(value);
        ASSERT_EQ(ordered_json::parse(text).get<std::string>(), value) << text;
        // JSON forbids raw control characters inside a string. The cast matters where char is
        // signed: UTF-8 bytes above 0x7f would otherwise be negative and fail.
        for (char c : text)
            ASSERT_GE(static_cast<unsigned char>(c), 0x20) << text;
    }
}

TEST(JsonWriter, IndentedLayout) {
    JsonWriter w;
    // The calls chain because they hand back the writer. The sequence puts empty and filled
    // containers both under keys and inside an array, and the big number is the largest 64-bit
    // unsigned value.
    w.BeginObject()
        .Key("int")
        .Int(-3)
        .Key("big")
        .UInt(18446744073709551615u)
        .Key("flag")
        .Bool(true)
        .Key("none")
        .Null()
        .Key("emptyObject")
        .BeginObject()
        .EndObject()
        .Key("emptyArray")
        .BeginArray()
        .EndArray()
        .Key("list")
        .BeginArray()
        .Float(0.5f)
        .BeginArray()
        .EndArray()
        .BeginObject()
        .Key("k")
        .String("v")
        .EndObject()
        .BeginArray()
        .Int(1)
        .Int(2)
        .EndArray()
        .EndArray()
        .EndObject();
    EXPECT_TRUE(w.Complete());
    // Empty containers stay on one line; filled ones put each entry on its own line, two spaces
    // deeper per level.
    EXPECT_EQ(w.Text(), "{\n"
                        "  \"int\": -3,\n"
                        "  \"big\": 18446744073709551615,\n"
                        "  \"flag\": true,\n"
                        "  \"none\": null,\n"
                        "  \"emptyObject\": {},\n"
                        "  \"emptyArray\": [],\n"
                        "  \"list\": [\n"
                        "    0.5,\n"
                        "    [],\n"
                        "    {\n"
                        "      \"k\": \"v\"\n"
                        "    },\n"
                        "    [\n"
                        "      1,\n"
                        "      2\n"
                        "    ]\n"
                        "  ]\n"
                        "}");

    // Empty containers and plain values are also valid as a whole document, with no line break
    // around them.
    const std::pair<ordered_json, const char*> tops[] = {{ordered_json::object(), "{}"},
                                                         {ordered_json::array(), "[]"},
                                                         {ordered_json(7), "7"},
                                                         {ordered_json("x"), "\"x\""}};
    for (const auto& [value, expected] : tops)
        EXPECT_EQ(JsonWriter::Write(value), expected);
}

TEST(JsonWriter, SaveGroupHoldsEachObjectsTextAsAString) {
    // The inner objects are finished first, because the group takes their text as a string value
    // and not as nested JSON.
    JsonWriter money;
    money.BeginObject().Key("_softMoney").Int(120).Key("_hardMoney").Int(0).EndObject();
    JsonWriter skins;
    skins.BeginObject()
        .Key("_playerSkin")
        .String("Gold \"Hand\"")
        .Key("PlayerTempGiftSkin")
        .Null()
        .Key("_openSkins")
        .BeginArray()
        .EndArray()
        .Key("scale")
        .Float(1.25f)
        .EndObject();
    JsonWriter group;
    group.BeginObject()
        .Key("SaveDatas")
        .BeginObject()
        .Key("MoneySaveData")
        .String(money.Text())
        .Key("SkinsSaveData")
        .String(skins.Text())
        .EndObject()
        .EndObject();
    // The inner text is escaped a second time. The quote before Hand is \" in the skins text and
    // \\\" in the group, where both the backslash and the quote are escaped again. Line breaks of
    // the inner layout turn into \n.
    EXPECT_EQ(group.Text(),
              "{\n"
              "  \"SaveDatas\": {\n"
              "    \"MoneySaveData\": \"{\\n  \\\"_softMoney\\\": 120,\\n  \\\"_hardMoney\\\": 0\\n}\",\n"
              "    \"SkinsSaveData\": \"{\\n  \\\"_playerSkin\\\": \\\"Gold \\\\\\\"Hand\\\\\\\"\\\",\\n  "
              "\\\"PlayerTempGiftSkin\\\": null,\\n  \\\"_openSkins\\\": [],\\n  \\\"scale\\\": 1.25\\n}\"\n"
              "  }\n"
              "}");
    auto back = ordered_json::parse(group.Text());
    // Parsing the group undoes the outer layer of escapes and gives back the inner text character
    // for character.
    EXPECT_EQ(back["SaveDatas"]["SkinsSaveData"].get<std::string>(), skins.Text());
}

TEST(JsonWriter, NlohmannValuesKeepMemberOrderAndChosenFloatWidth) {
    // The keys are deliberately not in alphabetical order, so a writer that sorted them would
    // fail.
    ordered_json v = ordered_json::parse(R"({"z": 1, "a": [true, null, "s"], "m": {"speed": 0.1, "e": {}}})");
    v["m"]["speed"] = double(0.1f); // a float field stored in a json value becomes a double
    // Single width narrows the value to a float before choosing its digits, so 0.10000000149011612
    // is written as 0.1.
    EXPECT_EQ(JsonWriter::Write(v, JsonFloatWidth::Single), "{\n"
                                                            "  \"z\": 1,\n"
                                                            "  \"a\": [\n"
                                                            "    true,\n"
                                                            "    null,\n"
                                                            "    \"s\"\n"
                                                            "  ],\n"
                                                            "  \"m\": {\n"
                                                            "    \"speed\": 0.1,\n"
                                                            "    \"e\": {}\n"
                                                            "  }\n"
                                                            "}");
    // Without a width argument the value is written as a double, with the digits needed to tell it
    // from 0.1.
    EXPECT_NE(JsonWriter::Write(v).find("\"speed\": 0.10000000149011612"), std::string::npos);
    EXPECT_EQ(ordered_json::parse(JsonWriter::Write(v)), v);
    // A binary value has no JSON form, so it is refused with an exception.
    EXPECT_THROW(JsonWriter::Write(ordered_json::binary({1, 2})), std::logic_error);
}

TEST(JsonWriter, MisuseThrows) {
    // Each entry makes one illegal sequence of calls. Inside an object keys and values must
    // alternate, an end must match the innermost open container, and the top level takes a single
    // value.
    const std::pair<const char*, std::function<void(JsonWriter&)>> cases[] = {
        {"value in an object without a key", [](JsonWriter& w) { w.BeginObject().Int(1); }},
        {"key in an array", [](JsonWriter& w) { w.BeginArray().Key("k"); }},
        {"key at the top", [](JsonWriter& w) { w.Key("k"); }},
        {"two keys", [](JsonWriter& w) { w.BeginObject().Key("a").Key("b"); }},
        {"key without a value", [](JsonWriter& w) { w.BeginObject().Key("a").EndObject(); }},
        {"mismatched end", [](JsonWriter& w) { w.BeginObject().EndArray(); }},
        {"end with nothing open", [](JsonWriter& w) { w.EndObject(); }},
        {"second top-level value", [](JsonWriter& w) { w.Int(1).Int(2); }},
    };
    for (const auto& [name, misuse] : cases) {
        // A new writer per entry, so the state left by one exception cannot influence the next.
        JsonWriter w;
        EXPECT_THROW(misuse(w), std::logic_error) << name;
    }
    JsonWriter w;
    w.BeginObject();
    // The text so far is an unclosed brace, which is not yet a document.
    EXPECT_FALSE(w.Complete());
    w.EndObject();
    EXPECT_EQ(w.TakeText(), "{}");
    // Taking the text empties the writer, so there is no finished value until another is written.
    EXPECT_FALSE(w.Complete());
    w.Int(5); // starts over after TakeText
    EXPECT_EQ(w.Text(), "5");
}
