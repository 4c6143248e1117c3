#!/usr/bin/env bash
# The editor beside its peers on a 100 MB file of short lines, each driven through tmux as a
# user would drive it:
#   open, go to the last line, quit           wyr beside vim  (whole process, keys typed ahead)
#   peak memory of that                       wyr beside vim  (and per line over the text)
#   replace " the " by " THE " and save       wyr beside sed -i
#   a regular expression, into a results list wyr beside LC_ALL=C grep -cE
#   2,000 Down keys in one burst (1 M lines)  wyr beside vim  (from the burst to the last work)
#   2,000 typed characters in one burst       wyr beside vim
# and, matching case on both sides (Ctrl+F5 in the editor):
#   the same regular expression into results  wyr beside LC_ALL=C grep -cE
#   replace " the " by " THE " and save        wyr beside sed -i and a sync of the file it wrote
#   grep -F= over a tree of 50 MB, results     wyr beside LC_ALL=C grep -rnF  (the same lines)
# and loading (open, go to the last line, quit) per MB at 10 MB and 100 MB beside cat and wc -l.
# With WYR_BENCH_HUGE=1 (3 GB of disk, some GB of memory and minutes) also 1 GB and 2 GB files
# (10 and 20 copies of the 100 MB one) in the loading rows, and the 2 GB one opened beside vim.
# Rounds are interleaved (each round runs every task of every program once) and the median of
# the rounds is printed with the ratio wyr / peer. Without vim its rows show only wyr.
#
#   bench/peers.sh [ROUNDS]      (default 5)
#   WYR_BENCH_HUGE=1 bench/peers.sh [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench wyr measure
rounds=${1:-5}
wyr=$build/wyr
huge=${WYR_BENCH_HUGE:-0}
have_vim=0
command -v vim > /dev/null && have_vim=1
vim_cmd=(vim -u NONE -i NONE -n -N)  # no settings, no history file, no swap file

# About 100 MB of prose in lines of 20 to 90 bytes. " the " comes about once a line; "ing" is in
# most lines, inside words, but a word ending in "ing" is in about one line in a hundred.
file=$tmp/big.txt
make_prose_file "$file"
million=$tmp/million.txt
head -n 1000000 "$file" > "$million"
lines=$(wc -l < "$file")
bytes=$(stat -c %s "$file")
text_bytes=$((bytes - lines))
printf '%s: %d bytes, %d lines; rounds: %d\n' "$file" "$bytes" "$lines" "$rounds"
# Files for the loading rows, named by their size in MB; the 100 MB one is the file above.
declare -A sized=([100]=$file)
sized[10]=$tmp/10mb.txt
head -c 10000000 "$file" | sed '$d' > "${sized[10]}"  # whole lines only
sizes=(10 100)
if [ "$huge" = 1 ]; then
  sized[1000]=$tmp/1gb.txt
  sized[2000]=$tmp/2gb.txt
  for ((i = 0; i < 10; i++)); do cat "$file"; done > "${sized[1000]}"
  cat "${sized[1000]}" "${sized[1000]}" > "${sized[2000]}"
  sizes+=(1000 2000)
fi
for size in "${sizes[@]}"; do
  cat "${sized[$size]}" > /dev/null
  printf '%s: %d bytes\n' "${sized[$size]}" "$(stat -c %s "${sized[$size]}")"
done
tree=$tmp/tree
make_tree "$tree"
printf '%s: %d files, %d bytes\n' "$tree" "$(find "$tree" -type f | wc -l)" "$(cat "$tree"/*/* | wc -c)"

session=wyr-peers-$$
trap 'tmux kill-session -t "$session" 2> /dev/null || true; rm -rf "$tmp"' EXIT
cd "$tmp"

# type_keys KEYS...: tmux key names, or text:TEXT typed as it stands.
type_keys() {
  local arg
  for arg in "$@"; do
    case $arg in
      text:*) tmux send-keys -t "$session" -l "${arg#text:}" ;;
      *) tmux send-keys -t "$session" "$arg" ;;
    esac
  done
}

