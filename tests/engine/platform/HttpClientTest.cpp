/*
 * Runs the HTTPS client against a server on the loopback interface and checks when requests
 * finish, how answers map to errors, and which certificates are accepted. A request is started
 * with Get and completes while the world is stepped, since that pumps the client; a client outside
 * a world has to be pumped by hand. One server is shared by the whole suite, so its answers and
 * hit counts carry over from test to test, while world and client are new each time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/runner/HeadlessRunner.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TestWorld.h"

using eng::HttpClient;
using eng::HttpRequest;
using eng::test::HttpReply;
using eng::test::LoopbackHttpsServer;
using eng::test::TestWorld;

namespace {

// The server is created once for the suite, and each test adds its CA to the client again because
// that client belongs to the test's own world.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new LoopbackHttpsServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        std::string error;
        // Without this CA the client would refuse the server's certificate, and no test could get
        // an answer through Url().
        ASSERT_TRUE(client.TrustCaPem(server->CaPem(), error)) << error;
    }

    std::string Url(const std::string& path) const { return "https://" + server->Host() + path; }
    // Steps until the request is done; the frames it took.
    int StepUntilDone(const HttpRequest& request, int maxFrames = 600) {
        // The loop also ends at maxFrames with the request still open, so a caller that relies on
        // the result has to check IsDone() itself.
        int frames = 0;
        while (!request.IsDone() && frames < maxFrames) {
            world.StepFrames(1);
            ++frames;
        }
        return frames;
    }

    static LoopbackHttpsServer* server;
    TestWorld world;
    // Members are initialised in the order of their declaration, so world has to stay above
    // client, which is obtained from it.
    HttpClient& client = HttpClient::Of(world);
};

LoopbackHttpsServer* HttpClientTest::server = nullptr;

} // namespace

TEST_F(HttpClientTest, RequestsFinishOnlyInThePump) {
    struct Row {
        std::string url;
        const char* error;
    };
    // These addresses fail without any network traffic. Even so the error is held back until the
    // next frame, and the request counts as in flight until then, so callers never see a request
    // that is already done when Get returns.
    const Row rows[] = {
        {"https:///zrtconfig", "no host configured"},
        {"http://127.0.0.1/zrtconfig", "only https URLs are fetched"},
        {"", "only https URLs are fetched"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        auto request = client.Get(r.url, 1);
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(client.InFlight(), 1u);
        world.StepFrames(1);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Error(), r.error);
        EXPECT_EQ(client.InFlight(), 0u);
    }
    // A real answer, however quick, also waits for a pump.
    server->Answer("/quick", {200, "ok"});
    auto request = client.Get(Url("/quick"), 5);
    EXPECT_FALSE(request->IsDone());
    StepUntilDone(*request);
    EXPECT_TRUE(request->Succeeded());
}

TEST_F(HttpClientTest, AnswersStatusesRedirectsAndTheBodyLimit) {
    // The limit is inclusive: a body of exactly MaxBodyBytes is delivered, and one more byte, the
    // "b" added below, turns the answer into an error.
    const std::string limit(HttpClient::MaxBodyBytes, 'a');
    struct Row {
        const char* path;
        HttpReply reply;
        long status;
        const char* error;
        std::string body; // kept on success
    };
    // A status outside the 200 range becomes the error "HTTP" plus the number, redirects included.
    // A body that is too long keeps its status of 200 and still fails, so the status alone does
    // not tell success.
    const Row rows[] = {
        {"/ok", {200, "{\"a\": 1}"}, 200, "", "{\"a\": 1}"},
        {"/created", {201, "made"}, 201, "", "made"},
        {"/missing", {404, "gone"}, 404, "HTTP 404", ""},
        {"/broken", {500, "boom"}, 500, "HTTP 500", ""},
        {"/moved", {302, "", 0, 0, "/ok"}, 302, "HTTP 302", ""},
        {"/at-limit", {200, limit}, 200, "", limit},
        {"/over-limit", {200, limit + "b"}, 200, "response body over 1048576 bytes", ""},
        {"/trickled-over-limit",
         {200, limit + "b", 0, 16 << 20},
         200,
         "response body over 1048576 bytes",
         ""},
        {"/trickled", {200, "slow but whole", 0, 40}, 200, "", "slow but whole"},
    };
    for (const Row& r : rows)
        server->Answer(r.path, r.reply);
    // Earlier tests may have asked the shared server for "/ok" already, so only the difference is
    // compared.
    int okHitsBefore = server->Hits("/ok");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        auto request = client.Get(Url(r.path), 5);
        StepUntilDone(*request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->StatusCode(), r.status);
        EXPECT_EQ(request->Error(), r.error);
        // Success and an empty error text have to go together in every row.
        EXPECT_EQ(request->Succeeded(), std::string(r.error).empty());
        if (request->Succeeded()) {
            EXPECT_EQ(request->Body(), r.body);
        }
        // The part received before the limit was passed is thrown away, so no cut-off body can be
        // taken for a whole one.
        if (std::string(r.path) == "/over-limit") {
            EXPECT_TRUE(request->Body().empty());
        }
    }
    // The redirect was not followed: only the row of "/ok" itself asked for it.
    EXPECT_EQ(server->Hits("/ok"), okHitsBefore + 1);
}

TEST_F(HttpClientTest, VerifiesThePeerAgainstTheAddedAuthority) {
    server->Answer("/ok", {200, "trusted"});
    // Without the test CA the system's authorities do not know the server.
    HttpClient plain; // pumped here by hand
    auto refused = plain.Get(Url("/ok"), 5);
    // This client belongs to no world, so stepping frames would not move it. The loop pumps it up
    // to 5000 times with pauses of at least 1 ms, which gives the handshake some five seconds to
    // fail.
    for (int i = 0; i < 5000 && !refused->IsDone(); ++i) {
        plain.OnPump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(refused->IsDone());
    EXPECT_NE(refused->Error().find("certificate"), std::string::npos) << refused->Error();

    // A server whose certificate another CA signed is refused although a CA was added.
    LoopbackHttpsServer other(LoopbackHttpsServer::Signer::OtherCa);
    // The answer is set up so that a client that wrongly accepted the certificate would succeed
    // and show a body, rather than fail for some other reason.
    other.Answer("/ok", {200, "untrusted"});
    auto untrusted = client.Get("https://" + other.Host() + "/ok", 5);
    StepUntilDone(*untrusted);
    EXPECT_FALSE(untrusted->Succeeded());
    EXPECT_NE(untrusted->Error().find("certificate"), std::string::npos) << untrusted->Error();
    EXPECT_TRUE(untrusted->Body().empty());

    // The host name is checked too: the certificate names 127.0.0.1, not localhost.
    auto wrongName = client.Get("https://localhost:" + std::to_string(server->Port()) + "/ok", 5);
    StepUntilDone(*wrongName);
    EXPECT_FALSE(wrongName->Succeeded());

    std::string error;
    // The markers are right but the content between them cannot be decoded, so finding the BEGIN
    // and END lines is not enough to be accepted.
    EXPECT_FALSE(
        client.TrustCaPem("-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n", error));
    EXPECT_EQ(error, "no PEM certificate in it");
}

TEST_F(HttpClientTest, ReadsCaFiles) {
    std::string dir = ::testing::TempDir();
    std::string good = dir + "/http-client-ca.pem", junk = dir + "/http-client-junk.pem";
    // Both streams are temporaries that close at the end of their statements, so the files are
    // complete before they are read.
    std::ofstream(good) << server->CaPem();
    std::ofstream(junk) << "hello\n";
    std::string pem, error;
    EXPECT_TRUE(HttpClient::ReadCaFile(good, pem, error)) << error;
    EXPECT_EQ(pem, server->CaPem());
    // The two failures have different texts: a file that can be read but holds no certificate, and
    // one that cannot be read at all. Both name the path.
    EXPECT_FALSE(HttpClient::ReadCaFile(junk, pem, error));
    EXPECT_EQ(error, "the CA file " + junk + " holds no PEM certificate");
    EXPECT_FALSE(HttpClient::ReadCaFile(dir + "/no-such.pem", pem, error));
    EXPECT_EQ(error, "cannot read the CA file " + dir + "/no-such.pem");
    std::remove(good.c_str());
    std::remove(junk.c_str());
}

TEST_F(HttpClientTest, AbortAndTheRealTimeLimit) {
    // The answer is held back for 3 seconds, longer than either request below is left to run.
    server->Answer("/silent", {200, "late", 3.0});
    auto aborted = client.Get(Url("/silent"), 5);
    world.StepFrames(2);
    aborted->Abort();
    // Abort takes effect at once, with no frame in between, and takes the request out of the
    // in-flight count.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Error(), "Request aborted");
    EXPECT_EQ(client.InFlight(), 0u);
    aborted->Release(); // a second release changes nothing
    EXPECT_EQ(aborted->Error(), "Request aborted");

    // WaitDone gives up after the limit in real time, aborting the request; the stepping is paced, so
    // the frames it took match the limit.
    auto request = client.Get(Url("/silent"), 5);
    eng::Task<bool> done = HttpClient::WaitDone(request, 0.5);
    int frames = StepUntilDone(*request);
    // The task has to be complete before its result is read, so this check stops the test if it is
    // not.
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_FALSE(done.Result());
    EXPECT_EQ(request->Error(), "Request aborted");
    // The limit is measured in real time, not in frames, so the request must have been open for at
    // least the full half second.
    EXPECT_GE(request->SecondsSinceSent(), 0.5);
    // The frame that passed the limit, and the one that started right after sending.
    EXPECT_LE(frames, int(0.5 / world.FrameDt()) + 2);
}

TEST_F(HttpClientTest, TheHeadlessRunnerKeepsToTheWallClockWhileRequestsRun) {
    // The answer comes long after the frames end, however slowly a loaded machine runs them.
    server->Answer("/silent", {200, "late", 20.0});
    auto request = client.Get(Url("/silent"), 30);
    auto start = std::chrono::steady_clock::now();
    eng::RunLimits limits;
    // Thirty frames at 60 per second have 29 gaps between their starts, about 0.483 s; without
    // pacing, a headless run would be through them far sooner.
    limits.maxFrames = 30; // half a second at 60 frames per second
    eng::HeadlessRunner::Run(world, limits);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Frame starts are a step apart: thirty frames span twenty-nine steps of wall time.
    EXPECT_GE(wall, (limits.maxFrames - 1) * limits.frameDt - 1e-3);
    // The run ends at its frame limit and does not wait for requests that are still open.
    EXPECT_FALSE(request->IsDone());
    // The answer is still many seconds away, so the request is given up here and not waited for.
    request->Release();
}

// Needs neither server nor world, because only the text is judged and no name is looked up.
TEST(HttpClientHosts, AcceptsHostsAndPortsOnly) {
    struct Row {
        const char* text;
        bool ok;
    };
    // A port is optional but has to lie between 1 and 65535, so "x:", "x:0" and "x:65536" fail.
    // Colons inside an address are accepted only within closed, non-empty brackets, and anything
    // that belongs to the rest of a URL, such as a scheme, user, path, query or fragment, is
    // refused.
    const Row rows[] = {
        {"config.example.com", true},
        {"127.0.0.1", true},
        {"127.0.0.1:8443", true},
        {"[::1]", true},
        {"[::1]:443", true},
        {"localhost:65535", true},
        {"", false},
        {"https://x", false},
        {"x/zrtconfig", false},
        {"user@x", false},
        {"x y", false},
        {"x:", false},
        {"x:0", false},
        {"x:65536", false},
        {"x:80:81", false},
        {"[::1", false},
        {"[]:80", false},
        {".x", false},
        {"x?a", false},
        {"x#a", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(HttpClient::IsHostAndPort(r.text), r.ok) << r.text;
}
