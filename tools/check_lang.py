#!/usr/bin/env python3
"""Check the built-in UI language files vlm_lang0..24.txt.

Every file must carry the same 141 text lines as the English file (number 6),
in the same key order, in its own encoding, with the language's combo name on
the "NA=" line. Texts are found by position at run time, so a missing,
doubled or reordered line shifts every later text of its group.

Usage: check_lang.py [--dir DIR] [--only 0,1,2] [--allow-missing]
Exit status 0 when every checked file passes, 1 otherwise.
"""

import argparse
import re
import sys
from pathlib import Path

ENGLISH = 6
LANGUAGE_COUNT = 25
GROUP_LETTERS = "ELOAMNURTB"
GROUP_ORDER = "ELOAMTBNUR"
GROUP_COUNTS = {"E": 12, "L": 3, "O": 33, "A": 2, "M": 11,
                "T": 29, "B": 31, "N": 7, "U": 7, "R": 6}
TEXT_LINE_COUNT = 141

UTF8_BOM = b"\xef\xbb\xbf"
UTF16LE_BOM = b"\xff\xfe"

UTF8 = "utf-8-bom"
UTF16LE = "utf-16le-bom"
LATIN1 = "latin-1"
ASCII = "ascii"

# Combo text and file encoding of each built-in language, by number.
LANGUAGES = {
    0: ("\u0639\u0631\u0628\u064a (Arabic)", UTF8),
    1: ("Bulgarian (\u0411\u044a\u043b\u0433\u0430\u0440\u0441\u043a\u0438)", UTF8),
    2: ("Catalan (Catalan)", UTF8),
    3: ("Czech (\u010cech)", UTF8),
    4: ("Danish (Dansk)", UTF8),
    5: ("Dutch (Nederlands)", UTF8),
    6: ("English (English)", ASCII),
    7: ("Finnish (Suomi)", UTF8),
    8: ("French (Fran\xe7ais)", UTF8),
    9: ("German (Deutsch)", LATIN1),
    10: ("Greek (\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03b1)", UTF8),
    11: ("Hungarian (Magyar)", UTF8),
    12: ("Italian (Italiano)", UTF8),
    13: ("Korean (\ud55c\uad6d\uc5b4)", UTF16LE),
    14: ("Lithuanian (Lietuvi\u0173)", UTF16LE),
    15: ("Norwegian (Norsk)", UTF8),
    16: ("Polish (Polski)", UTF8),
    17: ("Romanian (Rom\xe2n\u0103)", UTF8),
    18: ("Russian (P\u0443\u0441\u0441\u043a\u0438\u0439)", UTF8),
    19: ("Serbian (\u0421\u0440\u043f\u0441\u043a\u0438)", UTF8),
    20: ("Slovak (Slovensk\xfd)", UTF8),
    21: ("Spanish (Castellano)", UTF8),
    22: ("Swedish (Svenska)", UTF8),
    23: ("Turkish (T\xfcrk\xe7e)", UTF8),
    24: ("Ukrainian (\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430)", UTF8),
}

# Known key spellings that differ from English but still land by position:
# the Hungarian file writes its E5 line as "ERR5=".
KEY_ALIASES = {11: {"ERR5": "E5"}}

# Names that stay untranslated wherever the English text has them.
FIXED_WORDS = ("VLM", "Velmora", "URL", "HTTP")
FILE_NAME = re.compile(r"[A-Za-z0-9_]+\.[a-z]{2,4}\b")
NUMBER = re.compile(r"[0-9]+")
PLACEHOLDER = re.compile(r"%[0-9]*[sdifu]|\{[0-9]*\}|\$[0-9]+")
# Sentence ends that count as "the same" in scripts with their own marks.
END_MARKS = {".": ".\u3002\u06d4", "!": "!\uff01", "?": "?\u061f\uff1f", ":": ":\uff1a"}
# A translation longer than this many times the English (plus slack) may not fit its gadget.
LENGTH_FACTOR = 2.0
LENGTH_SLACK = 8


class FileCheck:
    """Collects the failures and warnings of one file."""

    def __init__(self, name):
        self.name = name
        self.errors = []
        self.warnings = []

    def fail(self, message):
        self.errors.append(f"{self.name}: {message}")

    def warn(self, message):
        self.warnings.append(f"{self.name}: warning: {message}")


