/*
 * Sends GET requests through one curl multi handle per client and settles them from the world's
 * pump. Get puts a request in _running when its transfer starts, or in _refused with its error
 * already set. OnPump empties _refused, advances the transfers and passes finished ones to Finish,
 * which turns curl's result into a status and an error. Finish, Abort and shutdown end in Detach,
 * which takes the request off the lists, frees its transfer and marks it done.
 */
#include "engine/platform/HttpClient.h"
#include "engine/platform/FileText.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/routine/Waits.h"

namespace eng {

namespace {

constexpr std::string_view kHttps = "https://";

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

// curl's global setup is per process, so the once flag lets several clients share it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Why a URL is not fetched at all; empty when it may be.
std::string Refusal(std::string_view url) {
    if (url.substr(0, kHttps.size()) != kHttps) return "only https URLs are fetched";
    std::string_view rest = url.substr(kHttps.size());
    if (rest.substr(0, rest.find_first_of("/?#")).empty()) return "no host configured";
    return {};
}

bool IsPort(std::string_view digits) {
    // At most five digits keeps value at 99999 or less, so the sum cannot overflow; "65536" passes
    // here and fails the range test below.
    if (digits.empty() || digits.size() > 5) return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.') return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}

bool IsBracketedIpv6(std::string_view inside) {
    return !inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
}

} // namespace

// The extra trusted certificates; shared with the transfers that use them.
struct HttpClient::Certificates {
    // The list owns one reference to each certificate, which the destructor gives back.
    std::vector<X509*> list;
    static bool Read(std::string_view pem, std::vector<X509*>& out);
    ~Certificates() {
        for (X509* cert : list)
            X509_free(cert);
    }
    // Adds them to the store the TLS library verifies against, after the system's authorities are in.
    static CURLcode AddToContext(CURL*, void* sslContext, void* self) {
        // The store takes its own reference to each certificate it adds, so the list keeps its
        // own. Errors left in the queue by a duplicate are cleared, or later TLS calls could take
        // them for their own.
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        for (X509* cert : static_cast<Certificates*>(self)->list)
            X509_STORE_add_cert(store, cert); // already there (a shared store) is fine
        ERR_clear_error();
        return CURLE_OK;
    }
};

struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    bool bodyTooLarge = false;
    // Keeps the certificates alive for curl's callback even if TrustCaPem replaces the client's
    // set meanwhile.
    std::shared_ptr<HttpClient::Certificates> cas;

    // The body runs before the members are destroyed, so curl lets go of the handle while
    // errorText and cas still exist.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        size_t bytes = size * count;
        // Counts what really arrives, whatever length the server announced. A body of exactly
        // 1048576 bytes passes; one byte more sets the flag, by which Finish tells this stop from
        // other write errors.
        if (request->_body.size() + bytes > HttpClient::MaxBodyBytes) {
            request->_transfer->bodyTooLarge = true;
            return 0; // the transport stops with a write error
        }
        request->_body.append(data, bytes);
        return bytes;
    }
};

// ---- HttpRequest ----

HttpRequest::~HttpRequest() = default;

double HttpRequest::SecondsSinceSent() const {
    Clock::time_point end = _done ? _doneAt : Clock::now();
    return std::chrono::duration<double>(end - _sentAt).count();
}

void HttpRequest::Abort() {
    if (_done) return;
    // Read before Detach destroys the handle, so a status that had already arrived survives the
    // abort. A refused request has no transfer and keeps 0.
    if (_transfer) curl_easy_getinfo(_transfer->easy, CURLINFO_RESPONSE_CODE, &_status);
    _error = "Request aborted";
    if (_client) {
        // Must stay the last step on this path: Detach may drop the last reference to this
        // request.
        _client->Detach(*this);
    } else {
        _done = true;
        _doneAt = Clock::now();
    }
}

// ---- HttpClient ----

HttpClient::HttpClient()
    : WorldModule(ModuleRank::HttpPump) {}

