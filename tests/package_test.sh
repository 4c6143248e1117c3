#!/bin/sh
# The Debian package of a build: made with cpack, unpacked with dpkg -x into a temporary root,
# and run from there. Usage: package_test.sh BUILD_DIR. Exit 77 (skipped) without cpack or dpkg.
set -u
build=$1
command -v cpack >/dev/null && command -v dpkg >/dev/null && command -v dpkg-deb >/dev/null || exit 77
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# gzip: the package of a sanitizer build is big, and this only needs to be quick.
(cd "$build" && cpack -G DEB -B "$tmp/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip) >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
set -- "$tmp"/out/wyr_*_*.deb
[ -f "$1" ] || fail "no wyr_VERSION_ARCH.deb in: $(ls "$tmp/out")"
deb=$1
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "wyr_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

dpkg -x "$deb" "$tmp/root" || fail "dpkg -x failed"
root=$tmp/root/usr
for f in bin/wyr share/wyr/wyr.shl share/wyr/wyr.cfg share/man/man1/wyr.1; do
  [ -f "$root/$f" ] || fail "missing /usr/$f"
done
[ "$(readlink "$root/bin/wyv")" = wyr ] || fail "bin/wyv is not a link to wyr"
[ "$(readlink "$root/share/man/man1/wyv.1")" = wyr.1 ] || fail "wyv.1 is not a link to wyr.1"

# It runs from there, and finds its shipped files beside it.
home=$tmp/home
mkdir "$home"
out=$(env -u WYRHOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" "$root/bin/wyr" --version) ||
  fail "wyr --version failed"
case $out in "WYR $version"*) ;; *) fail "wyr --version said: $out" ;; esac
help=$(env -u WYRHOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" "$root/bin/wyr" --help) ||
  fail "wyr --help failed"
shipped=$(printf '%s\n' "$help" | sed -n 's/^   shipped ([^)]*) *//p')
[ "$shipped" = "$root/share/wyr/" ] || fail "shipped files looked for in '$shipped'"
[ -z "$(ls -A "$home")" ] || fail "the home got: $(ls -A "$home")"
echo "ok: $(basename "$deb")"
