#!/usr/bin/env bash
# Grep over a tree of 2,000 files (about 50 MB) into a results window: a fixed string and a
# regular expression, each beside `grep -r` doing the same (page cache warm). Prints the best
# wall time of three runs, the ratio to grep and the result lines of each.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench grep_bench measure

tree=$tmp/tree
make_tree "$tree"

printf '%s: %d files, %d bytes\n' "$tree" "$(find "$tree" -type f | wc -l)" "$(cat "$tree"/*/* | wc -c)"
printf '%-44s %9s %9s %9s\n' "" "wall s" "x grep" "lines"
row() {
  local name=$1 lines=$2 t kib
  shift 2
  read -r t kib <<< "$(measure "$@")"
  [ -n "$floor" ] || floor=$t
  printf '%-44s %9.3f %9.2f %9s\n' "$name" "$t" "$(ratio "$t" "$floor")" "$lines"
}
results() { "$build/bench/grep_bench" "$@" | sed -E 's/.*, ([0-9]+) result lines.*/\1/'; }

cd "$tmp"
floor=""
row "grep -rF 'TODO: check'" "$(grep -rF 'TODO: check' tree | wc -l)" grep -rF 'TODO: check' tree
row "wyr -F= 'TODO: check' tree/... (grep_bench)" "$(results -F= 'TODO: check' tree/...)" \
  "$build/bench/grep_bench" -F= 'TODO: check' tree/...
floor=""
row "grep -rE 'TO+DO: [a-z]+ [0-9]+'" "$(grep -rE 'TO+DO: [a-z]+ [0-9]+' tree | wc -l)" \
  grep -rE 'TO+DO: [a-z]+ [0-9]+' tree
row "wyr -G= 'TO+DO: [a-z]+ [0-9]+' tree/..." "$(results -G= 'TO+DO: [a-z]+ [0-9]+' tree/...)" \
  "$build/bench/grep_bench" -G= 'TO+DO: [a-z]+ [0-9]+' tree/...
