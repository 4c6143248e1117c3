# Shared by the benchmark scripts: building the bench programs, making a large text file of
# short lines, and measuring a command. Source it after setting `here` (the project's root).

build=${BUILD_DIR:-$here/build/bench}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wyr-bench-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Build the named bench targets in Release; show the build log only when it fails.
build_bench() {
  if ! { cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWYR_BENCH=ON -DWYR_TESTS=OFF &&
         cmake --build "$build" -j2 --target "$@"; } > "$tmp/build.log" 2>&1; then
    cat "$tmp/build.log" >&2
    exit 1
  fi
}

# make_text_file FILE SEED LONGEST: about 100 MB of lines of 20 to LONGEST bytes (with the line
# feed), the same for the same seed; then read once, into the page cache.
make_text_file() {
  awk -v seed="$2" -v longest="$3" 'BEGIN {
    srand(seed)
    s = ""
    for (i = 0; i < 10; i++) s = s "the quick brown fox jumps over a lazy dog 0123456789 "
    total = 0
    while (total < 100000000) {
      n = 19 + int(rand() * (longest - 19))
      start = 1 + int(rand() * 400)
      print substr(s, start, n)
      total += n + 1
    }
  }' > "$1"
  cat "$1" > /dev/null
}

# make_prose_file FILE: about 100 MB of prose in lines of 20 to 90 bytes, the same every time.
# " the " comes about once a line; "ing" is in most lines, inside words, but a word ending in
# "ing" is in about one line in a hundred. Then read once, into the page cache.
make_prose_file() {
  awk 'BEGIN {
    srand(7)
    s = ""
    for (i = 0; i < 6; i++)
      s = s "the quick brown fox was in the kingdom of a lazy dog, and The Dog said no word to " \
            "the ringmaster 0123456789 "
    total = 0
    while (total < 100000000) {
      n = 19 + int(rand() * 71)
      line = substr(s, 1 + int(rand() * 500), n)
      if (rand() < 0.01) line = line " Singing"
      print line
      total += length(line) + 1
    }
  }' > "$1"
  cat "$1" > /dev/null
}

# make_tree DIR: 20 directories of 100 files of about 25 KB (about 50 MB in all), the same every
# time; one line in about 2,000 holds "TODO: check" and a number. Then read once, into the page
# cache.
make_tree() {
  awk -v root="$1" 'BEGIN {
    srand(21)
    s = ""
    for (i = 0; i < 10; i++) s = s "the quick brown fox jumps over a lazy dog 0123456789 "
    for (d = 0; d < 20; d++) {
      dir = root "/d" d
      system("mkdir -p " dir)
      for (f = 0; f < 100; f++) {
        name = dir "/f" f ".txt"
        total = 0
        while (total < 25000) {
          n = 19 + int(rand() * 70)
          line = substr(s, 1 + int(rand() * 400), n)
          if (rand() < 0.0005) line = line " TODO: check " int(rand() * 1000)
          print line > name
          total += length(line) + 1
        }
        close(name)
      }
    }
  }'
  cat "$1"/*/* > /dev/null
}

# Best-of-three "SECONDS KIB" of a command. The measure wrapper reads the same figures as
# /usr/bin/time (wait4's rusage) but keeps the wall time to the microsecond, which a 3 ms
# command needs.
measure() {
  local best="" t kib
  for _ in 1 2 3; do
    "$build/bench/measure" "$tmp/m" "$@" > /dev/null 2>&1 < /dev/null
    read -r t kib < "$tmp/m"
    if [ -z "$best" ] || awk -v a="$t" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then best="$t $kib"; fi
  done
  echo "$best"
}

# a / b, or 0 when b is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > 0 ? a / b : 0) }'; }

# A table of timed runs, each row beside the first one (the floor): wall time, the ratio and the
# peak resident memory. timed_header NAME_OF_THE_FLOOR, then timed_row LABEL COMMAND...
floor=""
timed_header() {
  floor=""
  printf '%-36s %9s %9s %11s\n' "" "wall s" "x $1" "peak MiB"
}
timed_row() {
  local name=$1 t kib
  shift
  read -r t kib <<< "$(measure "$@")"
  [ -n "$floor" ] || floor=$t
  printf '%-36s %9.3f %9.1f %11.1f\n' "$name" "$t" "$(ratio "$t" "$floor")" \
    "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
}