HttpClient::~HttpClient() {
    // Transfers have to leave the multi handle before it is cleaned up. After an earlier shutdown
    // the lists are empty and this does nothing.
    OnShutdown();
    if (_multi) curl_multi_cleanup(Multi(_multi));
}

HttpClient& HttpClient::Of(World& world) {
    if (auto* client = world.GetModule<HttpClient>()) return *client;
    return *world.AddModule<HttpClient>();
}

HttpClient& HttpClient::Current() {
    World* world = World::Current();
    if (!world) throw std::logic_error("HttpClient::Current needs a current world");
    return Of(*world);
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, float timeoutSeconds) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    request->_url = std::move(url);
    request->_sentAt = HttpRequest::Clock::now();
    request->_client = this;

    // A refused request is not done yet: it waits in _refused with its error set until the next
    // pump. Its transfer is dropped here because it never joined the multi handle, and Detach
    // would try to remove it from there.
    auto refuse = [&](std::string error) {
        request->_error = std::move(error);
        request->_transfer.reset();
        _refused.push_back(request);
        return request;
    };
    if (std::string refusal = Refusal(request->_url); !refusal.empty()) return refuse(std::move(refusal));
    CURL* easy = Transport() ? curl_easy_init() : nullptr;
    if (!easy) return refuse("the transport could not be set up");

    request->_transfer = std::make_unique<HttpRequest::Transfer>();
    HttpRequest::Transfer& t = *request->_transfer;
    t.easy = easy;
    // NaN, zero and negative limits still get a bound: the transport never waits forever.
    float seconds = std::isfinite(timeoutSeconds) ? std::max(1.0f, std::ceil(timeoutSeconds)) : 1.0f;
    curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A limit of 2.3 was raised to 3 above and becomes 3000 ms; 0, NaN and infinity become 1000
    // ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(seconds * 1000.0f));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "TwoHands");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::Transfer::Write);
    // curl holds plain pointers to the request here and in CURLOPT_PRIVATE. They stay valid
    // because _running shares ownership until Detach has removed the handle.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    if (_extraCas) {
        t.cas = _extraCas;
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Certificates::AddToContext);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, t.cas.get());
    }
    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK)
        return refuse("the transport could not be set up");
    _running.push_back(request);
    return request;
}

// The transport and its TLS library take megabytes once set up: a game that never goes online never
// pays for them.
void* HttpClient::Transport() {
    // A failed setup leaves _multi null, so the next request tries again.
    if (_multi) return _multi;
    GlobalInit();
    _multi = curl_multi_init();
    return _multi;
}

// Taking the shared pointer by value keeps the request alive across the suspended frames. True
// means only that it is done: a 404 also gives true, so callers still check Succeeded. Done is
// tested before the limit, so an answer seen late still counts.
Task<bool> HttpClient::WaitDone(std::shared_ptr<HttpRequest> request, double limitSeconds) {
    while (!request->IsDone()) {
        if (request->SecondsSinceSent() > limitSeconds) {
            request->Abort();
            co_return false;
        }
        co_await NextFrame{};
    }
    co_return true;
}

