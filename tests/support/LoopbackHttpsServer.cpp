/*
 * Makes its certificates in memory with OpenSSL, serves them through an httplib server on a thread
 * of its own and answers GET requests from a table of scripted replies. The constructor binds a
 * free port and returns once the listener runs, so a client can connect straight away. Handlers
 * run on server threads while the test calls Answer and Hits, so the reply table, the hit counts
 * and the stop flag share one mutex. Stop raises the flag, wakes sleeping handlers, then stops the
 * server and joins its thread.
 */
#include "support/LoopbackHttpsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace eng::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Throws with the name of the failed step, which ends the constructor that called it.
void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// The value is in OpenSSL's configuration syntax. The context names subject and issuer, because
// "hash" and "keyid" are worked out from those certificates.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext && X509_add_ext(cert, ext, -1), "extension");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by issuer/issuerKey (itself when they are null).
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa) {
    static long serial = 1;
    Cert cert(X509_new());
    X509* c = cert.get();
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    Require(c && X509_set_version(c, 2), "version");
    // The counter separates certificates of one run and the time helps separate runs: with a time
    // ending in 12345 the first serial is 12345001.
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial++ + long(std::time(nullptr) % 100000) * 1000);
    // Valid from an hour ago, so a small clock difference does not make it "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 2 * 24 * 3600);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Two Hands tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // Without an issuer the certificate signs itself, so its subject name must be filled in before
    // it is copied as the issuer name.
    X509* signer = issuer ? issuer : c;
    Require(X509_set_issuer_name(c, X509_get_subject_name(signer)) && X509_set_pubkey(c, key), "names");
    // Needs the public key set above, and comes before the authority identifier: a self-signed
    // certificate is its own issuer, and "keyid" reads the identifier from there.
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // Clients connect by address and match it against this IP entry, not against the common
        // name.
        AddExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signing comes last because the signature covers every field and extension; success returns
    // its size, hence the test above zero.
    Require(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

Key MakeKey() {
    Key key(EVP_EC_gen("P-256"));
    Require(bool(key), "key");
    return key;
}

std::string ToPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // The data pointer leads into the BIO's own buffer, so the text is copied out before the BIO
    // is freed.
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, size_t(size));
    BIO_free(bio);
    return pem;
}

} // namespace

struct LoopbackHttpsServer::Impl {
    Key caKey, otherCaKey, serverKey;
    Cert ca, otherCa, serverCert;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;

    // Guards stopping, replies and hits.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, HttpReply> replies;
    std::map<std::string, int> hits;

    // Sleeps, but wakes at once when the server stops; false then.
    bool Sleep(double seconds) {
        std::unique_lock lock(mutex);
        // The wait returns the predicate's value, so true means stopping and is negated. The
        // predicate is tested before waiting too, so an earlier stop is noticed, and the mutex is
        // free during the wait.
        return !stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    // Copies the reply under the lock and works from the copy, so a slow answer does not block
    // other requests and a later Answer does not alter it midway.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        HttpReply reply;
        {
            std::lock_guard lock(mutex);
            // Counted before the lookup and the delay, so unscripted paths and requests cut short
            // by Stop count too.
            ++hits[request.path];
            auto it = replies.find(request.path);
            if (it != replies.end()) {
                reply = it->second;
            } else {
                reply.status = 404;
                reply.body = "no such path";
            }
        }
        if (reply.delaySeconds > 0 && !Sleep(reply.delaySeconds)) return;
        response.status = reply.status;
        if (!reply.redirectTo.empty()) response.set_header("Location", reply.redirectTo);
        if (reply.trickleBytesPerSecond <= 0) {
            response.set_content(reply.body, "application/json");
            return;
        }
        // A tenth of a second's worth at a time.
        size_t step = size_t(std::max(1, reply.trickleBytesPerSecond / 10));
        // Called again with a growing offset until the body is sent: at 1000 bytes per second, 250
        // bytes go as 100, 100 and 50. The body is captured by value because the provider runs
        // after Handle has returned.
        response.set_chunked_content_provider(
            "application/json", [this, body = reply.body, step](size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                size_t n = std::min(step, body.size() - offset);
                // False ends the transfer, so a failed write or a stop cuts the body off.
                return sink.write(body.data() + offset, n) && Sleep(0.1);
            });
    }
};

LoopbackHttpsServer::LoopbackHttpsServer(Signer signer)
    : _impl(std::make_unique<Impl>()) {
    Impl& s = *_impl;
    s.caKey = MakeKey();
    s.ca = MakeCert(s.caKey.get(), "Two Hands test CA", nullptr, nullptr, true);
    s.otherCaKey = MakeKey();
    s.otherCa = MakeCert(s.otherCaKey.get(), "Unrelated test CA", nullptr, nullptr, true);
    s.serverKey = MakeKey();
    // Both CAs exist either way, but CaPem holds the first, so with OtherCa a client trusting it
    // must reject the server.
    bool trusted = signer == Signer::TrustedCa;
    s.serverCert = MakeCert(s.serverKey.get(), "127.0.0.1", trusted ? s.ca.get() : s.otherCa.get(),
                            trusted ? s.caKey.get() : s.otherCaKey.get(), false);
    _caPem = ToPem(s.ca.get());

    s.server = std::make_unique<httplib::SSLServer>(s.serverCert.get(), s.serverKey.get());
    Require(s.server->is_valid(), "server context");
    s.server->Get(".*",
                  [this](const httplib::Request& req, httplib::Response& res) { _impl->Handle(req, res); });
    // Binding before the thread starts makes the port known here, and a failure throws with no
    // thread running.
    _port = s.server->bind_to_any_port("127.0.0.1");
    Require(_port > 0, "port");
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    while (!s.server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpsServer::~LoopbackHttpsServer() { Stop(); }

std::string LoopbackHttpsServer::Host() const { return "127.0.0.1:" + std::to_string(_port); }

void LoopbackHttpsServer::Answer(const std::string& path, HttpReply reply) {
    std::lock_guard lock(_impl->mutex);
    _impl->replies[path] = std::move(reply);
}

int LoopbackHttpsServer::Hits(const std::string& path) const {
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->hits.find(path);
    return it == _impl->hits.end() ? 0 : it->second;
}

// A second call returns early, so the destructor may follow an explicit Stop. Handlers are woken
// before the join because the listener waits for its workers, and a long scripted delay would hold
// it up.
void LoopbackHttpsServer::Stop() {
    {
        std::lock_guard lock(_impl->mutex);
        if (_impl->stopping) return;
        // Set under the mutex, so a handler cannot test the flag and then miss the notification.
        _impl->stopping = true;
    }
    _impl->stopped.notify_all();
    _impl->server->stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

} // namespace eng::test
