#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the tree: programs, desktop entry, MIME types,
# icons at every size, metainfo, manual pages and the user guide with its pictures.
#   install_tree.sh BUILD PREFIX VERSION APP-ID
set -euo pipefail
build=$1 prefix=$2 version=$3 app_id=$4
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/yarb bin/yarb-export lib/yarb/yarb-image-formats.so
  share/applications/yarb.desktop
  share/mime/packages/yarb.xml
  "share/metainfo/$app_id.metainfo.xml"
  share/man/man1/yarb.1 share/man/man1/yarb-export.1
  share/doc/yarb/guide.html share/doc/yarb/copyright
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/yarb.png"
             "share/icons/hicolor/${size}x${size}/mimetypes/application-x-yarb.png")
done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "missing $f"; done
[ -x "$prefix/bin/yarb" ] && [ -x "$prefix/bin/yarb-export" ] || fail "the programs are not executable"

# Each icon is a PNG of its folder's size (width and height are the IHDR's first 8 bytes).
for png in "$prefix"/share/icons/hicolor/*/*/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "${w}x${h}" = "$size" ] || fail "$png is ${w}x${h}"
done

grep -qx 'Exec=yarb %f' "$prefix/share/applications/yarb.desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-yarb;' "$prefix/share/applications/yarb.desktop" || fail "MimeType line"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo version"
grep -q "\"Yarb $version\"" "$prefix/share/man/man1/yarb-export.1" || fail "manual page version"
[ "$("$prefix/bin/yarb-export" --version)" = "yarb-export $version" ] || fail "installed yarb-export --version"

# The installed exporter finds its module for the image formats it does not read itself: the
# example map with a tileset stored as BMP exports without a problem.
example=$(mktemp -d)
cp -r "$(dirname "$0")/../../examples/." "$example/"
convert "$example/gfx/tiles_ground.png" "bmp:$example/gfx/tiles_ground.png"
[ "$(head -c 2 "$example/gfx/tiles_ground.png")" = BM ] || fail "the tileset was not made a BMP"
mkdir "$example/csv"
out=$("$prefix/bin/yarb-export" "$example/example.yarb" --csv-only --csv-dir "$example/csv" 2>&1) ||
  fail "the installed yarb-export could not export a map with a BMP tileset: $out"
grep -q 'error\|warning' <<<"$out" && fail "the installed yarb-export reported: $out"
rm -rf "$example"

# Every picture the guide shows is installed beside it.
pictures=$(grep -o '<img [^>]*src="[^"]*"' "$prefix/share/doc/yarb/guide.html" | sed 's/.*src="//; s/"$//')
[ -n "$pictures" ] || fail "the guide shows no picture"
for p in $pictures; do [ -f "$prefix/share/doc/yarb/$p" ] || fail "the guide's picture $p is not installed"; done

# The shared MIME database built from the installed file maps the extensions to the types.
mime=$(mktemp -d)
trap 'rm -rf "$mime"' EXIT
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/yarb.xml" "$mime/packages/"
# (It notes that the scratch folder is no data folder of the desktop's: that is the point.)
update-mime-database "$mime" 2>"$mime/update.log" || { cat "$mime/update.log"; fail update-mime-database; }
grep -q '^50:application/x-yarb:\*\.yarb$' "$mime/globs2" || fail "*.yarb is not application/x-yarb"
grep -q '^50:application/x-yarb-sprite-types:\*\.yarbst$' "$mime/globs2" || fail "*.yarbst"
grep -q '^application/x-yarb:application-x-yarb$' "$mime/icons" || fail "map file icon name"
echo "installed tree in $prefix is complete"
