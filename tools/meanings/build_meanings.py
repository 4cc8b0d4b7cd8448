#!/usr/bin/python3
"""Writes data/numerology/meanings.txt, the meaning table of the name
characters, from the writers' gloss files.

Each input line is `CHAR<TAB>GLOSS<TAB>IMPLIED`. The script checks every line
(one character, a gloss, an implied phrase of 2 to 10 characters, no tab or
line break inside, each character once, GBK-encodable) and that every
character of the name pools and the nickname pool has an entry, then writes
the table sorted by code point.

    /usr/bin/python3 tools/meanings/build_meanings.py GLOSSES.txt [MORE.txt ...]
    /usr/bin/python3 tools/meanings/build_meanings.py --check   # the committed table
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "numerology" / "meanings.txt"
POOLS = ["boys_one", "boys_two", "girls_one", "girls_two", "nicknames"]

HEADER = """\
# Meanings of the name characters: written for this program by its editors.
# Each line is a character, a tab, its gloss (字义: what it means in a name, in
# plain modern Chinese), a tab and its implied hope (寓意: a short phrase that
# reads after "寓意", 2 to 10 characters). Sorted by code point; every
# character of the name pools and the nickname pool has a line.
# Written by tools/meanings/build_meanings.py from the editors' gloss files.
"""


def pool_chars():
    chars = set()
    for pool in POOLS:
        for line in (ROOT / "data" / "pools" / f"{pool}.txt").read_text(encoding="utf-8").splitlines():
            if line and not line.startswith("#"):
                chars.update(line.strip())
    return chars


def read_entries(paths):
    entries, problems = {}, []
    for path in paths:
        for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            where = f"{path}:{number}"
            if len(parts) != 3:
                problems.append(f"{where}: not three fields")
                continue
            char, gloss, implied = (p.strip() for p in parts)
            if len(char) != 1:
                problems.append(f"{where}: {char!r} is not one character")
            elif char in entries:
                problems.append(f"{where}: {char} twice")
            elif not gloss or not 2 <= len(implied) <= 10:
                problems.append(f"{where}: empty gloss or implied phrase of {len(implied)} characters")
            else:
                try:
                    (char + gloss + implied).encode("gbk")
                except UnicodeEncodeError:
                    problems.append(f"{where}: not GBK")
                    continue
                entries[char] = (gloss, implied)
    return entries, problems


def main(argv):
    check = argv == ["--check"]
    entries, problems = read_entries([OUT] if check else argv)
    missing = sorted(pool_chars() - set(entries))
    if missing:
        problems.append("no meaning for " + "".join(missing))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    if not check:
        lines = [f"{c}\t{g}\t{i}\n" for c, (g, i) in sorted(entries.items(), key=lambda e: ord(e[0]))]
        OUT.write_text(HEADER + "".join(lines), encoding="utf-8")
    print(f"{len(entries)} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
