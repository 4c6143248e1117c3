#!/usr/bin/env bash
# Loading a 100 MB text file of short lines: the editor's loader beside `wc -l` (the floor: it
# only counts line feeds) and, when installed, vim. Prints the best wall time of three runs and
# the peak resident memory of each, and the memory per line.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench load_bench measure

file=$tmp/big.txt
make_text_file "$file" 7 90  # about 1,800,000 lines
lines=$(wc -l < "$file")

printf '%s: %d bytes, %d lines\n' "$file" "$(stat -c %s "$file")" "$lines"
printf '%-28s %9s %9s %11s %11s\n' "" "wall s" "x wc -l" "peak MiB" "bytes/line"
floor=""
row() {
  local name=$1 t kib
  shift
  read -r t kib <<< "$(measure "$@")"
  [ -n "$floor" ] || floor=$t
  printf '%-28s %9.3f %9.1f %11.1f %11.1f\n' "$name" "$t" "$(ratio "$t" "$floor")" \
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
