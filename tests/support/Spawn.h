#pragma once
// Starting the game executable from benchmarks that measure whole processes.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace eng::test {

// The twohands executable of this build tree (beside the bench and tests folders).
std::filesystem::path GameExecutable();
// Starts args[0] with the arguments, the extra environment entries before this process's own, and
// output to /dev/null; its pid, or -1 when it could not start.
pid_t SpawnQuiet(const std::vector<std::string>& args, const std::vector<std::string>& env);

} // namespace eng::test
