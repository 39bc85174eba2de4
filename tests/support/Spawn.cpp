/*
 * Locates the game from the running binary's own path and starts it without waiting, so the caller
 * has to reap the returned pid.
 */
#include "support/Spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace eng::test {

std::filesystem::path GameExecutable() {
    // From build/bench/x, two parents up is build, giving build/twohands.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "twohands";
}

pid_t SpawnQuiet(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    // These hold pointers into args, env and environ, which must stay unchanged until the spawn; a
    // null ends each array.
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Extra entries go first because getenv takes the first match, so they override inherited
    // ones.
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // args must not be empty, and args[0] is a path: PATH is not searched.
    int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace eng::test