# open_pane COMMAND...: start COMMAND in a fresh 100x30 pane; print the pane's process.
open_pane() {
  local cmd
  printf -v cmd '%q ' "$@"
  tmux new-session -d -s "$session" -x 100 -y 30 "exec $cmd"
  tmux display-message -p -t "$session" '#{pane_pid}'
}

# close_pane KEYS...: type the keys that end the pane's program and wait until it has.
close_pane() {
  tmux send-keys -t "$session" "$@"
  while tmux has-session -t "$session" 2> /dev/null; do sleep 0.02; done
}

# in_pane OUT KEYS... -- COMMAND...: run COMMAND in a fresh 100x30 pane under `measure` (its
# wall time and peak memory go to OUT), type the keys at once (the terminal holds them until the
# program reads them) and wait for the program to end.
in_pane() {
  local out=$1 keys=()
  shift
  while [ "$1" != -- ]; do keys+=("$1"); shift; done
  shift
  local cmd
  printf -v cmd '%q ' "$build/bench/measure" "$out" "$@"
  tmux new-session -d -s "$session" -x 100 -y 30 "$cmd"
  type_keys "${keys[@]}"
  local give_up=$((SECONDS + 600))  # a run that takes ten minutes has hung
  while tmux has-session -t "$session" 2> /dev/null; do
    sleep 0.02
    if [ "$SECONDS" -gt "$give_up" ]; then
      echo "a run did not end: $*" >&2
      tmux capture-pane -p -t "$session" >&2
      exit 1
    fi
  done
}

# The CPU time (ns) the pane's program has used so far.
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }

# wait_idle PID: wait until the program has used no CPU for 300 ms; print when it last did
# (seconds since the epoch).
wait_idle() {
  local pid=$1 last now value previous="" last_change
  last_change=$(date +%s.%N)
  while :; do
    value=$(cpu_ns "$pid")
    now=$(date +%s.%N)
    if [ "$value" != "$previous" ]; then
      previous=$value
      last_change=$now
    elif awk -v a="$now" -v b="$last_change" 'BEGIN { exit !(a - b > 0.3) }'; then
      break
    fi
    sleep 0.005
  done
  echo "$last_change"
}

