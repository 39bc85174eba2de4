#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsTestDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

using eng::LogCapture;
using eng::LogLevel;
using eng::PrefsStore;
using prefs_test::PrefsTestDir;

namespace {

constexpr int kStringKeys = 8;

// Values of round n: long, varying texts so one save spans several pages.
std::string Payload(int n, int key) {
    std::string s = std::to_string(n) + ":" + std::to_string(key) + ":";
    s.append(size_t((n * 131 + key * 977) % 3000), char('a' + (n + key) % 26));
    return s;
}

void WriteRound(PrefsStore& s, int n) {
    s.SetInt("counter", n);
    s.SetFloat("half", float(n) * 0.5f);
    for (int k = 0; k < kStringKeys; ++k)
        s.SetString("text" + std::to_string(k), Payload(n, k));
    if (n % 3 == 0)
        s.DeleteKey("sometimes");
    else
        s.SetInt("sometimes", n);
}

// The child: saves round after round and reports each round whose Save() returned.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int reportFd) {
    PrefsStore s;
    if (!s.Open(file)) _exit(2);
    int n = s.GetInt("counter", -1);
    if (n < 0) s.SetString("stable", "written once, never again");
    for (int i = 0; i < 100000; ++i) {
        WriteRound(s, ++n);
        if (!s.Save()) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
    _exit(0);
}

// Rounds the child reported before it died.
int LastReported(int readFd, int& reports) {
    int last = -1, n;
    while (read(readFd, &n, sizeof n) == sizeof n)
        last = n, ++reports;
    return last;
}

} // namespace

class PrefsDurabilityTest : public PrefsTestDir {};

TEST_F(PrefsDurabilityTest, KilledWriterNeverLosesOrTearsASavedRound) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int previous = -1;
    int reports = 0;

    for (int kill = 0; kill < 200; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(file, fds[1]);
        }
        close(fds[1]);
        // Let 0 to 2 saves finish (so the kills land among saves however
        // loaded the machine is), then strike at a random moment.
        int confirmed = -1;
        for (int wait = int(rng() % 3); wait > 0; --wait) {
            ASSERT_EQ(read(fds[0], &confirmed, sizeof confirmed), ssize_t(sizeof confirmed))
                << "the writer died";
            ++reports;
        }
        usleep(useconds_t(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        confirmed = std::max(confirmed, LastReported(fds[0], reports));
        close(fds[0]);

        SCOPED_TRACE("kill " + std::to_string(kill));
        LogCapture log;
        PrefsStore s;
        ASSERT_TRUE(s.Open(file));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        int n = s.GetInt("counter", -1);
        ASSERT_GE(n, confirmed) << "a round whose Save() had returned is gone";
        ASSERT_GE(n, previous) << "the file went back in time";
        if (n >= 0) {
            // Every value is from the same round: no half-applied save.
            EXPECT_EQ(s.GetFloat("half"), float(n) * 0.5f);
            for (int k = 0; k < kStringKeys; ++k)
                ASSERT_TRUE(s.GetString("text" + std::to_string(k)) == Payload(n, k))
                    << "text" << k << " torn";
            EXPECT_EQ(s.GetInt("sometimes", -1), n % 3 == 0 ? -1 : n);
            EXPECT_EQ(s.GetString("stable"), "written once, never again");
        }
        s.ResetToMemory(); // nothing of ours to write
        previous = n;
    }
    EXPECT_GE(previous, reports - 1);
}
