#pragma once
// HTTPS GET requests over libcurl's multi interface, advanced by the world's
// pump (frame phase 1). A request finishes only inside a pump, never inside
// the call that sends it, so callers always see the answer one frame later at
// the earliest.
//
// Rules every request follows:
// - only https; the peer's certificate and the host name are always verified,
//   against the system's authorities plus any added with TrustCaPem;
// - redirects are not followed: a 3xx is a failure like any non-2xx answer,
//   whose error text is "HTTP <code>";
// - a body over MaxBodyBytes is a failure;
// - a URL without a host fails with "no host configured" (at the next pump).

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/routine/Task.h"

namespace eng {

class World;
class HttpClient;

// One GET request, shared by the client (while it runs) and the sender.
class HttpRequest {
public:
    using Clock = std::chrono::steady_clock;

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // State
    const std::string& Url() const { return _url; }
    // True once the client finished it (answer, failure or abort).
    bool IsDone() const { return _done; }
    // Done with a 2xx answer.
    bool Succeeded() const { return _done && _error.empty(); }
    // The answer's status code; 0 without an answer.
    long StatusCode() const { return _status; }
    // The answer's body (what arrived so far after an abort).
    const std::string& Body() const { return _body; }
    // Why it failed ("HTTP 404", the transport's text, "Request aborted"); empty on success.
    const std::string& Error() const { return _error; }
    // Real (wall-clock) seconds since it was sent; frozen once done.
    double SecondsSinceSent() const;

    // Control
    // Stops a running request at once: it is done, with the error "Request aborted".
    void Abort();
    // Gives the transport back; aborts a running request. Safe to call more than once.
    void Release() { Abort(); }

private:
    friend class HttpClient;
    struct Transfer; // the curl handle and its buffers, while running
    HttpRequest() = default;

    std::string _url;
    std::string _body;
    std::string _error;
    long _status = 0;
    bool _done = false;
    Clock::time_point _sentAt{};
    Clock::time_point _doneAt{};
    HttpClient* _client = nullptr; // while running
    std::unique_ptr<Transfer> _transfer;
};

// Releases a request on every way out of the scope that sent it.
struct ReleaseOnExit {
    std::shared_ptr<HttpRequest> request;
    ~ReleaseOnExit() {
        if (request) request->Release();
    }
};

class HttpClient : public WorldModule {
public:
    static constexpr size_t MaxBodyBytes = size_t(1) << 20;

    HttpClient();
    ~HttpClient() override;

    // The client of a world, added on first use.
    static HttpClient& Of(World& world);
    // The client of the current world; throws std::logic_error without one.
    static HttpClient& Current();

    // Requests
    // Sends a GET; the transport gives up after timeoutSeconds raised to the next whole second.
    std::shared_ptr<HttpRequest> Get(std::string url, float timeoutSeconds);
    // Requests sent and not yet done.
    size_t InFlight() const { return _running.size() + _refused.size(); }
    // Waits frame by frame until the request is done; once more than limitSeconds of real time have
    // passed since it was sent, aborts it instead. True when it was done in time.
    static Task<bool> WaitDone(std::shared_ptr<HttpRequest> request, double limitSeconds);

    // Trust
    // Trusts the certificates of a PEM text in addition to the system's authorities.
    // False, with `error` set, when the text holds no readable certificate.
    bool TrustCaPem(std::string_view pem, std::string& error);
    // Reads a PEM file and checks it as TrustCaPem does, without trusting it.
    static bool ReadCaFile(const std::string& path, std::string& pem, std::string& error);

    // Hosts
    // A host name or IP address (IPv6 in brackets) with an optional ":port", and nothing else.
    static bool IsHostAndPort(std::string_view text);

    // Frame
    void OnPump() override;
    void OnShutdown() override;

private:
    friend class HttpRequest;
    struct Certificates;
    void Finish(HttpRequest& request, int curlResult);
    void Detach(HttpRequest& request);
    // The transfer handle, set up with the TLS library on the first request that goes out.
    void* Transport();

    void* _multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> _running;
    std::vector<std::shared_ptr<HttpRequest>> _refused; // fail at the next pump
    std::shared_ptr<Certificates> _extraCas;
};

} // namespace eng