void HttpClient::OnPump() {
    if (!_refused.empty()) {
        std::vector<std::shared_ptr<HttpRequest>> refused;
        // Detach erases from _refused, so the loop runs over a swapped-out copy, which also keeps
        // the requests alive.
        refused.swap(_refused);
        for (auto& request : refused)
            Detach(*request);
    }
    // Past this line _multi is set, since a request enters _running only after Transport
    // succeeded.
    if (_running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(Multi(_multi), &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The result is passed by value because the message is no longer valid once Detach removes
        // its handle.
        if (request) Finish(*request, message->data.result);
    }
}

void HttpClient::Finish(HttpRequest& request, int curlResult) {
    HttpRequest::Transfer& t = *request._transfer;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &request._status);
    auto result = CURLcode(curlResult);
    // Tested first because a body stopped by Write arrives as a plain write error. The partial
    // body is dropped, while other failures keep what they received, such as the page sent with a
    // 404.
    if (t.bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        request._body.clear();
        request._error = "response body over " + std::to_string(MaxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        request._error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
    } else if (request._status < 200 || request._status > 299) {
        request._error = "HTTP " + std::to_string(request._status);
    }
    Detach(request);
}

void HttpClient::Detach(HttpRequest& request) {
    // Keeps the request alive until it has left the lists.
    std::shared_ptr<HttpRequest> keep;
    // Both lists are searched so callers need not know which one holds the request. Finding it in
    // neither is normal for refusals that OnPump has swapped out.
    for (auto* list : {&_running, &_refused}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](const auto& r) { return r.get() == &request; });
        if (it == list->end()) continue;
        keep = *it;
        list->erase(it);
    }
    if (request._transfer) {
        // The easy handle must leave the multi handle before reset cleans it up.
        curl_multi_remove_handle(Multi(_multi), request._transfer->easy);
        request._transfer.reset();
    }
    // A sender may hold the request longer than the client lives, so the pointer back is cleared.
    request._client = nullptr;
    request._done = true;
    request._doneAt = HttpRequest::Clock::now();
}

void HttpClient::OnShutdown() {
    // Senders that still hold a request see it aborted.
    while (!_running.empty())
        _running.back()->Abort();
    // These keep the reason they were refused for instead of "Request aborted". Each Detach erases
    // its entry, which ends the loop.
    while (!_refused.empty())
        Detach(*_refused.back());
}

// Appends every certificate of a PEM text; false when it holds none.
bool HttpClient::Certificates::Read(std::string_view pem, std::vector<X509*>& out) {
    size_t before = out.size();
    // The memory BIO takes its length as an int.
    if (pem.size() > size_t(INT32_MAX)) return false;
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    // Stops at the first block that cannot be read; certificates before it stay in the list and
    // count as success.
    while (X509* cert = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr)
        out.push_back(cert);
    if (bio) BIO_free(bio);
    ERR_clear_error(); // the end of the text reads as an error
    return out.size() > before;
}

bool HttpClient::TrustCaPem(std::string_view pem, std::string& error) {
    // Builds a new set instead of changing the current one, which running transfers may be using.
    // On failure the current trust stays as it was.
    auto next = std::make_shared<Certificates>();
    if (!Certificates::Read(pem, next->list)) {
        error = "no PEM certificate in it";
        return false;
    }
    if (_extraCas)
        for (X509* cert : _extraCas->list) {
            // Both sets free their certificates, so each shared one needs a second reference.
            X509_up_ref(cert);
            next->list.push_back(cert);
        }
    _extraCas = std::move(next);
    return true;
}

bool HttpClient::ReadCaFile(const std::string& path, std::string& pem, std::string& error) {
    if (!FileText::Read(path, pem)) {
        error = "cannot read the CA file " + path;
        return false;
    }
    // Holds the certificates just for the check and frees them on return. If it fails, pem already
    // contains the file's text.
    Certificates check;
    if (!Certificates::Read(pem, check.list)) {
        error = "the CA file " + path + " holds no PEM certificate";
        return false;
    }
    return true;
}

bool HttpClient::IsHostAndPort(std::string_view text) {
    std::string_view host = text, port;
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        if (close == std::string_view::npos || !IsBracketedIpv6(text.substr(1, close - 1))) return false;
        std::string_view after = text.substr(close + 1);
        if (after.empty()) return true;
        // "[::1]:8443" passes; "[::1]8443" and "[::1]:" do not.
        return after.front() == ':' && IsPort(after.substr(1));
    }
    // Splits at the first colon, so an IPv6 address without brackets fails: "::1" leaves ":1" as
    // the port.
    if (size_t colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (!IsPort(port)) return false;
    }
    return IsHostName(host);
}

} // namespace eng
