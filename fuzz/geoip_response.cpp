// Fuzzes the reading of a geo-IP answer as the region lookup reads it: any
// body either fails with a message or gives a code that is accepted only as
// two lower-case latin letters.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "game/consent/CountryRule.h"
#include "game/consent/GeoIpResponse.h"
#include "game/consent/text/InvariantText.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    std::optional<game::GeoIpResponse> response;
    try {
        response = game::GeoIpResponse::Read(body);
    } catch (const std::exception& e) {
        Check(e.what() && *e.what());
        return 0;
    }
    if (!response || !response->country_code) return 0;
    std::string code = game::InvariantText::Normalize(*response->country_code);
    if (!game::CountryRule::IsCountryCode(code)) return 0;
    Check(code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z');
    return 0;
}
