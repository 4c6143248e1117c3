#!/usr/bin/env python3
"""How far the editor's syntax colours agree with an independent lexer (pygments).

Run by hand, not in CI; needs python3-pygments and the driver built with the benchmarks:
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWYR_TESTS=OFF -DWYR_BENCH=ON
    cmake --build build/release --target highlight_dump
    bench/highlight_agreement.py [--driver PATH] [--show LANGUAGE] [--files N]

Every file of the corpus (files this machine has, per language, plus the small files in
bench/corpus/ for the constructs they lack) is coloured by both. Each character that is not a
blank counts once in the classes comment, string, keyword and number (or none). For a language and
a class the table gives the share, among the characters either lexer puts in the class, of those
both put there. --show prints the lines where they differ.
"""
import argparse
import glob
import os
import subprocess
import sys

from pygments import lexers
from pygments.token import Comment, Keyword, Literal, Name, Number, Operator, String

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CLASSES = ("comment", "string", "keyword", "number")
GOAL = {"comment": 98.0, "string": 95.0, "keyword": 90.0, "number": None}

# Language: (pygments lexer, name for the editor's file, file patterns on a Debian machine).
LANGUAGES = {
    "C": ("c", "x.c", ["/usr/share/doc/*/examples/*.c", "/usr/share/doc/*/examples/*/*.c", "/usr/share/cmake-*/Modules/*.c"]),
    "C++": ("cpp", "x.h", ["/usr/include/c++/*/bits/*.h", "/usr/include/c++/*/*.h", "/usr/include/*.h"]),
    "Python": ("python", "x.py", ["/usr/lib/python3*/*.py"]),
    "shell": ("bash", "x.sh", ["/usr/bin/*", "/usr/sbin/*", "/usr/lib/*/tests/shell/*.sh", "/usr/share/*/*.sh"]),
    "JavaScript": ("javascript", "x.js", ["/usr/share/javascript/*/*.js", "/usr/lib/node_modules/*/lib/*/*.js"]),
    "JSON": ("json", "x.json", ["/usr/share/cmake-*/Templates/MSBuild/FlagTables/*.json", "/usr/share/iso-codes/json/*.json",
                                "/usr/share/*/*.json"]),
    "Rust": ("rust", "x.rs", ["/usr/share/doc/*/examples/*.rs"]),
    "Go": ("go", "x.go", ["/usr/share/doc/*/contrib/*/*.go"]),
    "Lua": ("lua", "x.lua", ["/usr/share/*/lua/*.lua"]),
    "Makefile": ("make", "Makefile", ["/usr/share/dpkg/*.mk", "/usr/share/doc/*/examples/Makefile*"]),
}
CORPUS_SUFFIX = {"C": ".c", "C++": ".cpp", "Python": ".py", "shell": ".sh", "JavaScript": ".js",
                 "JSON": ".json", "Rust": ".rs", "Go": ".go", "Lua": ".lua", "Makefile": ".mk"}
MAX_BYTES = 200_000   # per file
SKIP = ("/vim",)  # another editor's files


# Where pygments and the language's grammar disagree, the grammar decides. These are the cases;
# the table is printed with the results.
GRAMMAR_WINS = [
    ("all", "${ and } around code in a string or template (pygments: string) are not string"),
    ("all", "punctuation pygments calls a keyword ($( ) in make, $(( in shell) is not a keyword"),
    ("shell, Makefile", "`command` is a command substitution, code (pygments: string)"),
    ("shell, Makefile", "a backslash outside quotes escapes one character (pygments: string)"),
    ("JSON", "an object's keys are strings (pygments: names)"),
    ("C, C++", "code between #if 0 and its #endif is code the compiler skips (pygments: comment); "
               "those lines are left out"),
    ("Makefile", "pygments has no make keywords: a directive line (ifeq, define, include) is one "
                 "preprocessor token; the keyword column is shown in brackets"),
    ("shell, Makefile", "a word made of digits is a word (pygments: number)"),
    ("shell", "time and coproc are reserved words (pygments: plain words)"),
    ("C, C++", "true, false and nullptr are keywords (pygments: names)"),
    ("C, C++", "size_t, uint8_t, FILE and the like are names the headers declare, coloured as "
               "types (pygments: keywords)"),
]
NO_GOAL = {("Makefile", "keyword")}


