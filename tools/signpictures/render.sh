#!/bin/sh
# Renders the twelve sign pictures of the evaluation tab into
# data/numerology/signs/<sign>.jpg: the sign's emblem (its astrological glyph
# from DejaVu Sans) in a ring, on a soft gradient in the colour of the sign's
# element, with the sign's Chinese name and dates underneath. 240 x 260
# pixels, JPEG.
#
# Needs ImageMagick (convert), fonts-dejavu-core and fonts-noto-cjk. The
# pictures are committed; a normal build does not run this tool.
#
#   tools/signpictures/render.sh [OUTPUT_DIR]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/numerology/signs}
mkdir -p "$out"

glyph_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
name_font=/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc
for f in "$glyph_font" "$name_font"; do
  [ -f "$f" ] || { echo "render.sh: missing font $f" >&2; exit 1; }
done

# file  glyph  name  dates  element
signs='aquarius ♒ 水瓶座 1.20–2.18 air
pisces ♓ 双鱼座 2.19–3.20 water
aries ♈ 白羊座 3.21–4.19 fire
taurus ♉ 金牛座 4.20–5.20 earth
gemini ♊ 双子座 5.21–6.21 air
cancer ♋ 巨蟹座 6.22–7.22 water
leo ♌ 狮子座 7.23–8.22 fire
virgo ♍ 处女座 8.23–9.22 earth
libra ♎ 天秤座 9.23–10.22 air
scorpio ♏ 天蝎座 10.23–11.21 water
sagittarius ♐ 射手座 11.22–12.21 fire
capricorn ♑ 摩羯座 12.22–1.19 earth'

echo "$signs" | while read -r file glyph name dates element; do
  case $element in
    fire)  light='#fff4e6'; deep='#ffd3a6'; ink='#c2410c'; ring='#f59e0b' ;;
    earth) light='#f3f7ec'; deep='#d9e6c3'; ink='#4d7c0f'; ring='#a3b86c' ;;
    air)   light='#eef6ff'; deep='#cfe3fb'; ink='#1d4ed8'; ring='#7fa8e8' ;;
    water) light='#eefbfb'; deep='#c4ecee'; ink='#0f766e'; ring='#5fb8b8' ;;
  esac
  convert -size 240x260 "gradient:$light-$deep" \
    -fill '#ffffffb0' -stroke "$ring" -strokewidth 5 -draw 'circle 120,108 120,26' \
    -fill none -strokewidth 1.5 -draw 'circle 120,108 120,16' \
    -stroke none -fill "$ink" -font "$glyph_font" -pointsize 104 \
    -gravity center -annotate +0-22 "$glyph" \
    -font "$name_font" -pointsize 30 -gravity north -annotate +0+196 "$name" \
    -fill "$ink" -font "$glyph_font" -pointsize 13 -gravity north -annotate +0+236 "$dates" \
    -strip -quality 88 "$out/$file.jpg"
done
echo "render.sh: wrote 12 pictures to $out"
