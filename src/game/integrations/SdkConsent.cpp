/*
 * Keeps a process-wide list of named consent callbacks and passes one yes-or-no answer to them.
 * The answer travels by two routes: Apply hands a new one to the whole list, and Register hands an
 * already known one to the newcomer alone, so registration and consent may come in either order.
 * Both end in Invoke, which turns the callback's outcome into a log line.
 */
#include "game/integrations/SdkConsent.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "game/consent/ConsentLog.h"
#include "game/consent/UserConsentContext.h"

namespace game {

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
} // namespace

void SdkConsent::Register(const std::string& name, ApplyFunction apply) {
    if (!apply) throw std::invalid_argument("apply");
    // Erasing before appending keeps names unique, so a repeated name does not get the consent
    // twice from one Apply.
    std::erase_if(_integrations, [&](const auto& entry) { return entry.first == name; });
    _integrations.emplace_back(name, std::move(apply));
    ConsentLog::Log("[SDK consent] " + name + " integration registered.");
    if (std::optional<bool> known = Known()) Invoke(name, _integrations.back().second, *known);
}

bool SdkConsent::IsRegistered(const std::string& name) {
    return std::any_of(_integrations.begin(), _integrations.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

void SdkConsent::Apply(bool consent) {
    // Stored before the loop, so an integration registered from inside a callback finds the answer
    // through Known, although the copied list does not contain it.
    _applied = consent;
    // A copy: an integration may register another while it is applied.
    auto integrations = _integrations;
    for (const auto& [name, apply] : integrations)
        Invoke(name, apply, consent);
}

std::optional<bool> SdkConsent::Known() {
    // The applied answer wins over the stored state: after Apply(false) this gives false even if
    // the stored state still reads Granted.
    if (_applied) return _applied;
    switch (UserConsentContext::LoadGdprState()) {
    case GdprConsentState::Granted:
    case GdprConsentState::AutoGranted:
        return true;
    case GdprConsentState::Revoked:
        return false;
    case GdprConsentState::None:
        break;
    }
    return std::nullopt;
}

void SdkConsent::Reset() {
    _integrations.clear();
    _applied.reset();
}

std::vector<std::string> SdkConsent::Names() {
    std::vector<std::string> names;
    for (const auto& entry : _integrations)
        names.push_back(entry.first);
    return names;
}

void SdkConsent::Invoke(const std::string& name, const ApplyFunction& apply, bool consent) {
    try {
        if (apply(consent))
            ConsentLog::Log(fmt::format("[SDK consent] {0}: consent {1} applied.", name, BoolText(consent)));
        else
            ConsentLog::Log(
                fmt::format("[SDK consent] {0}: consent {1} not applied yet.", name, BoolText(consent)));
    } catch (const std::exception& e) {
        ConsentLog::LogError(fmt::format("[SDK consent] {0}: failed to apply consent {1}: {2}", name,
                                         BoolText(consent), e.what()));
    }
}

} // namespace game
