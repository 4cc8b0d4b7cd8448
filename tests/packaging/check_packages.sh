#!/usr/bin/env bash
# Builds the Debian packages into a temporary folder and checks what they
# hold: the files each must carry, the dependencies, and that the desktop
# entry and the AppStream entry inside pass their validators.
#   check_packages.sh BUILD-DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# gzip keeps the test quick; the release packages use xz.
cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }

naming=$(ls "$work"/qorvel-naming_*.deb 2>/dev/null | head -1)
publisher=$(ls "$work"/qorvel-publisher_*.deb 2>/dev/null | head -1)
[ -n "$naming" ] || fail "no qorvel-naming package"
[ -n "$publisher" ] || fail "no qorvel-publisher package"

has() {  # has PACKAGE PATH...
  local deb="$1"; shift
  local list; list=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for p in "$@"; do
    grep -qx "\./${p#/}" <<<"$list" || fail "$(basename "$deb") lacks $p"
  done
}
has "$naming" /usr/bin/qorvel-naming /usr/bin/qorvel-cli \
  /usr/share/applications/qorvel-naming.desktop \
  /usr/share/icons/hicolor/scalable/apps/qorvel-naming.svg \
  /usr/share/icons/hicolor/48x48/apps/qorvel-naming.png \
  /usr/share/icons/hicolor/256x256/apps/qorvel-naming.png \
  /usr/share/metainfo/io.qorvel.naming.metainfo.xml
has "$publisher" /usr/bin/qorvel-publisher /usr/lib/systemd/system/qorvel-publisher.service \
  /usr/share/doc/qorvel-publisher/examples/qorvel-publisher.conf \
  /usr/share/qorvel-publisher/sources/site/dreams.txt \
  /usr/share/qorvel-publisher/sources/reference/naming_titles.txt \
  /usr/share/qorvel-publisher/docs/main-window.png
if dpkg-deb -c "$naming" | awk '{print $6}' | grep -q "qorvel-publisher"; then fail "the program's package holds the publisher"; fi

depends=$(dpkg-deb -f "$naming" Depends)
for d in libqt6webenginewidgets6 libqt6widgets6 libcurl fonts-noto-cjk qt6-translations-l10n; do
  grep -q "$d" <<<"$depends" || fail "qorvel-naming Depends lacks $d: $depends"
done
grep -q "libmicrohttpd\|libc6" <<<"$(dpkg-deb -f "$publisher" Depends)" || fail "qorvel-publisher has no library Depends"
[ "$(dpkg-deb -f "$naming" Package)" = qorvel-naming ] || fail "package name"

dpkg-deb -x "$naming" "$work/root"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/qorvel-naming.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.qorvel.naming.metainfo.xml" || fail "AppStream entry"
fi
# The entry's screenshots are the pictures the publisher's site serves.
for image in $(grep -o '<image>[^<]*</image>' "$work/root/usr/share/metainfo/io.qorvel.naming.metainfo.xml" |
               sed 's|<image>||; s|</image>||'); do
  case "$image" in
    https://*/screenshots/*.png) has "$publisher" "/usr/share/qorvel-publisher/docs/${image##*/}" ;;
    *) fail "screenshot address $image is not one of the site's" ;;
  esac
done
for f in "$naming" "$publisher"; do
  echo "$(basename "$f") $(du -k "$f" | cut -f1) KiB"
  echo "  Depends: $(dpkg-deb -f "$f" Depends)"
done
echo "packages ok"
