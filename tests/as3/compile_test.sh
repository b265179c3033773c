#!/usr/bin/env bash
# Exports real maps with yarb-export (with and without a base class, both Flixel packages, odd
# but valid names, another editor's Tiled map),
# wraps their state code into FlxState subclasses and compiles everything with Apache Royale's
# asjsc against stub Flixel classes. Any compiler error or warning fails the test.
#   compile_test.sh YARB_EXPORT MAKE_TEST_MAPS
set -euo pipefail
yarb_export="$1"
make_maps="$2"
here="$(cd "$(dirname "$0")" && pwd)"
cache="${YARB_AS3_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/yarb/royale}"
asjsc="$cache/node_modules/.bin/asjsc"
if [ ! -x "$asjsc" ]; then
  echo "The ActionScript compiler is missing ($asjsc): run scripts/install-deps" >&2
  exit 1
fi

work="$(mktemp -d /tmp/yarb-as3-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$make_maps" "$work"
cd "$work"

# The folder option makes the export run together with the state code.
"$yarb_export" levelone.yarb --as3-dir src/levels --state-code levelone.state
touch org_flixel  # the second map is generated for org.flixel, as the marker file asks
"$yarb_export" castle.yarb
"$yarb_export" castle.yarb --state-code castle.state
rm org_flixel
"$yarb_export" hostile.yarb --flixel-package org.flixel
"$yarb_export" hostile.yarb --state-code hostile.state
# A class that is no class name is reported once, as a warning that leaves the exit status at 0;
# its sprites are FlxSprites.
status=0
"$yarb_export" stranger.tmx --as3-dir src --csv-dir src/maps/csv --state-code stranger.state \
  --flixel-package org.flixel 2> stranger.err || status=$?
if [ "$status" -ne 0 ] || [ "$(grep -c 'is no class name' stranger.err)" -ne 1 ]; then
  cat stranger.err
  echo "yarb-export stranger.tmx: status $status" >&2
  exit 1
fi

# The state code goes into a FlxState subclass as its comments say: the first part at class
# level, the rest (from the "IF IN DOUBT" comment on) inside the constructor.
wrap() {  # package flixel-package class state-file
  local pkg="$1" flixel="$2" cls="$3" state="$4"
  printf 'package %s {\n\timport %s.*;\n\n\tpublic class %s extends FlxState {\n' "$pkg" "$flixel" "$cls"
  sed -n '/IF IN DOUBT/q;p' "$state"
  printf '\t\tpublic function %s() {\n\t\t\tsuper();\n' "$cls"
  sed -n '/IF IN DOUBT/,$p' "$state"
  printf '\t\t}\n\t}\n}\n'
}
wrap levels com.adamatomic.flixel PlayLevelOne levelone.state > src/levels/PlayLevelOne.as
wrap "" org.flixel PlayCastleKeep castle.state > src/PlayCastleKeep.as
wrap "" org.flixel PlayHostile hostile.state > src/PlayHostile.as
wrap "" org.flixel PlayStranger stranger.state > src/PlayStranger.as
cat > src/Main.as <<'AS3'
package {
	import levels.PlayLevelOne;

	public class Main {
		public function Main() {
			new PlayLevelOne();
			new PlayCastleKeep();
			new PlayHostile();
			new PlayStranger();
		}
	}
}
AS3

status=0
"$asjsc" -debug=true -source-path+="$here/flixel" -source-path+="$here/game" -source-path+="$work/src" \
  -output="$work/out" src/Main.as > compile.log 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -Eq '(Error|Warning):' compile.log; then
  cat compile.log
  echo "--- generated files:"
  for f in src/levels/*.as src/*.as; do echo "=== $f"; cat -n "$f"; done
  echo "asjsc failed (status $status)" >&2
  exit 1
fi
grep -q 'successfully compiled' compile.log
echo "Generated code of every map compiled: $(ls src/levels/*.as src/*.as | wc -l) classes"
