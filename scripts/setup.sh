#!/usr/bin/env bash
# Set-up for a fresh clone on Debian 12.
#
#   scripts/setup.sh run    install what is missing, build, start the local
#                           publisher (site and server) if needed, open the program
#   scripts/setup.sh test   install what is missing, build, run every test
#
# Both are idempotent: with everything in place they only rebuild what
# changed. Run as root or as a user with sudo.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QORVEL_BUILD_DIR:-$here/build}"
mode="${1:-}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev openssl
  nettle-dev libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libmicrohttpd-dev
  fonts-noto-cjk
  qt6-translations-l10n fonts-noto-color-emoji file dpkg-dev libxcb1-dev
)
# Only the tests need these: nginx runs in front of a test publisher, from
# its binary alone; poppler-utils (pdftotext) reads printed lists back; wrk
# drives the publisher's load benchmark.
test_packages=(nginx poppler-utils wrk)
# The package check validates the desktop entry and the AppStream entry; the
# window tests and the start-up benchmark use a virtual X server.
test_packages+=(desktop-file-utils appstream xvfb x11-utils)
# Only the data tools need these: the pool tool reads Unihan's tones and
# radicals and jieba's word frequencies (tools/pools/README.md).
tool_packages=(unicode-data python3-jieba)

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # A newly installed nginx is not left serving port 80 as a system service:
  # the tests start their own.
  if [[ " ${missing[*]} " == *" nginx "* ]] && command -v systemctl >/dev/null &&
     [ -d /run/systemd/system ]; then
    "${sudo[@]}" systemctl disable --now nginx >/dev/null 2>&1 || true
  fi
}

# The local publisher: the site is built into $build/site from data/ when it
# is missing or older than its sources, and qorvel-publisher serves it on
# 127.0.0.1:8641 (the program's built-in configuration addresses) unless
# something already answers there. The program never waits for it.
publisher_port=8641
start_publisher() {
  local publisher="$build/src/qorvel-publisher" site="$build/site"
  [ -x "$publisher" ] || return 0
  if [ ! -f "$site/cloud/config.txt" ] ||
     [ -n "$(find "$here/data/site" "$here/data/reference" "$here/data/pools" "$publisher" \
                 -newer "$site/cloud/config.txt" -print -quit 2>/dev/null)" ]; then
    if "$publisher" build-site "$site" >"$build/site-build.log" 2>&1; then
      echo "Site built into $site (what the sources still lack: $build/site-build.log)"
    else
      echo "The site could not be built (see $build/site-build.log); the program starts without it." >&2
      return 0
    fi
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$publisher_port") 2>/dev/null; then
    return 0  # a publisher already answers
  fi
  setsid "$publisher" --port "$publisher_port" --site "$site" >>"$build/publisher.log" 2>&1 </dev/null &
  echo "Publisher started on http://127.0.0.1:$publisher_port/ (log: $build/publisher.log)"
}

configure() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
}

# Everything, tests and benchmarks included.
build_all() {
  configure
  cmake --build "$build" -j "$(nproc)"
}

# Only what `run` starts: the program, the command-line tool and the publisher.
build_programs() {
  configure
  cmake --build "$build" -j "$(nproc)" --target qorvel-naming qorvel-cli qorvel-publisher
}

case "$mode" in
  run)
    install_missing "${packages[@]}"
    build_programs
    start_publisher || true
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "Built. No display is open here: start $build/src/qorvel-naming from a desktop session." >&2
      exit 1
    fi
    exec "$build/src/qorvel-naming"
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build_all
    export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
    cd "$build"
    ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  tools)
    install_missing "${tool_packages[@]}"
    ;;
  *)
    echo "usage: scripts/setup.sh run|test|tools" >&2
    exit 2
    ;;
esac
