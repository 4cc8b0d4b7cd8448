#!/usr/bin/env bash
# Smoke test of one scripted tour of qorvel-scripted, offscreen, against the
# publisher's own site on a free loopback port.
#
#   scripted_tour_test.sh BUILD-DIR screenshots
#   scripted_tour_test.sh BUILD-DIR tutorial TOPIC
#
# The screenshot tour must write every expected picture, none of them empty;
# a tutorial demonstration must run to its end (exit code 0 and its end mark)
# with its pauses cut short.
set -euo pipefail

build="${1:?build directory}"
mode="${2:?screenshots or tutorial}"
topic="${3:-}"

work="$(mktemp -d)"
publisher_pid=""
cleanup() {
  if [ -n "$publisher_pid" ]; then
    kill "$publisher_pid" 2>/dev/null || true
    wait "$publisher_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/tour.log" ] && tail -40 "$work/tour.log" >&2
  exit 1
}

# shellcheck source=scripts/local_site.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/local_site.sh"
serve_local_site "$build" "$work" || fail "the site could not be served"

# A fresh run directory, as scripts/screenshots.sh gives it.
mkdir -p "$work/run" "$work/home"
cp "$build/src/qorvel-scripted" "$work/run/"
export HOME="$work/home" QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"

case "$mode" in
  screenshots)
    status=0
    "$work/run/qorvel-scripted" screenshots "$work/out" --config-address "$base/cloud/config.txt" \
      >"$work/tour.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "the tour ended with $status"
    expected=(main-home page-naming page-poetry page-evaluation page-nickname page-naming-knowledge
      page-parenting-knowledge page-tools evaluation-report evaluation-reading evaluation-sound-warning
      number-table-window element-lookup-window birth-chart-window evaluation-tones-source naming-grid
      nickname-list birth-chart-phases naming-chart-fill recommendations-list recommendations-details
      recommendations-birth-chart parenting-knowledge-article naming-knowledge-article poetry-poets
      poetry-characters poetry-names main-menu liked-names-window liked-compare share-card fate-cards
      fate-cards-few skin-window tutorial-window dream-window-start dream-window about-window)
    for name in "${expected[@]}"; do
      [ -s "$work/out/$name.png" ] || fail "$name.png is missing or empty"
    done
    [ -s "$work/out/print.pdf" ] || fail "print.pdf is missing or empty"
    echo "${#expected[@]} pictures and the printed list written"
    ;;
  tutorial)
    [ -n "$topic" ] || fail "no topic"
    status=0
    "$work/run/qorvel-scripted" tutorial "$topic" --no-recording --config-address "$base/cloud/config.txt" \
      >"$work/marks.txt" 2>"$work/tour.log" || status=$?
    [ "$status" -eq 0 ] || fail "the demonstration of $topic ended with $status"
    grep -q '^mark start ' "$work/marks.txt" || fail "no start mark"
    grep -q '^mark end ' "$work/marks.txt" || fail "no end mark"
    echo "$topic ran to its end"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
