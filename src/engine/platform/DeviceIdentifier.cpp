#include "engine/platform/DeviceIdentifier.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/prefs/PlatformSharedPrefs.h"

namespace eng {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> files{"/etc/machine-id", "/var/lib/dbus/machine-id"};
};
State& S() {
    static State s;
    return s;
}

std::string ReadMachineId() {
    std::vector<std::string> files;
    {
        std::lock_guard lock(S().mutex);
        files = S().files;
    }
    for (const std::string& path : files) {
        std::ifstream in(path);
        std::string id;
        if (in >> id && id.size() >= 16) return id;
    }
    return {};
}

// 16 bytes as a version-4 UUID, lower case.
std::string UuidText(unsigned char b[16]) {
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

} // namespace

std::string DeviceIdentifier::ForScope(std::string_view scope) {
    const std::string message = "twohands:" + std::string(scope);
    if (std::string machine = ReadMachineId(); !machine.empty()) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha256(), machine.data(), int(machine.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
        return UuidText(digest);
    }
    const std::string key = "device_id:" + std::string(scope);
    if (std::string kept = PlatformSharedPrefs::GetString(key); !kept.empty()) return kept;
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1) return {};
    std::string id = UuidText(random);
    PlatformSharedPrefs::SetString(key, id);
    PlatformSharedPrefs::Save();
    return id;
}

void DeviceIdentifier::SetMachineIdFiles(std::vector<std::string> paths) {
    std::lock_guard lock(S().mutex);
    S().files = std::move(paths);
}

} // namespace eng
