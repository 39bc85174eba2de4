#pragma once
// SdkConsent: the registry of consent integrations of SDKs that the consent
// library does not own. Each registered SDK gets the GDPR consent whenever it
// is applied, and at once when it registers after the consent is known.
// Process-wide; main thread only. Every line goes through the consent log.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class SdkConsent {
public:
    // Applies the consent to one SDK; answers whether it was applied.
    using ApplyFunction = std::function<bool(bool consent)>;

    SdkConsent() = delete;

    // Registers (or replaces, moving it to the end) the integration of that name and applies the known
    // consent to it at once. An empty function throws std::invalid_argument naming "apply".
    static void Register(const std::string& name, ApplyFunction apply);
    static bool IsRegistered(const std::string& name);
    // Stores the consent and applies it to every integration in registration order.
    static void Apply(bool consent);
    // The consent last applied, else the one the stored GDPR state gives (none when never answered).
    static std::optional<bool> Known();
    // Forgets every integration and the applied consent.
    static void Reset();

    // The registered names, in order.
    static std::vector<std::string> Names();

private:
    // Calls one integration, logging the outcome; a throw is logged and swallowed.
    static void Invoke(const std::string& name, const ApplyFunction& apply, bool consent);

    static inline std::vector<std::pair<std::string, ApplyFunction>> _integrations;
    static inline std::optional<bool> _applied;
};

} // namespace game
