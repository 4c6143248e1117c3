#!/usr/bin/env python3
"""Writes unicode_tables.inc: the character widths, character kinds and case mappings the editor
uses for UTF-8 text, from the Unicode Character Database files (on Debian the `unicode-data`
package installs them in /usr/share/unicode). Run it from this folder when the tables should
follow a newer Unicode version:
    python3 make_unicode_tables.py [DATA_DIR] > unicode_tables.inc
"""
import os
import re
import sys

MAX = 0x110000

# Character kinds, as utf8.h names them.
KIND_OTHER, KIND_UPPER, KIND_LOWER, KIND_LETTER, KIND_MARK, KIND_DIGIT, KIND_SPACE = (
    'Other', 'Upper', 'Lower', 'Letter', 'Mark', 'Digit', 'Space')


def data_lines(path):
    """The fields of every data line of a UCD file (comments and blank lines left out)."""
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line:
                yield [x.strip() for x in line.split(';')]


def code_range(field):
    lo, _, hi = field.partition('..')
    return int(lo, 16), int(hi or lo, 16)


def version(data):
    with open(os.path.join(data, 'EastAsianWidth.txt'), encoding='utf-8') as f:
        m = re.match(r'# EastAsianWidth-([0-9.]+)\.txt', f.readline())
    return m.group(1) if m else 'unknown'


def categories(data):
    """The general category of every code point ('Cn' where unassigned)."""
    cat = ['Cn'] * MAX
    first = None
    for fields in data_lines(os.path.join(data, 'UnicodeData.txt')):
        cp, name, gc = int(fields[0], 16), fields[1], fields[2]
        if name.endswith(', First>'):
            first = cp
            continue
        lo = first if name.endswith(', Last>') else cp
        first = None
        for c in range(lo, cp + 1):
            cat[c] = gc
    return cat


def simple_case(data):
    """Simple upper-case and lower-case mappings from UnicodeData.txt."""
    upper, lower = {}, {}
    for fields in data_lines(os.path.join(data, 'UnicodeData.txt')):
        cp = int(fields[0], 16)
        if fields[12]:
            upper[cp] = int(fields[12], 16)
        if fields[13]:
            lower[cp] = int(fields[13], 16)
    return upper, lower


def simple_folding(data):
    """Simple case folding: the C and S entries of CaseFolding.txt."""
    fold = {}
    for fields in data_lines(os.path.join(data, 'CaseFolding.txt')):
        if fields[1] in ('C', 'S'):
            fold[int(fields[0], 16)] = int(fields[2], 16)
    return fold


def east_asian_wide(data):
    """Whether each code point is wide or full-width: the listed W and F characters, and the
    unlisted ones in the ranges the file's header reserves as wide."""
    wide = [False] * MAX
    path = os.path.join(data, 'EastAsianWidth.txt')
    with open(path, encoding='utf-8') as f:
        in_default_wide = False
        for line in f:
            if not line.startswith('#'):
                break
            text = line[1:].strip()
            m = re.match(r'@missing:\s*([0-9A-F.]+)\s*;\s*(\w+)', text)
            if m and m.group(2) in ('W', 'Wide'):
                lo, hi = code_range(m.group(1))
                for c in range(lo, hi + 1):
                    wide[c] = True
                continue
            if text.startswith('- '):
                in_default_wide = 'default to "W"' in text
            elif in_default_wide:
                m = re.search(r'U\+([0-9A-F]+)\.\.U\+([0-9A-F]+)', text)
                if m:
                    for c in range(int(m.group(1), 16), int(m.group(2), 16) + 1):
                        wide[c] = True
    for fields in data_lines(path):
        lo, hi = code_range(fields[0])
        for c in range(lo, hi + 1):
            wide[c] = fields[1] in ('W', 'F')
    for fields in data_lines(os.path.join(data, 'emoji', 'emoji-data.txt')):
        if fields[1] == 'Emoji_Presentation':
            lo, hi = code_range(fields[0])
            for c in range(lo, hi + 1):
                wide[c] = True
    return wide


def zero_width(cat, cp):
    if cp == 0xAD:  # the soft hyphen is shown
        return False
    # Hangul medial vowels and final consonants join the syllable before them.
    if 0x1160 <= cp <= 0x11FF or 0xD7B0 <= cp <= 0xD7FB:
        return True
    return cat[cp] in ('Mn', 'Me', 'Cf')


def kind(gc):
    if gc == 'Lu':
        return KIND_UPPER
    if gc == 'Ll':
        return KIND_LOWER
    if gc[0] == 'L':
        return KIND_LETTER
    if gc[0] == 'M':
        return KIND_MARK
    if gc == 'Nd':
        return KIND_DIGIT
    if gc == 'Zs':
        return KIND_SPACE
    return KIND_OTHER


def ranges(pred, start=0):
    out, lo = [], None
    for cp in range(start, MAX):
        if pred(cp):
            if lo is None:
                lo = cp
        elif lo is not None:
            out.append((lo, cp - 1))
            lo = None
    if lo is not None:
        out.append((lo, MAX - 1))
    return out


def emit(kind_name, name, rows):
    """A C++ array of tuples, wrapped at 98 columns."""
    print(f'constexpr {kind_name} {name}[] = {{')
    line = ''
    for row in rows:
        item = '{' + ', '.join(f'0x{v:X}' if i < 2 else v for i, v in enumerate(row)) + '}, '
        if len(line) + len(item) > 98:
            print('    ' + line.rstrip())
            line = ''
        line += item
    if line:
        print('    ' + line.rstrip())
    print('};')


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/unicode'
    cat = categories(data)
    wide = east_asian_wide(data)
    upper, lower = simple_case(data)
    fold = simple_folding(data)
    print(f'// Generated by make_unicode_tables.py from the Unicode {version(data)} data files'
          ' (UnicodeData.txt,')
    print('// EastAsianWidth.txt, emoji-data.txt, CaseFolding.txt); do not edit.')
    print(f'constexpr const char kUnicodeVersion[] = "{version(data)}";')
    print('// Ranges are inclusive and sorted; code points below U+0080 are left to the code.')
    emit('Range', 'kZeroWidth', ranges(lambda c: zero_width(cat, c), 0x80))
    emit('Range', 'kWide', ranges(lambda c: wide[c] and not zero_width(cat, c), 0x80))
    kinds = []
    for cp in range(0x80, MAX):
        k = kind(cat[cp])
        if kinds and kinds[-1][2] == k and kinds[-1][1] == cp - 1:
            kinds[-1][1] = cp
        else:
            kinds.append([cp, cp, k])
    emit('KindRange', 'kKinds', [r for r in kinds if r[2] != KIND_OTHER])
    emit('CasePair', 'kToUpper', sorted((a, b) for a, b in upper.items() if a >= 0x80))
    emit('CasePair', 'kToLower', sorted((a, b) for a, b in lower.items() if a >= 0x80))
    emit('CasePair', 'kFold', sorted((a, b) for a, b in fold.items() if a >= 0x80))


if __name__ == '__main__':
    sys.exit(main())
