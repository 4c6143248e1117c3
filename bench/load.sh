#!/usr/bin/env bash
# Loading a 100 MB text file of short lines: the editor's loader beside `wc -l` (the floor: it
# only counts line feeds) and, when installed, vim. Prints the best wall time of three runs and
# the peak resident memory of each, and the memory per line.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build/bench}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWYR_BENCH=ON -DWYR_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target load_bench measure >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
file=$tmp/big.txt
# About 1,800,000 lines of 20 to 90 bytes (with the line feed), 100 MB in all.
awk 'BEGIN {
  srand(7)
  s = ""
  for (i = 0; i < 10; i++) s = s "the quick brown fox jumps over a lazy dog 0123456789 "
  total = 0
  while (total < 100000000) {
    n = 19 + int(rand() * 71)
    start = 1 + int(rand() * 400)
    print substr(s, start, n)
    total += n + 1
  }
}' > "$file"
lines=$(wc -l < "$file")
cat "$file" > /dev/null  # into the page cache

# Best-of-three "SECONDS KIB" of a command. The measure wrapper reads the same figures as
# /usr/bin/time (wait4's rusage) but keeps the wall time to the millisecond, which the 20 ms of
# `wc -l` needs.
measure() {
  local best="" t kib
  for _ in 1 2 3; do
    "$build/bench/measure" "$tmp/m" "$@" > /dev/null 2>&1 < /dev/null
    read -r t kib < "$tmp/m"
    if [ -z "$best" ] || awk -v a="$t" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then best="$t $kib"; fi
  done
  echo "$best"
}

printf '%s: %d bytes, %d lines\n' "$file" "$(stat -c %s "$file")" "$lines"
printf '%-28s %9s %9s %11s %11s\n' "" "wall s" "x wc -l" "peak MiB" "bytes/line"
floor=""
row() {
  local name=$1 t kib
  shift
  read -r t kib <<< "$(measure "$@")"
  [ -n "$floor" ] || floor=$t
  printf '%-28s %9.3f %9.1f %11.1f %11.1f\n' "$name" "$t" "$(awk -v a="$t" -v b="$floor" 'BEGIN { print (b > 0 ? a / b : 0) }')" \
    "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" "$(awk -v k="$kib" -v n="$lines" 'BEGIN { print k * 1024 / n }')"
}
row "wc -l" wc -l "$file"
row "wyr loader (load_bench)" "$build/bench/load_bench" "$file"
if command -v vim > /dev/null; then
  row "vim -u NONE -es -c q" vim -u NONE -es -c q "$file"
else
  echo "vim: not installed"
fi
echo
echo "load_bench's own figures:"
"$build/bench/load_bench" "$file"
