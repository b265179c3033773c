#!/usr/bin/env bash
# CPU use of the idle editor: starts the editor on a map (the example map by default) under a
# virtual display, lets it settle, then reads the process's own CPU time (user + system, from
# /proc) across 10 seconds without any input. Fails when that is 2 % of one core or more.
#   bash bench/idle_cpu.sh [map] [build folder]
# Measured with the example map: 0 clock ticks in 10 s (0.00 %), after 0.54 s of start-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
map="${1:-$root/examples/example.yarb}"
build="${2:-$root/build}"
exe="$build/yarb"
[ -x "$exe" ] || { echo "no editor at $exe: build first" >&2; exit 2; }
[ -f "$map" ] || { echo "no map at $map" >&2; exit 2; }

measure() {
  local exe="$1" map="$2" seconds=10
  "$exe" "$map" >/dev/null 2>&1 &
  local pid=$!
  sleep 4  # start-up, first paints
  cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  local before after
  before=$(cpu)
  sleep "$seconds"
  after=$(cpu)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.2f\n", 100 * t / hz / s }'
}
if [ -n "${DISPLAY:-}" ] && [ "${IDLE_CPU_OWN_DISPLAY:-}" != 1 ]; then
  percent=$(measure "$exe" "$map")
else
  # xvfb-run goes through sh, which drops exported functions: hand the function over as text.
  percent=$(xvfb-run -a -s "-screen 0 1600x1200x24" bash -c "$(declare -f measure)"'; measure "$0" "$1"' "$exe" "$map")
fi
echo "idle editor: ${percent} % of one core over 10 s (limit 2 %)"
awk -v p="$percent" 'BEGIN { exit !(p < 2) }'
