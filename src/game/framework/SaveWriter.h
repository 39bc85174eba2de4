#pragma once
// SaveWriter: turns a saved record (see SaveRecord.h) into its indented JSON
// text: a line feed before every member, element and closing bracket of a
// non-empty object or array, two spaces per level, "name": value.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/JsonWriter.h"
#include "game/framework/EnumText.h"
#include "game/framework/SaveRecord.h"

namespace game {

class SaveWriter {
public:
    // The record's indented JSON text.
    template <SaveRecord R>
    static std::string Write(const R& record) {
        SaveWriter w;
        w.Value(record);
        return w._out.TakeText();
    }

    // Called by a record's Members.
    template <class T>
    void Field(std::string_view name, const T& value) {
        _out.Key(name);
        Value(value);
    }
    template <class T>
    void Array(std::string_view name, const std::vector<T>& value) {
        Field(name, value);
    }

private:
    template <class T>
    void Value(const T& v);
    template <class K>
    static std::string KeyText(const K& key);

    eng::JsonWriter _out;
};

template <class T>
void SaveWriter::Value(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        _out.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        _out.Int(int64_t(static_cast<std::underlying_type_t<T>>(v)));
    } else if constexpr (std::is_integral_v<T>) {
        _out.Int(int64_t(v));
    } else if constexpr (std::is_same_v<T, float>) {
        _out.Float(v);
    } else if constexpr (std::is_same_v<T, double>) {
        _out.Double(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        _out.String(v);
    } else if constexpr (eng::IsOptional<T>::value || detail::IsSharedPtr<T>::value) {
        if (v)
            Value(*v);
        else
            _out.Null();
    } else if constexpr (eng::IsVector<T>::value) {
        _out.BeginArray();
        for (const auto& e : v)
            Value(e);
        _out.EndArray();
    } else if constexpr (detail::IsOrderedMap<T>::value) {
        _out.BeginObject();
        for (const auto& [key, value] : v) {
            _out.Key(KeyText(key));
            Value(value);
        }
        _out.EndObject();
    } else if constexpr (SaveRecord<T>) {
        _out.BeginObject();
        // Members only reads here; it is one template for reading and writing.
        const_cast<T&>(v).Members(*this);
        _out.EndObject();
    } else {
        static_assert(eng::AlwaysFalse<T>, "type cannot be saved");
    }
}

template <class K>
std::string SaveWriter::KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>)
        return EnumName(key);
    else
        return key;
}

} // namespace game
