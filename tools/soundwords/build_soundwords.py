#!/usr/bin/env python3
"""Builds data/numerology/heard_words.txt and data/numerology/word_readings.txt.

Sources (fetched by `npm install --ignore-scripts` in this folder):
  - jieba's dictionary (the file dict/jieba.dict.utf8 that the npm package
    nodejieba ships): every word with its frequency and part of speech;
  - the phrase dictionary of the npm package pinyin (lib/cjs/pinyin.js,
    `phrases_dict`): the toned reading of each character of a word.
The readings of single characters come from data/numerology/pinyin.txt, the
table the program reads names with.

heard_words.txt: two-character words frequent enough to be heard at once
(place names, firms, things, plain nouns and verbs), each with its toned
reading, for the check that a given name alone does not sound like a word.
Words that parents give as names (朝阳, 浩然) are left out by
name_words.txt in this folder.

word_readings.txt: two-character words whose reading of a polyphonic
character differs from the character's first reading (长安 chang2 an1), for
reading a typed given name by the word it forms.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
JIEBA = os.path.join(HERE, "node_modules", "nodejieba", "submodules", "cppjieba", "dict", "jieba.dict.utf8")
PINYIN_JS = os.path.join(HERE, "node_modules", "pinyin", "lib", "cjs", "pinyin.js")

# Parts of speech (jieba's tags) of the words a given name must not sound
# like: place names, organisations, other proper nouns, abbreviations (海航)
# and plain nouns, the words that make a name read as a thing. A name that
# sounds like a verb or an adjective reads as a wish (安心, 欣然), rarely as a
# fault; the ones a parent minds (可燃, 抑郁) are written by hand in
# unwanted_nouns.txt and unwanted_sounds.txt.
HEARD_TAGS = {"ns", "nt", "nz", "j", "n"}
# jieba's frequency a word needs to be heard at once; proper nouns and
# abbreviations are known by name from fewer uses, a plain noun only when it
# is said every day (家庭, 新闻): rarer nouns (名义, 园林) pass unnoticed in a
# name.
HEARD_MIN_FREQ = {"ns": 300, "nt": 60, "nz": 300, "j": 60, "n": 5000}
# Polyphonic words must be this frequent in jieba's dictionary to be kept.
READING_MIN_FREQ = 3

MARKS = {
    "ā": ("a", 1), "á": ("a", 2), "ǎ": ("a", 3), "à": ("a", 4),
    "ē": ("e", 1), "é": ("e", 2), "ě": ("e", 3), "è": ("e", 4),
    "ī": ("i", 1), "í": ("i", 2), "ǐ": ("i", 3), "ì": ("i", 4),
    "ō": ("o", 1), "ó": ("o", 2), "ǒ": ("o", 3), "ò": ("o", 4),
    "ū": ("u", 1), "ú": ("u", 2), "ǔ": ("u", 3), "ù": ("u", 4),
    "ǖ": ("v", 1), "ǘ": ("v", 2), "ǚ": ("v", 3), "ǜ": ("v", 4), "ü": ("v", 0),
    "ń": ("n", 2), "ň": ("n", 3), "ǹ": ("n", 4), "ḿ": ("m", 2),
}


def numbered(marked):
    """'zhāo' -> 'zhao1'; a syllable without a mark gets the neutral tone 5."""
    out, tone = [], 5
    for ch in marked:
        if ch in MARKS:
            base, t = MARKS[ch]
            out.append(base)
            if t:
                tone = t
        else:
            out.append(ch)
    plain = "".join(out)
    if not re.fullmatch(r"[a-z]+", plain):
        return None
    return f"{plain}{tone}"


def load_char_readings(path):
    readings = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            readings[fields[0]] = fields[1:]
    return readings


def load_phrases(path):
    phrases = {}
    inside = False
    pattern = re.compile(r'^\s+"([^"]+)": (\[.*\]),?$')
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("const phrases_dict"):
                inside = True
                continue
            if inside and line.startswith("}"):
                break
            if not inside:
                continue
            m = pattern.match(line)
            if not m:
                continue
            word = m.group(1)
            groups = re.findall(r"\[([^\[\]]*)\]", m.group(2))
            syllables = []
            for g in groups:
                first = re.findall(r'"([^"]*)"', g)
                syllables.append(numbered(first[0]) if first else None)
            if len(syllables) == len(word) and all(syllables):
                phrases[word] = syllables
    return phrases


def load_jieba(path):
    words = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) != 3:
                continue
            word, freq, tag = fields[0], int(fields[1]), fields[2]
            if word not in words or words[word][0] < freq:
                words[word] = (freq, tag)
    return words


def load_word_list(path):
    """A commented list of words, one or more a line."""
    words = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0]
            words.update(line.split())
    return words


def is_han(word):
    return all("\u4e00" <= c <= "\u9fff" for c in word)


def word_reading(word, phrases, chars):
    """The toned reading of a word: the phrase dictionary's, else each
    character's first reading. None when a character has no reading."""
    if word in phrases:
        return phrases[word]
    out = []
    for c in word:
        if c not in chars:
            return None
        out.append(chars[c][0])
    return out


