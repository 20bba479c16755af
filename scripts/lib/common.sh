# Shared by scripts/run and scripts/test: install what is missing, configure and build.
# Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${KORTIVA_BUILD_DIR:-$ROOT/build}"
TEST_BUILD_DIR="${KORTIVA_TEST_BUILD_DIR:-$ROOT/build-test}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld clang-format
  qt6-base-dev qt6-httpserver-dev qcoro-qt6-dev libqt6sql6-sqlite qt6-translations-l10n
  libsqlite3-dev nlohmann-json3-dev libsodium-dev libcups2-dev cups cups-client cups-daemon
  libgtest-dev libgmock-dev libbenchmark-dev dbus-daemon
  xvfb xauth fonts-noto-core fonts-hosny-amiri poppler-utils imagemagick
  fonts-material-design-icons-iconfont qt6-l10n-tools qt6-tools-dev qt6-pdf-dev fonts-noto-color-emoji
  openssl python3
  libsimdjson-dev
)

# What scripts/run builds and starts: the terminal, the demo back office and the demo printer.
RUN_TARGETS=(kortiva-pos kortiva-demo-backoffice kortiva-demo-printer)

log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    log "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures a build folder once. Compiles go through ccache; CMake (cmake/KortivaCcache.cmake) gives
# it this clone's settings whatever the user's ccache.conf says: base dir = the clone's root and no
# hashing of the build folder (so clones of the repository on one machine share the cache), and the
# sloppiness that precompiled headers need.
configure_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    log "configuring $dir"
    cmake -S "$ROOT" -B "$dir" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
  fi
}

build() {
  configure_build "$BUILD_DIR"
  log "building"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# Only the targets named (and what they link), not every test and benchmark.
build_targets() {
  configure_build "$BUILD_DIR"
  log "building $*"
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@"
}

# The build scripts/test runs: every target (tests, benchmarks and tools, so that all of them keep
# compiling) with AddressSanitizer and without optimisation. The optimised build of build() is the one
# scripts/run and scripts/bench use.
build_tests() {
  configure_build "$TEST_BUILD_DIR" -DKORTIVA_ASAN=ON
  log "building with AddressSanitizer"
  cmake --build "$TEST_BUILD_DIR" -j "$(nproc)"
}
