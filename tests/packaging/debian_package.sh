#!/usr/bin/env bash
# Builds the Debian package from this build folder, checks its name, Depends and contents, then
# installs it with apt, runs yarb-export from PATH and removes the package again, also when a
# check fails. Skips the apt part (exit 77) unless run as root on a machine without yarb.
#   debian_package.sh BUILD VERSION
set -euo pipefail
build=$1 version=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

out="$build/package-test"
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail cpack; }
deb="$out/yarb_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$out")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libwxgtk3.2 libwxbase3.2 libboost-serialization libsfml-network libpng16 libturbojpeg libgif; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/yarb ./usr/bin/yarb-export ./usr/lib/yarb/yarb-image-formats.so ./usr/share/applications/yarb.desktop \
         ./usr/share/mime/packages/yarb.xml ./usr/share/man/man1/yarb-export.1 ./usr/share/doc/yarb/guide.html; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "not root: the package was built and checked, but not installed"
  exit 77
fi
# Several builds on one machine take turns: install, check and remove as one step.
exec 9>/tmp/yarb-debian-package-test.lock
flock -w 800 9 || fail "another package test holds the lock"
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-y -q -o DPkg::Lock::Timeout=600)
# The marker says the installed package is this test's: a run killed outright (a time-out) left it.
marker=/var/tmp/yarb-debian-package-test.installed
cleanup() {
  apt-get remove --purge "${apt_opts[@]}" yarb >/dev/null 2>&1 || dpkg --purge yarb >/dev/null 2>&1 || true
  rm -f "$marker"
}
if dpkg-query -W -f='${Status}' yarb 2>/dev/null | grep -q 'install ok installed'; then
  if [ ! -f "$marker" ]; then
    echo "yarb is installed on this machine already: left alone, not installed again"
    exit 77
  fi
  cleanup
fi
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
touch "$marker"
apt-get install "${apt_opts[@]}" --no-install-recommends "$deb" >"$out/apt-install.log" 2>&1 ||
  { cat "$out/apt-install.log"; fail "apt-get install"; }

hash -r
[ "$(command -v yarb-export)" = /usr/bin/yarb-export ] || fail "yarb-export is not on PATH"
[ "$(env -u DISPLAY yarb-export --version)" = "yarb-export $version" ] || fail "installed yarb-export --version"
[ "$(env -u DISPLAY yarb --version)" = "yarb $version" ] || fail "installed yarb --version"

apt-get remove --purge "${apt_opts[@]}" yarb >"$out/apt-remove.log" 2>&1 || { cat "$out/apt-remove.log"; fail "apt-get remove"; }
rm -f "$marker"
trap - EXIT
[ ! -e /usr/bin/yarb-export ] || fail "/usr/bin/yarb-export is still there after the removal"
echo "$(basename "$deb") installed with apt, ran from PATH and was removed"