# burst OUT SETUP_KEYS -- BURST_KEYS -- END_KEYS -- COMMAND...: start COMMAND in a pane, type
# the setup keys, wait until it rests, send the burst in one go and write to OUT the seconds
# from the burst to the program's last work; then the end keys.
burst() {
  local out=$1 setup=() keys=() end=()
  shift
  while [ "$1" != -- ]; do setup+=("$1"); shift; done
  shift
  while [ "$1" != -- ]; do keys+=("$1"); shift; done
  shift
  while [ "$1" != -- ]; do end+=("$1"); shift; done
  shift
  local pid
  pid=$(open_pane "$@")
  [ ${#setup[@]} -eq 0 ] || tmux send-keys -t "$session" "${setup[@]}"
  wait_idle "$pid" > /dev/null
  local start finish
  start=$(date +%s.%N)
  tmux send-keys -t "$session" "${keys[@]}"
  finish=$(wait_idle "$pid")
  awk -v a="$finish" -v b="$start" 'BEGIN { printf "%.3f\n", a - b }' > "$out"
  close_pane "${end[@]}"
}

# result_lines KEYS... -- END_KEYS... -- COMMAND...: start COMMAND in a pane, type the keys,
# wait until it rests and print the number of lines of the window it shows (its header's count,
# after "lf"); then the end keys. Not timed: it checks that both sides find the same lines.
result_lines() {
  local keys=() end=()
  while [ "$1" != -- ]; do keys+=("$1"); shift; done
  shift
  while [ "$1" != -- ]; do end+=("$1"); shift; done
  shift
  local pid
  pid=$(open_pane "$@")
  [ ${#keys[@]} -eq 0 ] || type_keys "${keys[@]}"
  wait_idle "$pid" > /dev/null
  tmux capture-pane -p -t "$session" | awk 'NR == 1 { for (i = 1; i < NF; i++) if ($i == "lf") print $(i + 1) }'
  close_pane "${end[@]}"
}

# The same lines on both sides, or no figures.
same_count() {
  if [ "$2" != "$3" ]; then
    printf '%s: wyr found %s lines, %s found %s\n' "$1" "${2:-none}" "$4" "$3" >&2
    exit 1
  fi
}
regex_lines=$(LC_ALL=C grep -cE '[A-Z][a-z]+ing\b' "$file" || true)
same_count "regex, case matched" \
  "$(result_lines -- F3 -- "$wyr" -G= '[A-Z][a-z]+ing>' "$file")" \
  "$regex_lines" "grep -cE"
tree_lines=$(LC_ALL=C grep -rnF 'TODO: check' tree | wc -l)
same_count "grep over the tree" \
  "$(result_lines -- F3 -- "$wyr" -F= 'TODO: check' tree/...)" "$tree_lines" "grep -rnF"
printf 'lines found by both: regex %d, grep over the tree %d\n' "$regex_lines" "$tree_lines"

downs=()
for ((i = 0; i < 2000; i++)); do downs+=(Down); done
# 2,000 characters of prose in lines of 50 (a carriage return is the Enter key).
prose=""
for ((i = 0; i < 40; i++)); do prose+="the quick brown fox jumps over the lazy dog again"$'\r'; done
typed=(-l "$prose")

declare -A runs
note() { runs[$1]+="$2 "; }
seconds() { cut -d' ' -f1 "$1"; }
kib() { cut -d' ' -f2 "$1"; }

for ((round = 1; round <= rounds; round++)); do
  printf 'round %d of %d\r' "$round" "$rounds" >&2
  # Open, last line, quit.
  in_pane m C-End F3 -- "$wyr" "$file"
  note open_wyr "$(seconds m)"; note mem_wyr "$(kib m)"; note load_wyr_100 "$(seconds m)"
  if [ $have_vim = 1 ]; then
    in_pane m C-End text::q! Enter -- "${vim_cmd[@]}" "$file"
    note open_vim "$(seconds m)"; note mem_vim "$(kib m)"
  fi
  # Replace everywhere without asking, save.
  cp "$file" work.txt
  in_pane m S-F8 "text: the " Tab "text: THE " F3 F6 Enter F2 F3 -- "$wyr" work.txt
  note replace_wyr "$(seconds m)"
  if grep -q ' the ' work.txt; then echo "wyr left a match unreplaced" >&2; exit 1; fi
  cp "$file" work.txt
  "$build/bench/measure" m sed -i 's/ the / THE /gI' work.txt  # the editor ignores case by default
  note replace_sed "$(seconds m)"
  # A regular expression into a results window (search from the beginning, results).
  in_pane m C-S-F5 'text:[A-Z][a-z]+ing>' F1 F3 F6 Enter F3 F3 -- "$wyr" "$file"
  note regex_wyr "$(seconds m)"
  # (Not to /dev/null: grep then stops at the first match.)
  # (The editor ignores case by default; so does grep -i here.)
  "$build/bench/measure" m sh -c 'LC_ALL=C grep -ciE "[A-Z][a-z]+ing\b" "$1" > count.txt || true' sh "$file"
  note regex_grep "$(seconds m)"
  # Bursts.
  burst m -- "${downs[@]}" -- F3 -- "$wyr" "$million"
  note down_wyr "$(cat m)"
  burst m -- "${typed[@]}" -- F3 y -- "$wyr" new.txt
  note type_wyr "$(cat m)"
  rm -f new.txt
  if [ $have_vim = 1 ]; then
    burst m -- "${downs[@]}" -- :q! Enter -- "${vim_cmd[@]}" "$million"
    note down_vim "$(cat m)"
    burst m i -- "${typed[@]}" -- Escape :q! Enter -- "${vim_cmd[@]}" new.txt
    note type_vim "$(cat m)"
  fi
  # Case matched from here on (Ctrl+F5 in the editor; -G on the command line). The expression's
  # lines into a results window from the command line, as grep reads the file and counts them.
  in_pane m F3 -- "$wyr" -G= '[A-Z][a-z]+ing>' "$file"
  note regex_case_wyr "$(seconds m)"
  "$build/bench/measure" m sh -c 'LC_ALL=C grep -cE "[A-Z][a-z]+ing\b" "$1" > count.txt || true' sh "$file"
  note regex_case_grep "$(seconds m)"
  cp "$file" work.txt
  in_pane m C-F5 S-F8 "text: the " Tab "text: THE " F3 F6 Enter F2 F3 -- "$wyr" work.txt
  note replace_case_wyr "$(seconds m)"
  cp "$file" sed.txt
  # The editor syncs the file it saves; sed does not, so a sync of its file follows.
  "$build/bench/measure" m sh -c 'sed -i "s/ the / THE /g" "$1" && sync "$1"' sh sed.txt
  note replace_case_sed "$(seconds m)"
  cmp -s work.txt sed.txt || { echo "wyr and sed replaced differently" >&2; exit 1; }
  rm -f work.txt sed.txt
  # Every line holding a fixed string in the tree, into a results window; grep -n: the results
  # name the file and the line of each.
  in_pane m F3 -- "$wyr" -F= 'TODO: check' tree/...
  note tree_wyr "$(seconds m)"
  "$build/bench/measure" m sh -c 'LC_ALL=C grep -rnF "TODO: check" tree > found.txt' sh
  note tree_grep "$(seconds m)"
  # Loading beside reading (cat) and counting lines (wc -l); the 100 MB row is the first task's.
  for size in "${sizes[@]}"; do
    if [ "$size" != 100 ]; then
      in_pane m C-End F3 -- "$wyr" "${sized[$size]}"
      note "load_wyr_$size" "$(seconds m)"
      [ "$size" != 2000 ] || note mem_wyr_2000 "$(kib m)"
    fi
    "$build/bench/measure" m cat "${sized[$size]}" > /dev/null
    note "load_cat_$size" "$(seconds m)"
    "$build/bench/measure" m wc -l "${sized[$size]}" > /dev/null
    note "load_wc_$size" "$(seconds m)"
  done
  if [ "$huge" = 1 ] && [ $have_vim = 1 ]; then
    in_pane m C-End text::q! Enter -- "${vim_cmd[@]}" "${sized[2000]}"
    note load_vim_2000 "$(seconds m)"; note mem_vim_2000 "$(kib m)"
  fi
done
printf '%40s\r' "" >&2

median() { tr ' ' '\n' <<< "$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
row() {
  local name=$1 a b peer=$4 goal=$5
  a=$(median "${runs[$2]:-}")
  b=$(median "${runs[$3]:-}")
  if [ -n "${runs[$3]:-}" ]; then
    printf '%-44s %9.3f %9.3f %-6s %7.2f %7s\n' "$name" "$a" "$b" "$peer" "$(ratio "$a" "$b")" "$goal"
  else
    printf '%-44s %9.3f %9s %-6s %7s %7s\n' "$name" "$a" "-" "$peer" "-" "$goal"
  fi
}
printf '%-44s %9s %9s %-6s %7s %7s\n' "task (median seconds)" "wyr" "peer" "" "ratio" "goal"
row "open, go to the last line (Ctrl+End), quit" open_wyr open_vim vim "<= 0.6"
row "replace \" the \" by \" THE \", save" replace_wyr replace_sed sed "<= 0.7"
row "regex [A-Z][a-z]+ing> into results" regex_wyr regex_grep grep "<= 2"
row "2,000 Down keys in one burst, 1 M lines" down_wyr down_vim vim "<= 1"
row "2,000 typed characters in one burst" type_wyr type_vim vim "<= 1"
row "wyr -G= [A-Z][a-z]+ing> (results); grep -cE" regex_case_wyr regex_case_grep grep "<= 1.0"
row "replace, case matched, save; sed -i + sync" replace_case_wyr replace_case_sed sed "<= 0.5"
row "grep -F= over a 50 MB tree; grep -rnF" tree_wyr tree_grep grep "<= 0.6"
[ "$huge" != 1 ] || row "open 2 GB, go to the last line, quit" load_wyr_2000 load_vim_2000 vim "<= 0.35"
mem_wyr=$(median "${runs[mem_wyr]}")
times_file() { awk -v k="$1" -v f="$bytes" 'BEGIN { printf "%.2f", k * 1024 / f }'; }
if [ $have_vim = 1 ]; then
  mem_vim=$(median "${runs[mem_vim]}")
  printf '%-44s %9s %9s %-6s %7s %7s\n' "peak memory of the first task, x the file" "$(times_file "$mem_wyr")" \
    "$(times_file "$mem_vim")" vim "" "<= 1.6"
else
  printf '%-44s %9s %9s %-6s %7s %7s\n' "peak memory of the first task, x the file" "$(times_file "$mem_wyr")" "-" "" "" "<= 1.6"
fi
awk -v k="$mem_wyr" -v t="$text_bytes" -v n="$lines" 'BEGIN {
  printf "wyr peak memory: %.1f MiB, %.1f bytes per line over the text (goal: <= 35)\n", k / 1024, (k * 1024 - t) / n }'
if [ "$huge" = 1 ]; then
  mem_wyr_2000=$(median "${runs[mem_wyr_2000]}")
  big_bytes=$(stat -c %s "${sized[2000]}")
  times_2000() { awk -v k="$1" -v f="$big_bytes" 'BEGIN { printf "%.2f", k * 1024 / f }'; }
  if [ $have_vim = 1 ]; then
    printf '%-44s %9s %9s %-6s %7s %7s\n' "peak memory of opening 2 GB, x the file" \
      "$(times_2000 "$mem_wyr_2000")" "$(times_2000 "$(median "${runs[mem_vim_2000]}")")" vim "" "<= 1.2"
  else
    printf '%-44s %9s %9s %-6s %7s %7s\n' "peak memory of opening 2 GB, x the file" \
      "$(times_2000 "$mem_wyr_2000")" "-" "" "" "<= 1.2"
  fi
fi

# Loading per MB (10^6 bytes): the editor's open, last line, quit beside cat and wc -l reading the
# same file; the last column is the editor's time per MB beside its own at 100 MB (1 when the
# time grows linearly with the size).
echo
printf '%-28s %9s %9s %9s %7s %9s %7s %8s\n' "loading (median ms per MB)" "wyr s" "wyr" "cat" "x cat" \
  "wc -l" "x wc -l" "x 100 MB"
per_mb() { awk -v t="$1" -v b="$2" 'BEGIN { printf "%.3f", t * 1000 * 1000000 / b }'; }
base=$(per_mb "$(median "${runs[load_wyr_100]}")" "$bytes")
for size in "${sizes[@]}"; do
  size_bytes=$(stat -c %s "${sized[$size]}")
  t=$(median "${runs[load_wyr_$size]}")
  w=$(per_mb "$t" "$size_bytes")
  c=$(per_mb "$(median "${runs[load_cat_$size]}")" "$size_bytes")
  l=$(per_mb "$(median "${runs[load_wc_$size]}")" "$size_bytes")
  if [ "$size" -ge 1000 ]; then label="$((size / 1000)) GB"; else label="$size MB"; fi
  printf '%-28s %9.3f %9.3f %9.3f %7.1f %9.3f %7.1f %8.2f\n' "$label" "$t" "$w" "$c" "$(ratio "$w" "$c")" \
    "$l" "$(ratio "$w" "$l")" "$(ratio "$w" "$base")"
done
if [ "$huge" = 1 ] && [ $have_vim = 1 ]; then
  printf '%-28s %9.3f %9.3f  (vim)\n' "2 GB in vim" "$(median "${runs[load_vim_2000]}")" \
    "$(per_mb "$(median "${runs[load_vim_2000]}")" "$(stat -c %s "${sized[2000]}")")"
fi
