#!/usr/bin/env bash
# Saving a 100 MB text file of short lines: the editor's loader and writer (load + save, and the
# save alone) beside `cp` of the same file (the floor), `cp` followed by a flush to the disk
# (what a save that survives a power cut has to do), and, when installed, vim loading and
# writing it. Prints the best wall time of three runs and the peak resident memory of each.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench save_bench measure

file=$tmp/big.txt
make_text_file "$file" 11 80  # about 2,000,000 lines
lines=$(wc -l < "$file")
sum=$(md5sum < "$file")

printf '%s: %d bytes, %d lines\n' "$file" "$(stat -c %s "$file")" "$lines"
timed_header cp
timed_row "cp" cp "$file" "$tmp/copy.txt"
timed_row "cp, then sync the copy" sh -c 'cp "$1" "$2" && sync "$2"' sh "$file" "$tmp/copy.txt"
timed_row "wyr load + save (save_bench)" "$build/bench/save_bench" "$file"
timed_row "wyr load + save, no fsync" "$build/bench/save_bench" "$file" nosync
if command -v vim > /dev/null; then
  timed_row "vim -u NONE -es -c wq" vim -u NONE -es -c wq "$file"
else
  echo "vim: not installed"
fi
echo
echo "The save alone (the file loaded once, then saved three times; the best):"
cp_best=$(measure cp "$file" "$tmp/copy.txt")
cp_best=${cp_best% *}
for how in "" nosync; do
  out=$("$build/bench/save_bench" "$file" $how repeat)
  echo "  $out"
  t=$(awk '{ for (i = 1; i < NF; i++) if ($i == "save") print $(i + 1) }' <<< "$out")
  printf '  save%s: %.3f s = %.1f x cp (%.3f s)\n' "${how:+ without fsync}" "$t" \
    "$(ratio "$t" "$cp_best")" "$cp_best"
done
[ "$(md5sum < "$file")" = "$sum" ] || { echo "the saved file differs from the original" >&2; exit 1; }
