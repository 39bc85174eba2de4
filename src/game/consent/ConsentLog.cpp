/*
 * Puts the shared prefix before each message and passes the line to the engine log, keeping the
 * caller's choice of info, warning or error.
 */
#include "game/consent/ConsentLog.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {

std::string Prefixed(std::string_view text) {
    std::string line(ConsentLog::Prefix);
    line += text;
    return line;
}

} // namespace

void ConsentLog::Log(std::string_view text) { eng::Log::Info(Prefixed(text)); }
void ConsentLog::LogWarning(std::string_view text) { eng::Log::Warning(Prefixed(text)); }
void ConsentLog::LogError(std::string_view text) { eng::Log::Error(Prefixed(text)); }

} // namespace game
