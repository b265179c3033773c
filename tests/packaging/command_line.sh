#!/usr/bin/env bash
# Both programs answer --version and --help without a display, a usage error is one line and a
# pointer to --help, the manual pages describe every option --help lists, and the exporter loads
# no GUI toolkit.
#   command_line.sh YARB YARB-EXPORT VERSION YARB.1 YARB-EXPORT.1
set -euo pipefail
yarb=$1 yarb_export=$2 version=$3 man_yarb=$4 man_export=$5
fail() { echo "FAILED: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

[ "$("$yarb" --version)" = "yarb $version" ] || fail "yarb --version"
[ "$("$yarb_export" --version)" = "yarb-export $version" ] || fail "yarb-export --version"
"$yarb" --help | grep -q '^Usage: yarb ' || fail "yarb --help"

status=0
err=$("$yarb" --bogus 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "yarb --bogus exits with $status"
[ "$err" = "$(printf "error: unknown option --bogus\nTry 'yarb --help'.")" ] || fail "yarb --bogus says: $err"

# Options as --help lists them, and as the manual page spells them (\- for each dash).
check_page() {
  local program=$1 page=$2 options
  options=$("$program" --help | grep -oE '(^|[ [])--[a-z0-9-]*' | grep -oE -- '--[a-z0-9-]*' | sort -u)
  [ -n "$options" ] || fail "$program --help lists no option"
  for option in $options; do
    grep -qF -- "${option//-/\\-}" "$page" || fail "$(basename "$page") does not describe $option"
  done
}
# The exporter does without the GUI toolkit: it starts in a fraction of the time and needs no GTK.
gui=$(ldd "$yarb_export" | grep -E 'libgtk|libgdk|libwx_gtk' || true)
[ -z "$gui" ] || fail "yarb-export loads the GUI toolkit: $gui"

check_page "$yarb" "$man_yarb"
check_page "$yarb_export" "$man_export"

# Both say that warnings leave the exit status at 0 unless --strict is given.
"$yarb_export" --help | sed -n '/^Exit status:/,$p' | grep -q -- '--strict' || fail "yarb-export --help: exit status without --strict"
sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$man_export" | grep -qF -- '\-\-strict' ||
  fail "$(basename "$man_export"): exit status without --strict"
echo "command lines and manual pages agree"