def decode(raw, check):
    """Decode by byte-order mark as the program does; report the encoding found."""
    try:
        if raw.startswith(UTF8_BOM):
            return raw[len(UTF8_BOM):].decode("utf-8"), UTF8
        if raw.startswith(UTF16LE_BOM):
            return raw[len(UTF16LE_BOM):].decode("utf-16-le"), UTF16LE
    except UnicodeDecodeError as err:
        check.fail(f"invalid byte sequence after the byte-order mark: {err}")
        return None, None
    if all(b < 0x80 for b in raw):
        return raw.decode("ascii"), ASCII
    try:
        raw.decode("utf-8")
        check.warn("no byte-order mark but the bytes are valid UTF-8 (they will be read as Latin-1)")
    except UnicodeDecodeError:
        pass
    return raw.decode("latin-1"), LATIN1


def split_lines(text, check):
    """Split at LF; every line but the last must end in CR, the last must not."""
    lines = text.split("\n")
    bare = [number for number, line in enumerate(lines[:-1], 1) if not line.endswith("\r")]
    if bare:
        check.fail(f"{len(bare)} line(s) end with a bare LF, CR LF expected (first: line {bare[0]})")
    if lines and (lines[-1].endswith("\r") or lines[-1] == ""):
        check.fail("the last line must end without CR LF")
        if lines[-1] == "":
            lines = lines[:-1]
    return [line.split("\r", 1)[0] for line in lines]


def text_lines(lines):
    """(key, text) of each text line, in file order."""
    result = []
    for line in lines:
        if line and line[0] in GROUP_LETTERS:
            key, sep, text = line.partition("=")
            result.append((key, text) if sep else (key, key))
    return result


def check_structure(number, lines, entries, check):
    if not lines or lines[0] != f"_L={number}":
        check.fail(f'first line must be "_L={number}", found {lines[0]!r}' if lines else "file is empty")
    combo = LANGUAGES[number][0]
    if len(lines) < 2 or lines[1] != f"NA={combo}":
        found = lines[1] if len(lines) > 1 else None
        check.fail(f'second line must be "NA={combo}", found {found!r}')
    if len(entries) != TEXT_LINE_COUNT:
        check.fail(f"{len(entries)} text lines, expected {TEXT_LINE_COUNT}")
    for group, expected in GROUP_COUNTS.items():
        found = sum(1 for key, _ in entries if key[0] == group)
        if found != expected:
            check.fail(f"group {group} has {found} lines, expected {expected}")
    groups = [key[0] for key, _ in entries[1:]]  # after the NA line
    order = [g for i, g in enumerate(groups) if i == 0 or groups[i - 1] != g]
    if order != list(GROUP_ORDER):
        check.fail(f"group order {''.join(order)}, expected {GROUP_ORDER}")


def check_characters(text, check):
    if "\ufffd" in text:
        check.fail("contains U+FFFD (a character lost in conversion)")
    if "\ufeff" in text:
        check.fail("contains a stray byte-order mark inside the text")
    for char in set(text):
        if ord(char) < 0x20 and char not in "\r\n":
            check.fail(f"contains control character U+{ord(char):04X}")


def ends_alike(english, translated):
    if english.endswith("..."):
        return translated.endswith("...") or translated.endswith("\u2026")
    last = english[-1:]
    if last in END_MARKS:
        return translated[-1:] in END_MARKS[last]
    return True


def check_text(key, english, translated, check):
    if not translated.strip():
        check.fail(f"{key}: empty text")
        return
    lead = len(english) - len(english.lstrip(" "))
    if len(translated) - len(translated.lstrip(" ")) != lead:
        check.fail(f"{key}: leading blanks differ from English ({lead} expected)")
    if translated != translated.rstrip(" "):
        check.fail(f"{key}: trailing blank")
    if not ends_alike(english, translated):
        check.fail(f"{key}: English ends with {english[-1]!r}, translation {translated!r} does not")
    if english.startswith("(") and english.endswith(")"):
        if not (translated.startswith("(") and translated.endswith(")")):
            check.fail(f"{key}: English is in parentheses, translation {translated!r} is not")
    for pattern in (PLACEHOLDER, NUMBER, FILE_NAME):
        for token in pattern.findall(english):
            if english.count(token) > translated.count(token):
                check.fail(f"{key}: {token!r} of the English text is missing")
    for word in FIXED_WORDS:
        if re.search(rf"\b{word}\b", english) and word not in translated:
            check.fail(f"{key}: {word!r} of the English text is missing")
    if len(translated) > LENGTH_FACTOR * len(english) + LENGTH_SLACK:
        check.warn(f"{key}: {len(translated)} characters against {len(english)} in English; may not fit")


