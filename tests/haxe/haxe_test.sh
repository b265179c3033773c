#!/usr/bin/env bash
# Exports maps into a small game (make_haxe_maps), type-checks the generated classes, their state
# code and the test game with `haxe --no-output` against the stubs, runs the game with --interp,
# and makes sure a deliberately broken class fails the type check, so the check cannot pass
# vacuously.
#   haxe_test.sh MAKE_HAXE_MAPS TILED_FIXTURES
set -euo pipefail
make_maps="$1"
fixtures="$2"
if ! command -v haxe > /dev/null; then
  echo "SKIPPED: haxe is not installed (scripts/install-deps installs it)" >&2
  exit 77
fi
here="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d /tmp/yarb-haxe-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$make_maps" "$work/game" "$fixtures"

show_generated() {
  echo "--- generated files:"
  find "$work/game/source" -name '*.hx' | sort | while read -r f; do echo "=== $f"; cat -n "$f"; done
}

# The stubs come first: a later class path wins.
classes=(-cp "$here/stubs" -cp "$work/game/source" -cp "$here/game" -main Main)
if ! haxe --no-output "${classes[@]}" > "$work/check.log" 2>&1; then
  cat "$work/check.log"
  show_generated
  echo "haxe --no-output failed" >&2
  exit 1
fi
if ! (cd "$work/game" && haxe "${classes[@]}" --interp) > "$work/run.log" 2>&1; then
  cat "$work/run.log"
  show_generated
  echo "the test game failed" >&2
  exit 1
fi
cat "$work/run.log"

# An assignment to the read-only scrollFactor must not type-check.
cp -r "$work/game/source" "$work/broken"
sed -i '0,/\.scrollFactor\.set(/s/\.scrollFactor\.set(\(.*\));/.scrollFactor = new flixel.math.FlxPoint(\1);/' \
  "$work/broken/levels/MapLevelOne.hx"
grep -q 'scrollFactor = new' "$work/broken/levels/MapLevelOne.hx"
if haxe --no-output -cp "$here/stubs" -cp "$work/broken" -cp "$here/game" -main Main > "$work/broken.log" 2>&1; then
  echo "a class assigning scrollFactor passed the type check" >&2
  exit 1
fi
grep -q 'scrollFactor' "$work/broken.log" || { cat "$work/broken.log"; exit 1; }
echo "The broken class failed the type check as it must: $(head -1 "$work/broken.log")"
