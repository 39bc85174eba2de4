#pragma once
// Reading one stand-in's member of the --sdk behaviour: each check names the
// member's path in the error ("mediation.loads[1].delay: ...").

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::sdk_detail {

using Json = nlohmann::json;

// Holds references to the JSON value and the error string, so both must outlive the reader. The
// path is its own copy.
class BehaviourReader {
public:
    BehaviourReader(const Json& value, std::string path, std::string& error)
        : _value(value)
        , _path(std::move(path))
        , _error(error) {}

    const std::string& Path() const { return _path; }
    // Returns false so a check can fail in one return statement. The first message is kept: an
    // outer check failing after an inner one does not overwrite the more exact path.
    bool Fail(const std::string& what) {
        if (_error.empty()) _error = _path + ": " + what;
        return false;
    }
    bool FailAt(const std::string& key, const std::string& what) {
        if (_error.empty()) _error = _path + "." + key + ": " + what;
        return false;
    }

    // An object with no members beyond `known`.
    bool Object(std::initializer_list<const char*> known) {
        // This check comes first in a chain, because the getters treat a value that is not an
        // object as having no keys and would accept it silently.
        if (!_value.is_object()) return Fail("expected an object");
        for (auto it = _value.begin(); it != _value.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok) return FailAt(it.key(), "unknown member");
        }
        return true;
    }
    bool Has(const char* key) const { return _value.contains(key); }
    // The key must exist, since the json library throws for a missing one. The getters call Has
    // first.
    const Json& At(const char* key) const { return _value.at(key); }

    // Seconds: a number, 0 or more.
    bool Seconds(const char* key, double& out) {
        if (!Has(key)) return true;
        const Json& v = At(key);
        // The type is tested before the value is read, as get<double> throws on a string or an
        // object. Whole numbers pass too: 1 is read as 1.0.
        if (!v.is_number() || v.get<double>() < 0)
            return FailAt(key, "expected seconds (a number, 0 or more)");
        out = v.get<double>();
        return true;
    }
    bool Number(const char* key, double& out) {
        if (!Has(key)) return true;
        if (!At(key).is_number()) return FailAt(key, "expected a number");
        out = At(key).get<double>();
        return true;
    }
    bool Bool(const char* key, bool& out) {
        if (!Has(key)) return true;
        if (!At(key).is_boolean()) return FailAt(key, "expected true or false");
        out = At(key).get<bool>();
        return true;
    }
    bool String(const char* key, std::string& out) {
        if (!Has(key)) return true;
        if (!At(key).is_string()) return FailAt(key, "expected a string");
        out = At(key).get<std::string>();
        return true;
    }
    // One of the given words.
    bool Word(const char* key, std::string& out, std::initializer_list<const char*> words) {
        if (!Has(key)) return true;
        // The accepted words are joined for the error text, so {"a", "b"} gives: expected one of
        // "a", "b".
        std::string list;
        for (const char* w : words)
            list += (list.empty() ? "" : ", ") + std::string("\"") + w + "\"";
        const Json& v = At(key);
        if (v.is_string())
            for (const char* w : words)
                if (v.get<std::string>() == w) {
                    out = w;
                    return true;
                }
        return FailAt(key, "expected one of " + list);
    }
    // Seconds of the run, a list of numbers 0 or more.
    bool Times(const char* key, std::vector<double>& out) {
        if (!Has(key)) return true;
        const Json& v = At(key);
        if (!v.is_array()) return FailAt(key, "expected a list of seconds");
        // The list given replaces the default one instead of adding to it. An empty list is
        // accepted and leaves no times at all.
        out.clear();
        for (const Json& t : v) {
            if (!t.is_number() || t.get<double>() < 0) return FailAt(key, "expected a list of seconds");
            out.push_back(t.get<double>());
        }
        return true;
    }
    // A non-empty list whose entries `read` checks; `read` gets each entry's reader.
    template <class T, class F>
    bool List(const char* key, std::vector<T>& out, F read) {
        if (!Has(key)) return true;
        const Json& v = At(key);
        // Empty lists are refused because NextOf needs at least one entry to repeat.
        if (!v.is_array() || v.empty()) return FailAt(key, "expected a non-empty list");
        std::vector<T> items;
        for (size_t i = 0; i < v.size(); ++i) {
            // With path "a" and key "b", the second entry's reader has the path "a.b[1]". It
            // writes to the same error string, so a false from `read` needs no message added here.
            BehaviourReader entry(v[i], _path + "." + key + "[" + std::to_string(i) + "]", _error);
            T item{};
            if (!read(entry, item)) return false;
            items.push_back(std::move(item));
        }
        // Assigned only after every entry has passed, so a failed list leaves `out` as it was.
        out = std::move(items);
        return true;
    }
    // The key must be present, so check Has before calling this.
    BehaviourReader Member(const char* key) const {
        return BehaviourReader(At(key), _path + "." + key, _error);
    }

private:
    const Json& _value;
    std::string _path;
    std::string& _error;
};

// Entries used in turn, the last one repeating.
template <class T>
const T& NextOf(const std::vector<T>& list, size_t& used) {
    // With two entries, calls starting from used = 0 return entries 0, 1, 1, 1 and so on. The list
    // must not be empty, or size() - 1 wraps around. The caller keeps `used` between requests, one
    // counter per list.
    size_t i = used < list.size() ? used : list.size() - 1;
    ++used;
    return list[i];
}

} // namespace eng::sdk_detail
