#!/usr/bin/env bash
# Times `yarb-export --csv-only` against Tiled's own `tiled --export-map csv` on the same map
# (4 layers of 250 x 250 random tiles by default; the Tiled map with its tiles XML-encoded),
# after checking that the two export the same tiles. Installs Debian's tiled when it is missing.
#
#   bench/tiled_compare.sh [BUILD_FOLDER] [SIDE] [RUNS]
#
# Prints the median wall-clock and processor time of each over RUNS runs (taken in turns) and
# how many times faster yarb-export is. On a busy machine the processor time is the steadier.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
side="${2:-250}"
runs="${3:-7}"

if ! command -v tiled >/dev/null; then
  echo "Installing Debian's tiled..." >&2
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends tiled >&2
fi
if [ ! -x "$build/yarb-export" ]; then
  echo "$build/yarb-export is missing: build it first (bash scripts/build)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/make_compare_maps.py" "$work" "$side"
mkdir -p "$work/csv" "$work/tiled"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
cd "$work"

# The generated map is in the program's own layout (so the fast reader reads it): saving it
# again gives the same bytes.
"$build/yarb-export" map.yarb --save-as again.yarb
cmp map.yarb again.yarb

yarb() { "$build/yarb-export" map.yarb --csv-only; }
tiled_csv() { tiled --export-map csv map.tmx tiled/map.csv 2>/dev/null; }

# Both export every layer, tile for tile (Yarb ends its lines with CR LF).
yarb
tiled_csv
layers=$(grep -c '<layer ' map.tmx)
for ((i = 0; i < layers; i++)); do
  if ! tr -d '\r' < "csv/MapCSV_Compare_Layer$i.txt" | cmp -s - "tiled/map_Layer $i.csv"; then
    echo "layer $i: yarb-export and Tiled export different tiles" >&2
    exit 1
  fi
done

# Wall-clock seconds and processor seconds (user + system) of one run.
measure() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" >/dev/null; } 2>&1 | tail -n 1 | awk '{ print $1, $2 + $3 }'
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

yarb_wall=() yarb_cpu=() tiled_wall=() tiled_cpu=()
for ((r = 0; r < runs; r++)); do
  read -r wall cpu < <(measure yarb)
  yarb_wall+=("$wall") yarb_cpu+=("$cpu")
  read -r wall cpu < <(measure tiled_csv)
  tiled_wall+=("$wall") tiled_cpu+=("$cpu")
done
yw=$(printf '%s\n' "${yarb_wall[@]}" | median)
yc=$(printf '%s\n' "${yarb_cpu[@]}" | median)
tw=$(printf '%s\n' "${tiled_wall[@]}" | median)
tc=$(printf '%s\n' "${tiled_cpu[@]}" | median)

printf 'map: %s x %s x %s, map.yarb %s bytes, map.tmx %s bytes; medians of %s runs\n' "$side" "$side" "$layers" \
  "$(stat -c %s map.yarb)" "$(stat -c %s map.tmx)" "$runs"
printf 'yarb-export --csv-only:  %.3f s wall, %.3f s processor\n' "$yw" "$yc"
printf 'tiled --export-map csv:  %.3f s wall, %.3f s processor\n' "$tw" "$tc"
printf 'yarb-export is %.1f x faster than Tiled in wall time, %.1f x in processor time (target: at least 3)\n' \
  "$(echo "$tw / $yw" | bc -l)" "$(echo "$tc / $yc" | bc -l)"
