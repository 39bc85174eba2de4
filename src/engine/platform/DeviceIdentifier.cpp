/*
 * Produces a stable UUID for a scope name. When a machine id can be read, it is hashed with the
 * scope, so the same machine and scope give the same text with nothing stored. Otherwise a random
 * UUID is made and kept in the shared preferences for later calls. The list of machine-id files is
 * the only state held here, and a mutex guards it.
 */
#include "engine/platform/DeviceIdentifier.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>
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
        // The list is copied so that the lock is not held during file access.
        std::lock_guard lock(S().mutex);
        files = S().files;
    }
    for (const std::string& path : files) {
        std::ifstream in(path);
        std::string id;
        // Reading by word drops the trailing newline. A missing file or an id under 16 characters
        // moves on to the next path.
        if (in >> id && id.size() >= 16) return id;
    }
    return {};
}

// SHA-256 and its HMAC, written out: the TLS library's own takes a couple of megabytes to set up its
// providers, for one hash a run.
using Digest = std::array<unsigned char, 32>;

// n must be 1 to 31, as a shift by 32 is undefined; the callers use 2 to 25.
uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

Digest Sha256(std::string_view data) {
    static constexpr uint32_t K[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The message, a one bit, zeros, and its length in bits: whole 64-byte blocks.
    std::string padded(data);
    padded.push_back(char(0x80));
    // Leaves 8 bytes of the last block for the length. A 3-byte message gets 52 zeros and fills
    // one block; a 56-byte one no longer fits and takes two.
    while (padded.size() % 64 != 56)
        padded.push_back('\0');
    const uint64_t bits = uint64_t(data.size()) * 8;
    for (int i = 7; i >= 0; --i)
        padded.push_back(char((bits >> (i * 8)) & 0xFF));
    for (size_t block = 0; block < padded.size(); block += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            // Bytes are joined high first, whatever the host's byte order; the unsigned type
            // prevents sign extension.
            const auto* b = reinterpret_cast<const unsigned char*>(padded.data() + block + size_t(i) * 4);
            w[i] = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
        }
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The eighth working variable is k because h is the hash state.
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = k + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) +
                          ((e & f) ^ (~e & g)) + K[i] + w[i];
            uint32_t t2 =
                (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that one is
            // overwritten, and t1 and t2 are computed beforehand.
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const uint32_t add[8] = {a, b, c, d, e, f, g, k};
        for (int i = 0; i < 8; ++i)
            h[i] += add[i];
    }
    Digest out;
    // High byte first: byte 5 is h[1] shifted right by 16.
    for (int i = 0; i < 32; ++i)
        out[size_t(i)] = static_cast<unsigned char>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

Digest HmacSha256(std::string_view key, std::string_view message) {
    std::string block(key);
    // A key over one block is replaced by its 32-byte hash; shorter keys are used as they are.
    // Both are then filled with zeros to 64.
    if (block.size() > 64) {
        Digest d = Sha256(key);
        block.assign(d.begin(), d.end());
    }
    block.resize(64, '\0');
    std::string inner(64, '\0'), outer(64, '\0');
    for (size_t i = 0; i < 64; ++i) {
        inner[i] = char(block[i] ^ 0x36);
        outer[i] = char(block[i] ^ 0x5c);
    }
    Digest first = Sha256(inner + std::string(message));
    return Sha256(outer + std::string(first.begin(), first.end()));
}

// 16 bytes as a version-4 UUID, lower case.
std::string UuidText(unsigned char b[16]) {
    // Changes the caller's buffer in place. The high half of byte 6 becomes the version, so 0xAB
    // turns into 0x4B, and the top bits of byte 8 become 10, so 0xFF turns into 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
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
        // The machine id is the key and the scope is part of the message, so scopes get different
        // ids that do not reveal the machine id. The UUID uses the first 16 of the 32 bytes.
        Digest digest = HmacSha256(machine, message);
        return UuidText(digest.data());
    }
    const std::string key = "device_id:" + std::string(scope);
    // Consulted only without a machine id; once one can be read, the derived id takes precedence
    // over a stored one.
    if (std::string kept = PlatformSharedPrefs::GetString(key); !kept.empty()) return kept;
    unsigned char random[16];
    // On failure nothing is stored, so callers must handle an empty id, and a later call tries
    // again.
    if (RAND_bytes(random, sizeof random) != 1) return {};
    std::string id = UuidText(random);
    PlatformSharedPrefs::SetString(key, id);
    PlatformSharedPrefs::Save();
    return id;
}

void DeviceIdentifier::SetMachineIdFiles(std::vector<std::string> paths) {
    // Affects later calls only. An empty list leaves just the stored or random id.
    std::lock_guard lock(S().mutex);
    S().files = std::move(paths);
}

} // namespace eng
