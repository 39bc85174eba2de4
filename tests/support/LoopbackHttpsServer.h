#pragma once
// An HTTPS server on 127.0.0.1 for tests of the HTTP client and its callers.
// At start it makes a fresh private CA (CaPem, to be trusted by the client),
// a second, unrelated CA, and a server certificate for 127.0.0.1 signed by
// one of them. Each path answers as scripted; unscripted paths answer 404.

#include <map>
#include <memory>
#include <string>

namespace eng::test {

// How one path answers.
struct HttpReply {
    int status = 200;
    std::string body;
    // Seconds before the answer starts.
    double delaySeconds = 0;
    // Bytes of the body sent per second (0: all at once).
    int trickleBytesPerSecond = 0;
    // A Location header (use a 3xx status with it).
    std::string redirectTo = {};
};

class LoopbackHttpsServer {
public:
    // Which CA signs the server's certificate.
    enum class Signer { TrustedCa, OtherCa };

    explicit LoopbackHttpsServer(Signer signer = Signer::TrustedCa);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    int Port() const { return _port; }
    // "127.0.0.1:<port>".
    std::string Host() const;
    // The CA to trust (PEM). It signed the server's certificate unless the signer is OtherCa.
    const std::string& CaPem() const { return _caPem; }

    // Scripts the answer of a path ("/zrtconfig").
    void Answer(const std::string& path, HttpReply reply);
    // Requests received for a path.
    int Hits(const std::string& path) const;
    // Stops at once; answers being delayed or trickled end.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
    std::string _caPem;
};

} // namespace eng::test
