/*
 * Fills C++ members from a JSON tree by recursion over their static types. Read hands the top
 * object to ReadValue, whose record branch binds a reader to that object and calls the record's
 * Members. Each Field or Array call made there looks its name up and goes back to ReadValue with
 * the stored value. A mismatch throws out through the whole recursion without rollback, so members
 * filled before it keep their new values.
 */
#pragma once
// SaveReader: fills a saved record (see SaveRecord.h) from a parsed JSON
// text. Members missing from the text keep the record's values; stored
// members the record does not have are ignored. Lists are appended to, maps
// set key by key, fixed arrays replaced. A value of the wrong kind throws
// SaveFormatError naming the member.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/framework/EnumText.h"
#include "game/framework/SaveRecord.h"

namespace game {

class SaveReader {
public:
    using Json = nlohmann::ordered_json;

    // Reads the members of a JSON object into record.
    template <SaveRecord R>
    static void Read(const Json& json, R& record) {
        ReadValue(json, record, "");
    }

    // Called by a record's Members.
    template <class T>
    void Field(std::string_view name, T& value) {
        if (const Json* stored = Member(name)) ReadValue(*stored, value, name);
    }
    template <class T>
    void Array(std::string_view name, std::vector<T>& value) {
        const Json* stored = Member(name);
        if (!stored) return;
        if (stored->is_null()) return value.clear();
        // ReadValue only appends, so the list is emptied first: stored [1,2] over a default
        // [0,0,0] gives [1,2], where Field would give [0,0,0,1,2].
        value.clear();
        ReadValue(*stored, value, name);
    }

private:
    explicit SaveReader(const Json& object)
        : _object(object) {}
    // Null means the name is absent; a stored JSON null gives a valid pointer, and ReadValue
    // decides by type what it means.
    const Json* Member(std::string_view name) const {
        auto it = _object.find(name);
        return it == _object.end() ? nullptr : &*it;
    }

    template <class T>
    static void ReadValue(const Json& j, T& v, std::string_view name);
    template <class K>
    static K ReadKey(const std::string& text, std::string_view name);
    [[noreturn]] static void Fail(std::string_view name, std::string_view expected, const Json& found);

    // Not owned: the JSON tree must outlive the reader.
    const Json& _object;
};

template <class T>
void SaveReader::ReadValue(const Json& j, T& v, std::string_view name) {
    // Tested before the integers because std::is_integral is true for bool as well.
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(name, "a boolean", j);
        v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (j.is_string()) {
            if constexpr (NamedEnum<T>) {
                if (auto parsed = ParseEnum<T>(j.get<std::string>())) return void(v = *parsed);
            }
            Fail(name, "an enumeration value", j);
        }
        U number{};
        // Goes through the integer branch, so the number is checked against the range of the
        // underlying type.
        ReadValue(j, number, name);
        v = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer()) {
            // The parser stores non-negative integers as unsigned; comparing them as uint64_t
            // keeps huge values from wrapping. For a uint8_t, 300 fails here and -1 fails in the
            // signed branch.
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > uint64_t(std::numeric_limits<T>::max())) Fail(name, "an integer in range", j);
                v = T(u);
            } else {
                auto i = j.get<int64_t>();
                if (i < int64_t(std::numeric_limits<T>::min()) || i > int64_t(std::numeric_limits<T>::max()))
                    Fail(name, "an integer in range", j);
                v = T(i);
            }
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            // Whole numbers written as floats are accepted: 5.0 reads as 5, while 5.5 fails.
            if (d != std::floor(d) || d < double(std::numeric_limits<T>::min()) ||
                d > double(std::numeric_limits<T>::max()))
                Fail(name, "an integer", j);
            v = T(d);
        } else {
            Fail(name, "an integer", j);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Fail(name, "a number", j);
        v = T(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null())
            v.clear();
        else if (j.is_string())
            v = j.get<std::string>();
        else
            Fail(name, "a string", j);
    } else if constexpr (eng::IsOptional<T>::value) {
        if (j.is_null()) return v.reset();
        typename T::value_type inner{};
        ReadValue(j, inner, name);
        v = std::move(inner);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        if (j.is_null()) return v.reset();
        // Always a new object, so members missing from the text get its defaults, not the old
        // object's values, and other holders of the old pointer see no change.
        auto made = std::make_shared<typename T::element_type>();
        ReadValue(j, *made, name);
        v = std::move(made);
    } else if constexpr (eng::IsVector<T>::value) {
        if (j.is_null()) return; // a missing list keeps what the constructor made
        if (!j.is_array()) Fail(name, "an array", j);
        for (const Json& e : j) {
            typename T::value_type item{};
            // Elements are read under the list's name, so an error names the list but not the
            // position.
            ReadValue(e, item, name);
            v.push_back(std::move(item));
        }
    } else if constexpr (detail::IsOrderedMap<T>::value) {
        if (j.is_null()) return;
        if (!j.is_object()) Fail(name, "an object", j);
        using K = std::remove_const_t<typename T::Entry::first_type>;
        for (const auto& [key, value] : j.items()) {
            // Starts from a default value, not from the entry already under this key, so a nested
            // record is replaced rather than merged.
            typename T::Entry::second_type item{};
            ReadValue(value, item, name);
            v.Set(ReadKey<K>(key, name), std::move(item));
        }
    } else if constexpr (SaveRecord<T>) {
        // The name is empty only for the top record, which Read passes in without one.
        if (!j.is_object()) Fail(name.empty() ? std::string_view("the saved object") : name, "an object", j);
        SaveReader reader(j);
        v.Members(reader);
    } else {
        static_assert(eng::AlwaysFalse<T>, "type cannot be loaded");
    }
}

template <class K>
K SaveReader::ReadKey(const std::string& text, std::string_view name) {
    // Enum keys are matched by name only; one unknown key fails the whole read.
    if constexpr (std::is_enum_v<K>) {
        if (auto parsed = ParseEnum<K>(text)) return *parsed;
        throw SaveFormatError("Unknown key '" + text + "' in '" + std::string(name) + "'");
    } else {
        return text;
    }
}

} // namespace game
