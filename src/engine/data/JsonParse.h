#pragma once
// Reading JSON text that comes from outside the program (save texts, scene
// and prefab files, scripts). Nesting is limited: printing, comparing or
// copying a value recurses once per level, so a value some 60,000 levels deep
// would overflow the stack long after it was read. A deeper text is refused
// as unreadable, with the same error type as any other syntax error.
//
//   Json doc = eng::ParseJson<Json>(text); // throws Json::parse_error

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace eng {

// The most arrays and objects a text may nest.
inline constexpr int MaxJsonDepth = 256;

namespace json_detail {
// Builds the value as the library's own parser does, counting the nesting on the way.
template <class J>
class DepthLimitedSax {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    explicit DepthLimitedSax(J& result)
        : _dom(result, true) {}

    bool null() { return _dom.null(); }
    bool boolean(bool v) { return _dom.boolean(v); }
    bool number_integer(number_integer_t v) { return _dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return _dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return _dom.number_float(v, s); }
    bool string(string_t& v) { return _dom.string(v); }
    bool binary(binary_t& v) { return _dom.binary(v); }
    bool start_object(std::size_t n) { return Enter() && _dom.start_object(n); }
    bool key(string_t& v) { return _dom.key(v); }
    bool end_object() { return --_depth, _dom.end_object(); }
    bool start_array(std::size_t n) { return Enter() && _dom.start_array(n); }
    bool end_array() { return --_depth, _dom.end_array(); }
    // Every reading error is a parse_error (the library reports a number too large for a double as
    // out_of_range).
    template <class E>
    bool parse_error(std::size_t position, const std::string& token, const E& error) {
        if constexpr (std::is_same_v<E, typename J::parse_error>)
            return _dom.parse_error(position, token, error);
        std::string_view what = error.what();
        size_t p = what.find("] ");
        throw J::parse_error::create(101, position, std::string(p == what.npos ? what : what.substr(p + 2)),
                                     nullptr);
    }

private:
    bool Enter() {
        if (++_depth > MaxJsonDepth)
            throw J::parse_error::create(
                101, 0, "nested deeper than " + std::to_string(MaxJsonDepth) + " levels", nullptr);
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<J> _dom;
    int _depth = 0;
};
} // namespace json_detail

// Parses a whole JSON text; throws J::parse_error on a syntax error or nesting deeper than MaxJsonDepth.
template <class J>
J ParseJson(std::string_view text) {
    J result;
    json_detail::DepthLimitedSax<J> sax(result);
    J::sax_parse(text.begin(), text.end(), &sax);
    return result;
}

// A parse error's text for a message: without the library's "[json.exception.parse_error.101] " prefix,
// and quoted short (it repeats the token it stopped in, which may be most of the text).
inline std::string ParseErrorText(const std::exception& error) {
    std::string_view what = error.what();
    size_t p = what.find("] ");
    return Log::Quote(p == std::string_view::npos ? what : what.substr(p + 2));
}

} // namespace eng
