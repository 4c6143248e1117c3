#!/usr/bin/env bash
# One line of 100 MB: open it, go to its end, type one character and save, from a keystroke file
# with no terminal (`wyr -e end.wym line.txt`), beside a copy of the file (the floor: every row
# starts from a fresh copy) and, when installed, vim doing the same (`$`, `a`, `w`). Then the
# cost of keys on a 10 MB line: 1000 characters typed at its end and deleted again, beside the
# same on a line of 10 bytes. Prints the best wall time of three runs and the peak resident memory of each.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/bench/common.sh"
build_bench wyr measure

file=$tmp/line.txt
awk 'BEGIN { s = "the quick brown fox jumps over a lazy dog 0123456789 "; t = s;
             while (length(t) < 100000000) t = t t; printf "%s\n", substr(t, 1, 100000000) }' > "$file"
cat "$file" > /dev/null
work=$tmp/work.txt
keys=$tmp/end.wym
printf 'EndOfLine\n"Z"\nSave\nQuit\n' > "$keys"

printf '%s: %d bytes, %d line\n' "$file" "$(stat -c %s "$file")" "$(wc -l < "$file")"
timed_header cp
timed_row "cp" cp "$file" "$work"
# setsid: no controlling terminal, so the editor runs without a screen.
timed_row "cp, wyr -e: End, type, save" sh -c 'cp "$1" "$2" && cd "$(dirname "$2")" && setsid -w "$3" -e "$4" "$2"' \
  sh "$file" "$work" "$build/wyr" "$keys"
[ "$(tail -c 2 "$work")" = "Z" ] && [ "$(stat -c %s "$work")" = $(( $(stat -c %s "$file") + 1 )) ] ||
  { echo "wyr did not write the line and the typed character" >&2; exit 1; }
if command -v vim > /dev/null; then
  timed_row "cp, vim -es: \$, a, w" sh -c 'cp "$1" "$2" && vim -u NONE -es -c "normal! \$aZ" -c wq "$2"' \
    sh "$file" "$work"
  [ "$(tail -c 2 "$work")" = "Z" ] || { echo "vim did not write the typed character" >&2; exit 1; }
else
  echo "vim: not installed"
fi

echo
echo "1000 characters typed at the end of a line and deleted again (load and save included):"
head -c 10000000 "$file" > "$tmp/ten.txt"; echo >> "$tmp/ten.txt"
printf 'short line\n' > "$tmp/short.txt"
typing=$tmp/typing.wym
{ printf 'EndOfLine\n'; for _ in $(seq 1000); do printf '"x"\n'; done
  for _ in $(seq 1000); do printf 'BackSpace\n'; done; printf 'Save\nQuit\n'; } > "$typing"
timed_header "a 10-byte line"
timed_row "a 10-byte line" sh -c 'cp "$1" "$2" && cd "$(dirname "$2")" && setsid -w "$3" -e "$4" "$2"' \
  sh "$tmp/short.txt" "$work" "$build/wyr" "$typing"
timed_row "a 10 MB line" sh -c 'cp "$1" "$2" && cd "$(dirname "$2")" && setsid -w "$3" -e "$4" "$2"' \
  sh "$tmp/ten.txt" "$work" "$build/wyr" "$typing"
cmp -s "$work" "$tmp/ten.txt" || { echo "the 10 MB line changed" >&2; exit 1; }