def load(path, number, check):
    raw = path.read_bytes()
    text, found = decode(raw, check)
    if text is None:
        return None
    expected = LANGUAGES[number][1]
    if found != expected:
        check.fail(f"encoding is {found}, expected {expected}")
    check_characters(text, check)
    lines = split_lines(text, check)
    return lines, text_lines(lines)


def check_file(folder, number, english):
    name = f"vlm_lang{number}.txt"
    check = FileCheck(name)
    loaded = load(folder / name, number, check)
    if loaded is None:
        return check
    lines, entries = loaded
    check_structure(number, lines, entries, check)
    if english is None or number == ENGLISH:
        return check
    aliases = KEY_ALIASES.get(number, {})
    entries = [(aliases.get(key, key), text) for key, text in entries]
    keys = [key for key, _ in entries]
    english_keys = [key for key, _ in english]
    if keys != english_keys:
        for index, (got, want) in enumerate(zip(keys, english_keys)):
            if got != want:
                check.fail(f"text line {index + 1} has key {got!r}, English has {want!r}")
                break
        else:
            check.fail("key sequence differs in length from the English file")
    # Compare by key, so that one missing line does not flood the report.
    translated_by_key = dict(entries[1:])
    for key, source in english[1:]:
        if key in translated_by_key:
            check_text(key, source, translated_by_key[key], check)
    same = sum(1 for key, source in english[1:] if translated_by_key.get(key) == source)
    if same > len(english) // 4:
        check.warn(f"{same} texts are identical to English")
    return check


def parse_args():
    parser = argparse.ArgumentParser(description="Check the built-in UI language files.")
    default_dir = Path(__file__).resolve().parent.parent / "src" / "data" / "lang"
    parser.add_argument("--dir", type=Path, default=default_dir, help="folder of vlm_lang*.txt")
    parser.add_argument("--only", help="comma-separated language numbers to check (English is always read)")
    parser.add_argument("--allow-missing", action="store_true", help="skip files that do not exist")
    parser.add_argument("--quiet", action="store_true", help="do not print warnings")
    return parser.parse_args()


def selected_numbers(only):
    if not only:
        return list(range(LANGUAGE_COUNT))
    numbers = sorted({int(part) for part in only.split(",") if part.strip()})
    bad = [n for n in numbers if n not in LANGUAGES]
    if bad:
        sys.exit(f"unknown language numbers: {bad}")
    return numbers


def main():
    args = parse_args()
    english_path = args.dir / f"vlm_lang{ENGLISH}.txt"
    english = None
    errors, warnings, checked, missing = [], [], [], []
    if english_path.exists():
        english_check = check_file(args.dir, ENGLISH, None)
        if english_check.errors:
            errors += english_check.errors
        else:
            english = load(english_path, ENGLISH, FileCheck("vlm_lang6.txt"))[1]
    else:
        errors.append(f"{english_path}: English file missing; nothing to compare against")
    for number in selected_numbers(args.only):
        path = args.dir / f"vlm_lang{number}.txt"
        if not path.exists():
            missing.append(number)
            if not args.allow_missing:
                errors.append(f"{path.name}: missing")
            continue
        if number == ENGLISH:
            checked.append(number)
            continue
        result = check_file(args.dir, number, english)
        errors += result.errors
        warnings += result.warnings
        checked.append(number)
    if not args.quiet:
        for line in warnings:
            print(line)
    for line in errors:
        print(line, file=sys.stderr)
    print(f"checked {len(checked)} file(s): {checked}; missing: {missing}; "
          f"{len(errors)} error(s), {len(warnings)} warning(s)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