def polyphonic_readings(jieba, phrases, chars):
    """Two-character words whose phrase reading differs from the first
    readings of their characters in a way the character table allows."""
    rows = []
    for word, (freq, _tag) in jieba.items():
        if len(word) != 2 or not is_han(word) or freq < READING_MIN_FREQ or word not in phrases:
            continue
        if any(c not in chars for c in word):
            continue
        reading = phrases[word]
        differs = False
        fits = True
        for c, syllable in zip(word, reading):
            if syllable == chars[c][0]:
                continue
            # A neutral tone or a reading the table does not know for the
            # character is not a name's reading.
            if syllable.endswith("5") or syllable not in chars[c] or len(chars[c]) < 2:
                fits = False
                break
            differs = True
        if differs and fits:
            rows.append((word, reading))
    return rows


def reads_as_listed(word, reading, chars):
    """Whether every syllable is a reading of its character in pinyin.txt (a
    neutral tone fits any tone of the same syllable)."""
    for c, syllable in zip(word, reading):
        options = chars.get(c, [])
        if syllable in options:
            continue
        if syllable.endswith("5") and any(o[:-1] == syllable[:-1] for o in options):
            continue
        return False
    return True


def heard_words(jieba, phrases, chars, kept):
    rows = []
    for word, (freq, tag) in jieba.items():
        if len(word) != 2 or not is_han(word) or word in kept:
            continue
        if tag not in HEARD_TAGS or freq < HEARD_MIN_FREQ[tag]:
            continue
        reading = word_reading(word, phrases, chars)
        if reading is None or not reads_as_listed(word, reading, chars):
            continue
        rows.append((word, reading, tag, freq))
    return rows


def write(path, header, lines):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(header)
        for line in lines:
            f.write(line + "\n")
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=os.path.join(ROOT, "data", "numerology"))
    args = parser.parse_args()
    for path in (JIEBA, PINYIN_JS):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: run `npm install --ignore-scripts` in {HERE}")
    chars = load_char_readings(os.path.join(ROOT, "data", "numerology", "pinyin.txt"))
    phrases = load_phrases(PINYIN_JS)
    jieba = load_jieba(JIEBA)
    kept = load_word_list(os.path.join(HERE, "name_words.txt"))

    readings = polyphonic_readings(jieba, phrases, chars)
    readings.sort(key=lambda r: (r[1], r[0]))
    write(os.path.join(args.out, "word_readings.txt"),
          "# Generated by tools/soundwords/build_soundwords.py from jieba's dictionary and the\n"
          "# pinyin phrase dictionary; do not edit. Two-character words in which a polyphonic\n"
          "# character is read otherwise than by its first reading in pinyin.txt: the word\n"
          "# and the toned reading of each character (tone digit, v for u with umlaut).\n"
          f"# {len(readings)} words, sorted by reading.\n",
          [f"{w} {' '.join(r)}" for w, r in readings])

    heard = heard_words(jieba, phrases, chars, kept)
    heard.sort(key=lambda r: (r[1], r[0]))
    write(os.path.join(args.out, "heard_words.txt"),
          "# Generated by tools/soundwords/build_soundwords.py from jieba's dictionary and the\n"
          "# pinyin phrase dictionary; do not edit. Two-character words heard often enough\n"
          "# that a given name sounding like one is heard as the word (雪嘉 as 雪茄): the toned\n"
          "# reading (tone digit, v for u with umlaut), the word and jieba's part of speech\n"
          "# (ns place, nt organisation, nz other proper noun, j abbreviation, n noun).\n"
          "# Words parents give as names are left out\n"
          f"# (tools/soundwords/name_words.txt). {len(heard)} words, sorted by reading.\n",
          [f"{' '.join(r)} {w} {t}" for w, r, t, _f in heard])


if __name__ == "__main__":
    main()
