# Every library comes from Debian packages; see the README for the list.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Bullet REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

add_library(twohands_deps INTERFACE)
target_link_libraries(twohands_deps INTERFACE
  Threads::Threads SQLite::SQLite3 nlohmann_json::nlohmann_json fmt::fmt glm::glm CLI11::CLI11
  CURL::libcurl OpenSSL::SSL OpenSSL::Crypto
  PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY ${BULLET_LIBRARIES})
target_include_directories(twohands_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} /usr/include/stb)
target_compile_definitions(twohands_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
