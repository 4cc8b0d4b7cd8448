#!/usr/bin/env bash
# Records the tutorial videos of the publisher's site: the program itself
# doing each task, step by step with captions, filmed from a virtual screen.
#
#   scripts/record_tutorials.sh [TOPIC...]
#
# Without topics it records them all: naming poetry evaluation nicknames
# birth-chart liked-names fate skins. For each topic it starts
# `qorvel-scripted tutorial TOPIC` (the program's windows driven by a script)
# from a fresh run directory on its own Xvfb screen (it moves through the
# task and draws its own title card and caption strip), films the screen with
# ffmpeg (x11grab) and
# encodes the part between the program's start and end marks as WebM (VP9)
# into data/site/tutorials/videos/TOPIC.webm, where the site build picks it
# up. A topic whose window the program does not have yet is left out with a
# note, and its old video (if any) is kept; run the script again once it is
# there. Recording is not part of the build or the tests; this script
# installs what it needs (xvfb, openbox, ffmpeg, the Noto CJK fonts).
# KEEP_WORK=1 keeps the raw films and the logs of the run and says where.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/local_site.sh
source "$here/scripts/local_site.sh"
build="${QORVEL_BUILD_DIR:-$here/build}"
videos="$here/data/site/tutorials/videos"
all_topics=(naming poetry evaluation nicknames birth-chart liked-names fate skins)
topics=("$@")
[ ${#topics[@]} -eq 0 ] && topics=("${all_topics[@]}")
for t in "${topics[@]}"; do
  [[ " ${all_topics[*]} " == *" $t "* ]] || { echo "unknown topic $t (topics: ${all_topics[*]})" >&2; exit 2; }
done

# The area the demonstration draws in: the main window (980 x 680) and the
# caption strip under it (60).
width=980
height=740
fps=15

packages=(xvfb xauth fonts-noto-cjk ffmpeg openbox)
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
xvfb_pid=""
wm_pid=""
ffmpeg_pid=""
stop() {
  local pid="$1"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  return 0
}
cleanup() {
  stop "$ffmpeg_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  stop "$publisher_pid"
  if [ -n "${KEEP_WORK:-}" ]; then echo "work: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

serve_local_site "$build" "$work"

# A free X display number.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "no free X display found" >&2; exit 1; }

mkdir -p "$videos"
recorded=()
left_out=()
for topic in "${topics[@]}"; do
  echo "== $topic"
  run="$work/run-$topic"
  mkdir -p "$run" "$work/home-$topic"
  cp "$build/src/qorvel-scripted" "$run/"

  Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp -dpi 96 >"$work/xvfb-$topic.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  # A window manager gives the program's dialogs their frames and places
  # them as a desktop does.
  DISPLAY="$display" openbox --sm-disable >"$work/wm-$topic.log" 2>&1 &
  wm_pid=$!
  sleep 1

  # The raw film keeps the wall-clock timestamps of its frames, so the
  # program's marks cut it exactly.
  raw="$work/$topic.mkv"
  ffmpeg -nostdin -loglevel error -f x11grab -framerate "$fps" -video_size "${width}x${height}" \
    -draw_mouse 1 -i "$display+0,0" -copyts -c:v ffv1 -level 3 "$raw" &
  ffmpeg_pid=$!
  sleep 1

  status=0
  DISPLAY="$display" HOME="$work/home-$topic" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 \
    QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu" \
    "$run/qorvel-scripted" tutorial "$topic" --config-address "$base/cloud/config.txt" \
    >"$work/marks-$topic.txt" 2>"$work/demo-$topic.log" || status=$?
  sleep 0.5
  kill -INT "$ffmpeg_pid" 2>/dev/null || true
  wait "$ffmpeg_pid" 2>/dev/null || true
  ffmpeg_pid=""
  stop "$wm_pid"
  wm_pid=""
  stop "$xvfb_pid"
  xvfb_pid=""

  if [ "$status" -eq 3 ]; then
    echo "   left out, $(grep -h 'not in the program' "$work/demo-$topic.log" | head -1)"
    left_out+=("$topic")
    continue
  fi
  if [ "$status" -ne 0 ]; then
    echo "the demonstration of $topic failed ($status):" >&2
    cat "$work/demo-$topic.log" >&2
    exit 1
  fi
  start_ms=$(awk '$1 == "mark" && $2 == "start" {print $3}' "$work/marks-$topic.txt")
  end_ms=$(awk '$1 == "mark" && $2 == "end" {print $3}' "$work/marks-$topic.txt")
  film_start=$(ffprobe -v error -show_entries format=start_time -of csv=p=0 "$raw")
  offset=$(awk -v s="$start_ms" -v f="$film_start" 'BEGIN { printf "%.3f", s / 1000 - f }')
  length=$(awk -v s="$start_ms" -v e="$end_ms" 'BEGIN { printf "%.3f", (e - s) / 1000 }')
  echo "   $length s from $offset s into the film; encoding"
  out="$videos/$topic.webm"
  ffmpeg -nostdin -loglevel error -y -ss "$offset" -i "$raw" -t "$length" -an \
    -c:v libvpx-vp9 -b:v 0 -crf 40 -deadline good -cpu-used 3 -row-mt 1 -threads 2 -g 150 \
    -pix_fmt yuv420p -metadata title="Qorvel取名 视频教学: $topic" "$out.tmp.webm"
  mv "$out.tmp.webm" "$out"
  recorded+=("$topic")
  echo "   $(du -k "$out" | cut -f1) KB: $out"
done

echo "Recorded: ${recorded[*]:-none}"
[ ${#left_out[@]} -gt 0 ] && echo "Left out (not in the program yet): ${left_out[*]}"
exit 0
