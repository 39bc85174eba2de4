#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and
# configures + builds one build tree. Sourced by ./play and ./test.
set -euo pipefail

TWOHANDS_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libbullet-dev nlohmann-json3-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev
  fonts-dejavu-core fonts-noto-core libfmt-dev libcli11-dev
  xvfb xauth libgl1-mesa-dri
  clang libclang-rt-14-dev libboost-dev python3
  python3-numpy vorbis-tools
)

install_packages() {
  local missing=()
  for p in "${TWOHANDS_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
}

# configure_and_build DIR [cmake args...]
configure_and_build() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)"
}
