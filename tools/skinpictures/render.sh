#!/bin/sh
# Draws the built-in skin pictures into data/skins/:
#   default_skin.jpg  the default picture skin: warm paper with faint distant
#                     hills and a low sun toward the lower right corner
#   add_picture.png   the preview's invitation to add a picture
# The drawing is seeded, so the same Qt version gives the same pictures. Needs
# the Qt 6 development files and fonts-noto-cjk. The pictures are committed;
# a normal build does not run this tool.
#
#   tools/skinpictures/render.sh [OUTPUT_DIR]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/skins}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC -o "$work/skinpictures" "$here/skinpictures.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/skinpictures" "$out"
ls -l "$out"
