#!/usr/bin/env bash
# The example project exports both languages into the folders its map holds, and its HaxeFlixel
# game type-checks against the stub classes of tests/haxe.
#   example_export.sh YARB-EXPORT SOURCE-DIR
set -euo pipefail
exporter=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples/." "$work/"
"$exporter" "$work/example.yarb" --strict
for f in data/MapCSV_Example_Rocks.txt data/MapCSV_Example_Ground.txt data/MapCSV_Example_Hills.txt data/MapCSV_Example_Sky.txt \
         as3/levels/MapBase.as as3/levels/MapExample.as source/levels/MapBase.hx source/levels/MapExample.hx; do
  [ -f "$work/$f" ] || { echo "the export wrote no $f"; exit 1; }
done
if ! command -v haxe >/dev/null; then
  echo "haxe is not installed (scripts/install-deps installs it): the type check is skipped"
  exit 77
fi
# Main needs FlxGame and OpenFL's Sprite, which the stubs leave out; the rest of the game is checked.
cd "$work/source"
haxe --no-output -cp "$source_dir/tests/haxe/stubs" -cp . PlayState Player Coin levels.MapExample
echo "the example exports both languages and its HaxeFlixel game type-checks"
