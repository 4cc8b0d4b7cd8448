#!/usr/bin/env bash
# Pictures of every window and page built so far, for the documentation and
# for checking the look by eye.
#
#   scripts/screenshots.sh OUT-DIR
#
# Builds the site into a temporary folder, serves it with qorvel-publisher on
# a free loopback port, and runs the screenshot tour of qorvel-scripted (the
# program's windows driven by a script) from a fresh run directory under
# Xvfb, once at 100 % and once at 150 % scale. The tour fills in example
# data, opens each window and page and writes one PNG each into OUT-DIR/100
# and OUT-DIR/150.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/local_site.sh
source "$here/scripts/local_site.sh"
build="${QORVEL_BUILD_DIR:-$here/build}"
out="${1:?usage: scripts/screenshots.sh OUT-DIR}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

packages=(xvfb xauth fonts-noto-cjk poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target qorvel-scripted qorvel-publisher

work="$(mktemp -d)"
publisher_pid=""
cleanup() {
  [ -n "$publisher_pid" ] && kill "$publisher_pid" 2>/dev/null && wait "$publisher_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

serve_local_site "$build" "$work"

for scale in 100 150; do
  run="$work/run-$scale"
  mkdir -p "$run"
  cp "$build/src/qorvel-scripted" "$run/"
  factor=$(awk "BEGIN{print $scale/100}")
  HOME="$work/home-$scale" QT_SCALE_FACTOR="$factor" QT_QPA_PLATFORM=xcb \
    QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu" \
    xvfb-run -a -s "-screen 0 1920x1440x24" \
    "$run/qorvel-scripted" screenshots "$out/$scale" --config-address "$base/cloud/config.txt"
  # The first page of the printed list, at the same scale.
  if [ -f "$out/$scale/print.pdf" ]; then
    pdftoppm -png -singlefile -f 1 -l 1 -r $((scale * 96 / 100)) "$out/$scale/print.pdf" "$out/$scale/print-pdf"
  fi
done
echo "Pictures written to $out/100 and $out/150"
