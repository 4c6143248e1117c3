#!/usr/bin/env bash
# Sorting 1,000,000 lines: the editor's SortBoxBlock sort (the whole line, and a box of columns
# 10 to 19) beside `sort -s` of the same file in the C locale (stable, bytes compared). The
# table gives the best wall time of three runs of each program, load included; the editor's
# sort alone is printed after it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench sort_bench measure

file=$tmp/lines.txt
awk 'BEGIN {
  srand(7)
  s = ""
  for (i = 0; i < 10; i++) s = s "the quick brown fox jumps over a lazy dog 0123456789 "
  for (n = 0; n < 1000000; n++) print substr(s, 1 + int(rand() * 400), 19 + int(rand() * 50))
}' > "$file"
cat "$file" > /dev/null
printf '%s: %d bytes, %d lines\n' "$file" "$(stat -c %s "$file")" "$(wc -l < "$file")"

timed_header "sort -s"
timed_row "LC_ALL=C sort -s" env LC_ALL=C sort -s -o "$tmp/sorted.txt" "$file"
timed_row "LC_ALL=C sort -s -k1.11,1.20" env LC_ALL=C sort -s -k1.11,1.20 -o "$tmp/sorted.txt" "$file"
timed_row "wyr load + sort lines (sort_bench)" "$build/bench/sort_bench" "$file"
timed_row "wyr load + sort columns 10-19" "$build/bench/sort_bench" "$file" 10 19
echo
echo "The sort alone:"
echo "  lines:         $("$build/bench/sort_bench" "$file")"
echo "  columns 10-19: $("$build/bench/sort_bench" "$file" 10 19)"