def pygments_class(token, value, language):
    if token in String.Interpol:
        return None
    if token in Keyword and not any(ch.isalpha() for ch in value):
        return None
    if language in ("shell", "Makefile") and (token in String.Backtick or token in String.Escape):
        return None
    if language == "JSON" and token in Name.Tag:
        return "string"
    if token in Comment.Preproc or token in Comment.PreprocFile:
        return None
    if token in Comment:
        return "comment"
    if token in String or token in Literal.String:
        return "string"
    if token in Keyword or token in Operator.Word:
        return "keyword"
    if token in Number or token in Literal.Number:
        return "number"
    return None


EDITOR_CLASS = {"C": "comment", "S": "string", "H": "string", "K": "keyword", "I": "number", "b": "number",
                "o": "number", "x": "number", "R": "number"}


def is_shell_script(path):
    try:
        with open(path, "rb") as f:
            head = f.readline(200)
    except OSError:
        return False
    return head.startswith(b"#!") and (b"/sh" in head or b"bash" in head) and b"python" not in head


def corpus(language, per_language):
    """The files of the language: the machine's (a spread of them, sorted), then ours."""
    lexer, _, patterns = LANGUAGES[language]
    found = []
    for p in patterns:
        for path in sorted(glob.glob(p)):
            if any(s in path for s in SKIP) or not os.path.isfile(path) or os.path.islink(path):
                continue
            size = os.path.getsize(path)
            if size < 500 or size > MAX_BYTES:
                continue
            if language == "shell" and not path.endswith(".sh") and not is_shell_script(path):
                continue
            if language == "JavaScript" and path.endswith(".min.js"):
                continue
            try:
                with open(path, "rb") as f:
                    f.read().decode("utf-8")
            except (OSError, UnicodeDecodeError):
                continue
            if path not in found:
                found.append(path)
            if len(found) >= per_language * 20:
                break
        if len(found) >= per_language * 20:
            break
    step = max(1, len(found) // per_language) if found else 1
    chosen = found[::step][:per_language]
    chosen += sorted(glob.glob(os.path.join(HERE, "corpus", "*" + CORPUS_SUFFIX[language])))
    return chosen


def editor_letters(driver, path, name):
    """One letter per character of the file, from the editor's highlighter."""
    shl = os.path.join(ROOT, "share", "wyr.shl")
    # The driver chooses the language by the file's name: give it the name the language has.
    link = os.path.join("/tmp", "wyr-agreement-" + str(os.getpid()), name)
    os.makedirs(os.path.dirname(link), exist_ok=True)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(os.path.abspath(path), link)
    out = subprocess.run([driver, shl, link], check=True, capture_output=True).stdout
    with open(path, "rb") as f:
        data = f.read()
    letters = []
    lines = out.split(b"\n")
    for k, line in enumerate(data.split(b"\n")):
        codes = lines[k] if k < len(lines) else b""
        text = line.decode("utf-8")
        at = 0
        for ch in text:
            letters.append(chr(codes[at]) if at < len(codes) else "N")
            at += len(ch.encode("utf-8"))
        letters.append("N")  # the line end
    return letters[:-1]  # no line end after the last line


def pygments_classes(lexer_name, text, language):
    lexer = lexers.get_lexer_by_name(lexer_name, stripnl=False, ensurenl=False)
    out = []
    for token, value in lexer.get_tokens(text):
        out.extend([pygments_class(token, value, language)] * len(value))
    return out


def skipped_lines(language, text):
    """The offsets of the characters left out: in C and C++ the lines from #if 0 to its #endif."""
    skip = [False] * len(text)
    if language not in ("C", "C++"):
        return skip
    depth = 0
    at = 0
    for line in text.split("\n"):
        word = line.strip().lstrip("#").strip()
        if line.lstrip().startswith("#"):
            if depth == 0 and word.split()[:2] == ["if", "0"]:
                depth = 1
            elif depth and word.startswith("if"):
                depth += 1
            elif depth and word.startswith("endif"):
                depth -= 1
                if depth == 0:
                    for k in range(at, at + len(line)):
                        skip[k] = True
            elif depth == 1 and (word.startswith("else") or word.startswith("elif")):
                depth = 0
        if depth:
            for k in range(at, min(len(text), at + len(line) + 1)):
                skip[k] = True
        at += len(line) + 1
    return skip


def compare(driver, language, files, show):
    lexer_name, name, _ = LANGUAGES[language]
    both = {c: 0 for c in CLASSES}
    either = {c: 0 for c in CLASSES}
    chars = 0
    for path in files:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")
        ours = editor_letters(driver, path, name)
        theirs = pygments_classes(lexer_name, text, language)
        skip = skipped_lines(language, text)
        n = min(len(text), len(ours), len(theirs))
        line_start = 0
        bad_lines = []
        for i in range(n):
            if text[i] == "\n":
                line_start = i + 1
            if text[i].isspace() or skip[i]:
                continue
            chars += 1
            a, b = EDITOR_CLASS.get(ours[i]), theirs[i]
            for c in CLASSES:
                if a == c or b == c:
                    either[c] += 1
                    if a == b:
                        both[c] += 1
            if a != b and show and (not bad_lines or bad_lines[-1] != line_start):
                bad_lines.append(line_start)
        for start in bad_lines[:show]:
            end = text.find("\n", start)
            end = len(text) if end < 0 else end
            mark = lambda cls: "".join(" " if text[i].isspace() else (cls(i) or "-")[0]
                                       for i in range(start, min(end, n)))
            print(f"{path}:{text.count(chr(10), 0, start) + 1}\n  text: {text[start:end]}\n"
                  f"  ours: {mark(lambda i: EDITOR_CLASS.get(ours[i]))}\n"
                  f"  pyg:  {mark(lambda i: theirs[i])}")
    return chars, both, either


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--driver", default=os.path.join(ROOT, "build", "release", "bench", "highlight_dump"))
    ap.add_argument("--files", type=int, default=10, help="machine files per language")
    ap.add_argument("--show", metavar="LANGUAGE", help="print the lines that differ")
    ap.add_argument("--lines", type=int, default=20, help="with --show: lines per file")
    args = ap.parse_args()
    if not os.access(args.driver, os.X_OK):
        sys.exit(f"no driver at {args.driver}: build the highlight_dump target (see the top of this file)")
    print(f"{'language':<11} {'files':>5} {'chars':>8} " + " ".join(f"{c:>8}" for c in CLASSES))
    total_both = {c: 0 for c in CLASSES}
    total_either = {c: 0 for c in CLASSES}
    misses = []
    for language in LANGUAGES:
        files = corpus(language, args.files)
        show = args.lines if args.show == language else 0
        chars, both, either = compare(args.driver, language, files, show)
        cells = []
        for c in CLASSES:
            total_both[c] += both[c]
            total_either[c] += either[c]
            if either[c] == 0:
                cells.append(f"{'-':>8}")
                continue
            share = 100.0 * both[c] / either[c]
            if (language, c) in NO_GOAL:
                cells.append(f"({share:>5.1f}%)")
                continue
            cells.append(f"{share:>7.1f}%")
            if GOAL[c] is not None and share < GOAL[c]:
                misses.append(f"{language} {c} {share:.1f}% < {GOAL[c]}%")
        print(f"{language:<11} {len(files):>5} {chars:>8} " + " ".join(cells))
    print(f"{'all':<11} {'':>5} {'':>8} " + " ".join(
        f"{100.0 * total_both[c] / total_either[c]:>7.1f}%" if total_either[c] else f"{'-':>8}" for c in CLASSES))
    print("goal met" if not misses else "below the goal: " + "; ".join(misses))
    print("where the grammar decides against pygments:")
    for where, what in GRAMMAR_WINS:
        print(f"  {where}: {what}")


if __name__ == "__main__":
    main()
