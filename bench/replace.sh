#!/usr/bin/env bash
# Replacing every match in a 100 MB text file from a keystroke file, with no key typed and no
# terminal (`wyr -e replace.wym big.txt`: load, replace all, save, end), beside a copy of the file
# (the floor: every row starts from a fresh copy), `sed -i` doing the same replacement and, when
# installed, vim. Prints the best wall time of three runs and the peak resident memory of each.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench wyr measure

file=$tmp/big.txt
make_text_file "$file" 13 90  # about 1,800,000 lines
work=$tmp/work.txt
keys=$tmp/replace.wym
# F3 searches from the beginning, F6 replaces without asking; Save and Quit end the run.
printf 'ReplaceString "fox\\tcat" f3 f6 enter\nSave\nQuit\n' > "$keys"
matches=$(grep -o fox "$file" | wc -l)

printf '%s: %d bytes, %d lines, %d matches\n' "$file" "$(stat -c %s "$file")" "$(wc -l < "$file")" "$matches"
timed_header cp
timed_row "cp" cp "$file" "$work"
# setsid: no controlling terminal, so the editor runs without a screen.
timed_row "cp, wyr -e replace.wym" sh -c 'cp "$1" "$2" && cd "$(dirname "$2")" && setsid -w "$3" -e "$4" "$2"' \
  sh "$file" "$work" "$build/wyr" "$keys"
[ "$(grep -c cat "$work")" -gt 0 ] && ! grep -q fox "$work" || { echo "wyr did not replace every match" >&2; exit 1; }
timed_row "cp, sed -i s/fox/cat/g" sh -c 'cp "$1" "$2" && sed -i s/fox/cat/g "$2"' sh "$file" "$work"
if command -v vim > /dev/null; then
  timed_row "cp, vim -es %s/fox/cat/g" sh -c 'cp "$1" "$2" && vim -u NONE -es -c "%s/fox/cat/g" -c wq "$2"' \
    sh "$file" "$work"
else
  echo "vim: not installed"
fi
