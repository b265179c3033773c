#!/usr/bin/env bash
# Runs scripts/screenshots with the editor of this build into a scratch folder: every window and
# tab gives a picture of its own.
#   screenshots.sh SCRIPT OUTPUT EDITOR
set -euo pipefail
script=$1 out=$2 editor=$3
rm -rf "$out"
bash "$script" "$out" "$editor"
count=$(ls "$out"/*.png | wc -l)
distinct=$(md5sum "$out"/*.png | cut -d' ' -f1 | sort -u | wc -l)
[ "$count" -eq 12 ] || { echo "FAILED: $count pictures instead of 12" >&2; exit 1; }
[ "$distinct" -eq "$count" ] || { echo "FAILED: only $distinct different pictures: a tab did not turn" >&2; exit 1; }
echo "$count pictures, all different"
