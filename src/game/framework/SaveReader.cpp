/*
 * Raises the error for a stored value of the wrong kind or range, quoting the member's name and
 * the JSON found.
 */
#include "game/framework/SaveReader.h"

#include "engine/core/Log.h"

namespace game {

void SaveReader::Fail(std::string_view name, std::string_view expected, const Json& found) {
    throw SaveFormatError("Error reading '" + std::string(name) + "': expected " + std::string(expected) +
                          ", found " + std::string(found.type_name()) + " " + eng::Log::Quote(found.dump()));
}

} // namespace game
