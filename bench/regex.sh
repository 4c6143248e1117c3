#!/usr/bin/env bash
# Regular expressions into a results window over about 100 MB of prose (2 M lines), case
# matched, beside `LC_ALL=C grep -cE` on the same expression (the editor's word end ">" is
# grep's "\b"). Prints the median CPU seconds (user + system) of three interleaved rounds, the
# ratio to grep and the lines each found. The machine may be busy: CPU time, not wall time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench grep_bench

# "ing" is in most lines, inside words; a word ending in it is in about one line in a hundred.
file=$tmp/big.txt
make_prose_file "$file"
printf '%s: %d bytes, %d lines\n' "$file" "$(stat -c %s "$file")" "$(wc -l < "$file")"

# cpu COMMAND...: user + system seconds of the command (its output to a file: grep stops at the
# first match when it writes to /dev/null).
cpu() {
  local TIMEFORMAT='%U %S' t
  t=$({ time "$@" > "$tmp/out" 2> /dev/null; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

printf '%-28s %9s %9s %7s %9s %9s\n' "expression" "wyr cpu" "grep cpu" "x grep" "wyr lines" "grep"
row() {
  local ours=$1 theirs=$2 w=() g=() wl gl
  for _ in 1 2 3; do
    w+=("$(cpu "$build/bench/grep_bench" -G= "$ours" "$file")")
    wl=$(sed -E 's/.*, ([0-9]+) result lines.*/\1/' "$tmp/out")
    g+=("$(LC_ALL=C cpu grep -cE "$theirs" "$file")")
    gl=$(cat "$tmp/out")
  done
  local wm gm
  wm=$(median "${w[@]}")
  gm=$(median "${g[@]}")
  printf '%-28s %9.3f %9.3f %7.2f %9s %9s\n' "$ours" "$wm" "$gm" "$(ratio "$wm" "$gm")" "$wl" "$gl"
}
row '[A-Z][a-z]+ing>' '[A-Z][a-z]+ing\b'
row 'Singing' 'Singing'
row 'ringm[a-z]+ 0' 'ringm[a-z]+ 0'
row '[a-z]+ing>' '[a-z]+ing\b'
row 'The D[a-z]+ said' 'The D[a-z]+ said'
