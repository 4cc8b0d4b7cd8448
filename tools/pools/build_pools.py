#!/usr/bin/python3
"""Builds the five name pools under data/pools/ from the curated sources.

Inputs (see README.md): the character lists, curated names, verse pairs,
nickname lists and the sound blacklist under data/pools/sources/; the
character tables under data/numerology/ (strokes, phases, pinyin); the tones
and radicals of Unihan; the word frequencies of jieba's dictionary (to keep
everyday words out of the names).

    /usr/bin/python3 tools/pools/build_pools.py            # writes data/pools/*.txt
    /usr/bin/python3 tools/pools/build_pools.py --check    # checks, writes nothing
    /usr/bin/python3 tools/pools/build_pools.py --scan-verses OUT
                                                           # verse-pair candidates

The output depends only on the inputs: the same inputs give the same files.
"""

import argparse
import bz2
import collections
import hashlib
import os
import subprocess
import sys
import tempfile
import unicodedata

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
POOLS = os.path.join(DATA, "pools")
SOURCES = os.path.join(POOLS, "sources")
NUMEROLOGY = os.path.join(DATA, "numerology")
UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
UNIHAN_RADICALS = "/usr/share/unicode/Unihan_RadicalStrokeCounts.txt.bz2"
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
# The program's command-line tool, built from this tree: its sound check
# decides which names a family of a common surname never gets proposed.
DEFAULT_CLI = os.path.join(ROOT, "build", "src", "qorvel-cli")

VERSION = "2026.12.4"

# How many two-character names each gendered pool keeps at most: the best by
# score. The pool stops earlier where the scores fall below MIN_SCORE.
TWO_CHAR_POOL_SIZE = 8000
MIN_SCORE = 40
# The most names one character may take in one position of a two-character
# pool, so that the best characters do not crowd out the rest; curated names
# count against it too, but are never dropped by it.
PER_CHAR_POSITION_CAP = 120
# First characters that parents of recent years have used far too often (and
# that make a noun ending in 子 of many surnames): they open far fewer names.
FIRST_CHAR_CAPS = {"子": 12, "梓": 20, "紫": 12}
# Characters that never stand alone: a one-character name of them reads as
# a fragment or a cliche (孙梓, 王心), or after any surname as a phrase (乐
# le "了": 胡乐 糊了; 腾 "疼": 郝腾 好疼); 初 and 恩 alone read as half a
# name (白初, 唐恩), 美 and 德 alone as plain or dated (马美, 史德).
NOT_ALONE = "梓紫心子乐腾初恩美德"
# Endings with the ring of the 1960s-1980s (李伟, 王丽, 欣英): they end only
# curated names, and are no one-character names.
DATED_FINALS = "斌伟峰锋辉龙成刚军勇强雄华丽兰英敏莉玲娜倩洁丹霞芳萍秀红燕娟玉珍梅菊凤淑"
# Everyday words are no names even below WORD_REJECT when jieba reads them as
# a plain noun, a place, a time, a verb, an adverb, a conjunction or an
# abbreviation (诗书, 心静, 安阳, 明月, 海航); adjectives, descriptive words,
# idioms and personal names (浩然, 俊杰) may stand. Favourite names are exempt.
WORD_BARRED_TAGS = {"n", "ns", "nz", "nt", "t", "s", "f", "v", "vn", "vd", "d", "c", "j", "l",
                    "m", "q", "r", "p", "u", "nrt"}

# Everyday words (jieba frequency) are no names: at or above REJECT the pair
# is dropped, at or above PENALTY it loses WORD_PENALTY points. Curated names
# and verse pairs are exempt.
WORD_REJECT = 300
WORD_PENALTY_FROM = 50
WORD_PENALTY = 10

TIER_POINTS = {1: 30, 2: 18, 3: 0}
FAVOURITE_BONUS = 40
VERSE_BONUS = 25
# A pair that stands side by side in the poem corpus at least POEM_MIN_COUNT
# times: it reads as a phrase, not as two characters set next to each other.
POEM_BONUS = 12
POEM_MIN_COUNT = 2
# Characters that open countless phrases of verse (一 如 若 可...): a pair
# they start in a poem says nothing about a name.
POEM_WEAK_FIRST = "一以亦如若可知思易"

# The program's sound check hears some names with some surnames (孙梓涵 as
# 孙子, 郝浩宇 repeating hao, 佳婷 as a common word) and never proposes them
# to that family. So that no family of the 100 most common surnames loses
# more than SOUND_SHARE of a pool, a name is passed over once a surname it is
# heard with has had that share; a name heard with SOUND_WIDE or more of the
# surnames is no name at all.
SOUND_SHARE = 0.05
# No character stands in more of a two-character pool's names than this.
CROWD_SHARE = 0.05
SOUND_WIDE = 10

GENDERS = ("boy", "girl", "neutral")
# Where a character stands in a two-character name; a character that can end
# a name (second, both) is also a one-character name, unless "-one" says it
# cannot stand alone; "first+one" is a first character that can; "one" is a
# character that makes a good one-character name but no two-character one.
POSITIONS = ("first", "second", "both", "first+one", "second-one", "both-one", "one")
NICKNAME_FORMS = ("AA", "小A", "A儿", "阿A", "大A", "A宝")


class SourceError(Exception):
    pass


# ---------------------------------------------------------------- reading


def source_lines(name):
    """(line number, fields) of a source file, comments and blanks skipped."""
    path = os.path.join(SOURCES, name)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            text = line.split("#", 1)[0].strip()
            if text:
                yield number, text


def read_numerology():
    """The repository's character tables: numerology strokes, modern strokes,
    phase holders and first pinyin reading of each character."""
    def count_table(name):
        table = {}
        with open(os.path.join(NUMEROLOGY, name), encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                count, chars = line.split(None, 1)
                for c in chars.strip():
                    table.setdefault(c, int(count))
        return table

    numerology = count_table("numerology_strokes.txt")
    modern = count_table("modern_strokes.txt")
    phases = {}
    with open(os.path.join(NUMEROLOGY, "elements.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            phase, chars = line.split(None, 1)
            for c in chars.strip():
                phases[c] = phase  # the last list wins, as in the program
    pinyin = {}
    with open(os.path.join(NUMEROLOGY, "pinyin.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.split()
            pinyin[parts[0]] = parts[1].rstrip("012345")  # the table's readings carry a tone digit
    return numerology, modern, phases, pinyin


def read_unihan():
    """Tone of the kMandarin reading (1-5, 5 for the neutral tone) and its
    toneless syllable; the Kangxi radical number of each character."""
    tones = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkMandarin\t" not in line:
                continue
            code, _, value = line.rstrip("\n").split("\t")
            tones[chr(int(code[2:], 16))] = split_tone(value.split()[0])
    radicals = {}
    with bz2.open(UNIHAN_RADICALS, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkRSUnicode\t" not in line:
                continue
            code, _, value = line.rstrip("\n").split("\t")
            radicals[chr(int(code[2:], 16))] = value.split()[0].split(".")[0].rstrip("'")
    return tones, radicals


TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}


def split_tone(reading):
    """'zhōng' -> ('zhong', 1); ü is written v as in the pinyin table."""
    tone = 5
    plain = []
    for ch in unicodedata.normalize("NFD", reading):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == "\u0308":
            plain[-1] = "v"
        else:
            plain.append(ch)
    return "".join(plain), tone


def read_word_frequencies():
    """Two-character words of jieba's dictionary: frequency and part of speech."""
    words, tags = {}, {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and len(parts[0]) == 2:
                words[parts[0]] = int(parts[1])
                tags[parts[0]] = parts[2] if len(parts) > 2 else ""
    return words, tags


def is_gb2312(c):
    try:
        b = c.encode("gb2312")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xB0 <= b[0] <= 0xF7


# ---------------------------------------------------------------- model


class Char:
    def __init__(self, char, gender, positions, tier, meaning, line):
        self.char, self.gender, self.positions = char, gender, positions
        self.tier, self.meaning, self.line = tier, meaning, line
        self.syllable = self.tone = self.radical = None
        self.initial = self.final = None

    def fits(self, position):
        where = self.positions.split("+")[0].split("-")[0]
        return where == "both" or where == position

    def alone(self):
        if self.positions == "one" or self.positions.endswith("+one"):
            return True
        return self.fits("second") and not self.positions.endswith("-one")


INITIALS = ("zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
            "j", "q", "x", "r", "z", "c", "s", "y", "w")


def split_syllable(syllable):
    for i in INITIALS:
        if syllable.startswith(i):
            return i, syllable[len(i):]
    return "", syllable


class Tables:
    """Everything the rules look up about a character."""

    def __init__(self):
        self.numerology, self.modern, self.phases, self.pinyin = read_numerology()
        self.tones, self.radicals = read_unihan()
        self.words, self.word_tags = read_word_frequencies()

    def strokes(self, c):
        return self.numerology.get(c) or self.modern.get(c, 0)

    def check_char(self, c, where):
        """Problems that keep a character out of every pool."""
        problems = []
        if not is_gb2312(c):
            problems.append("not a GB2312 character")
        if self.strokes(c) <= 0:
            problems.append("no numerology stroke count")
        if c not in self.phases:
            problems.append("no five-element phase")
        if c not in self.pinyin:
            problems.append("no pinyin")
        elif c not in self.tones:
            problems.append("no Unihan tone")
        elif self.tones[c][0] != self.pinyin[c]:
            problems.append("the Unihan reading %s differs from the pinyin table's first reading %s"
                            % (self.tones[c][0], self.pinyin[c]))
        return ["%s: %s %s" % (where, c, p) for p in problems]


def read_chars(tables, errors):
    chars = {}
    for name in ("boy_chars.txt", "girl_chars.txt", "neutral_chars.txt"):
        previous_key = None
        for number, text in source_lines(name):
            where = "%s:%d" % (name, number)
            fields = text.split(None, 4)
            if len(fields) != 5 or len(fields[0]) != 1:
                errors.append("%s: want 'CHAR GENDER POSITIONS TIER MEANING'" % where)
                continue
            c, gender, positions, tier, meaning = fields
            if gender not in GENDERS or positions not in POSITIONS or tier not in ("1", "2", "3"):
                errors.append("%s: bad gender, positions or tier" % where)
                continue
            if c in chars:
                errors.append("%s: %s is already listed at %s" % (where, c, chars[c].line))
                continue
            if name != "%s_chars.txt" % gender:
                errors.append("%s: %s is listed as %s" % (where, c, gender))
            problems = tables.check_char(c, where)
            errors.extend(problems)
            if problems:
                continue
            ch = Char(c, gender, positions, int(tier), meaning, where)
            ch.syllable, ch.tone = tables.tones[c]
            ch.initial, ch.final = split_syllable(ch.syllable)
            ch.radical = tables.radicals.get(c)
            key = (ch.syllable, ch.tone, c.encode("gb2312"))
            if previous_key is not None and key < previous_key:
                errors.append("%s: %s is out of order (the lists are sorted by pinyin, tone, GB2312 code)"
                              % (where, c))
            previous_key = key
            chars[c] = ch
    return chars


class Blacklist:
    """Sounds no name may make: single syllables ('si3') anywhere in a name,
    and syllable pairs ('wu yong') for two adjacent characters. A syllable
    without a tone digit matches every tone."""

    def __init__(self, errors):
        self.syllables = []
        self.pairs = []
        self.names = set()
        for number, text in source_lines("blacklist.txt"):
            fields = text.split()
            kind = fields[0]
            if kind == "sound" and len(fields) == 2:
                self.syllables.append(parse_syllable(fields[1]))
            elif kind == "pair" and len(fields) == 3:
                self.pairs.append((parse_syllable(fields[1]), parse_syllable(fields[2])))
            elif kind == "name" and len(fields) == 2:
                self.names.add(fields[1])
            else:
                errors.append("blacklist.txt:%d: want 'sound S', 'pair S S' or 'name NAME'" % number)

    def reason(self, name, readings):
        """Why the name is barred, or None. readings: (syllable, tone) per character."""
        if name in self.names:
            return "listed name"
        for r in readings:
            for s in self.syllables:
                if matches(s, r):
                    return "sound %s%s" % (s[0], s[1] or "")
        for a, b in zip(readings, readings[1:]):
            for s1, s2 in self.pairs:
                if matches(s1, a) and matches(s2, b):
                    return "pair %s %s" % (s1[0], s2[0])
        return None


def parse_syllable(text):
    if text[-1].isdigit():
        return text[:-1], int(text[-1])
    return text, None


def matches(pattern, reading):
    return pattern[0] == reading[0] and (pattern[1] is None or pattern[1] == reading[1])


def read_leanings(chars, errors):
    """CHAR SEX: a neutral character that reads as SEX's where it ends a name."""
    leanings = {}
    for number, text in source_lines("leanings.txt"):
        where = "leanings.txt:%d" % number
        fields = text.split()
        if len(fields) != 2 or fields[1] not in ("boy", "girl"):
            errors.append("%s: want 'CHAR boy|girl'" % where)
            continue
        c, sex = fields
        if c not in chars or chars[c].gender != "neutral":
            errors.append("%s: %s is no neutral character" % (where, c))
            continue
        leanings[c] = sex
    return leanings


def read_named_pairs(name, chars, errors, with_source=False):
    """Curated two-character names: NAME GENDER [rest]."""
    pairs = {}
    for number, text in source_lines(name):
        where = "%s:%d" % (name, number)
        fields = text.split(None, 2)
        if len(fields) < 2 or len(fields[0]) != 2 or fields[1] not in ("boy", "girl", "both"):
            errors.append("%s: want 'NAME boy|girl|both%s'" % (where, " TITLE|AUTHOR" if with_source else ""))
            continue
        pair, gender = fields[0], fields[1]
        if with_source and (len(fields) < 3 or "|" not in fields[2]):
            errors.append("%s: the poem (TITLE|AUTHOR) is missing" % where)
            continue
        for c in pair:
            if c not in chars:
                errors.append("%s: %s is in no character list" % (where, c))
        if pair in pairs:
            errors.append("%s: %s is listed twice" % (where, pair))
        pairs[pair] = (gender, where, fields[2] if len(fields) > 2 else "")
    return pairs


# ---------------------------------------------------------------- rules


def allowed(ch, pool_gender):
    return ch.gender == "neutral" or ch.gender == pool_gender


def tone_points(t1, t2):
    """Pleasantness of the tone pattern of a two-character given name.
    Level tones are 1 and 2, oblique tones 3 and 4 (5, the neutral tone, is
    taken as level). None for a pattern that is never used (two third tones,
    which the third-tone change makes sound like a rising and a third)."""
    if t1 == 3 and t2 == 3:
        return None
    level1, level2 = t1 in (1, 2, 5), t2 in (1, 2, 5)
    points = 0
    if level1 != level2:
        points += 8  # a level and an oblique tone: the name rises and falls
    if t1 == t2:
        points -= 10  # the same tone twice sounds flat
    points += {1: 4, 2: 4, 5: 0, 4: 1, 3: -3}[t2]  # an open, ringing end is best
    return points


def pair_score(a, b, tables, favourite, verse, poem):
    """Score of the name a+b, or (None, reason) when a rule bars it.
    favourite, verse: the name is curated; poem: the pair stands in the poem
    corpus."""
    name = a.char + b.char
    curated = favourite or verse
    if a.char == b.char:
        return None, "repeated character"  # doubled names are nicknames
    if a.syllable == b.syllable:
        return None, "same syllable"
    tone = tone_points(a.tone, b.tone)
    if tone is None:
        return None, "two third tones"
    if not curated and not (a.fits("first") and b.fits("second")):
        return None, "position"
    if not curated:
        best, worst = min(a.tier, b.tier), max(a.tier, b.tier)
        # A name needs a favoured character; two common ones, or a rare one,
        # stand only in curated names (the verse pairs hold the good ones).
        if worst == 3 or best != 1:
            return None, "tier"
    if not favourite and stammers(a, b):
        return None, "same initial"  # 朗澜, 彬博, 瑞儒 read as a stammer
    if not curated and b.char in DATED_FINALS:
        return None, "dated final"
    frequency = tables.words.get(name, 0)
    if frequency >= WORD_REJECT and not curated:
        return None, "everyday word"
    if not favourite and tables.word_tags.get(name) in WORD_BARRED_TAGS:
        return None, "word"
    score = TIER_POINTS[a.tier] + TIER_POINTS[b.tier] + tone
    if not a.fits("second"):
        score += 4  # a character that only starts names, where it belongs
    if not b.fits("first"):
        score += 4
    if a.gender == "neutral" and b.gender == "neutral":
        score -= 25  # a name of two neutral characters tells no sex
    if a.radical and a.radical == b.radical:
        score -= 6  # two characters of one radical look monotonous
    if a.initial and a.initial == b.initial:
        score -= 3
    if a.final == b.final:
        score -= 5  # a rhyme inside the name
    if tables.strokes(a.char) + tables.strokes(b.char) > 40:
        score -= 4  # hard for a child to write
    if frequency >= WORD_PENALTY_FROM and not curated:
        score -= WORD_PENALTY
    if favourite:
        score += FAVOURITE_BONUS
    if verse:
        score += VERSE_BONUS
    if poem:
        score += POEM_BONUS
    return score, None


def core_final(final):
    """The final without its medial and nasal ending: iang -> a, uan -> a, ing -> i."""
    if len(final) > 1 and final[0] in "iuv" and final[1] in "aoe":
        final = final[1:]
    for ending in ("ng", "n"):
        if final.endswith(ending) and len(final) > len(ending):
            return final[:-len(ending)]
    return final


def stammers(a, b):
    """Two syllables that open alike: one initial (z/zh, c/ch, s/sh count as
    one), where a glide or palatal (y w j q x) only counts with a near final
    (雅言; 晓萱 and 嘉俊 stand)."""
    i1, i2 = a.initial, b.initial
    if i1[:1] in ("z", "c", "s") and i2[:1] in ("z", "c", "s"):
        i1, i2 = i1.rstrip("h"), i2.rstrip("h")
    if not i1 or i1 != i2:
        return False
    if i1 in ("y", "w", "j", "q", "x"):
        return core_final(a.final) == core_final(b.final)
    return True


def stable_key(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()


def build_two_char_pool(gender, chars, tables, blacklist, favourites, verses, poem_pairs, leanings, sound, report):
    candidates = []
    barred = collections.Counter()
    usable = [c for c in chars.values() if allowed(c, gender)]
    curated = {}
    for source, table in (("favourite", favourites), ("verse", verses)):
        for pair, (g, _, _) in table.items():
            if g in (gender, "both"):
                curated.setdefault(pair, set()).add(source)
    names = set()
    for a in usable:
        for b in usable:
            names.add(a.char + b.char)
    for pair in curated:
        if all(c in chars for c in pair):
            names.add(pair)
    for name in sorted(names):
        a, b = chars[name[0]], chars[name[1]]
        if not (allowed(a, gender) and allowed(b, gender)):
            if name in curated:
                report.append("%s pool: curated %s has a character of the other sex" % (gender, name))
            continue
        kinds = curated.get(name, set())
        if leanings.get(b.char, gender) != gender and not kinds:
            barred["leaning"] += 1
            continue
        reason = blacklist.reason(name, [(a.syllable, a.tone), (b.syllable, b.tone)])
        if reason:
            if kinds:
                report.append("%s pool: curated %s barred by the blacklist (%s)" % (gender, name, reason))
            barred[reason.split()[0]] += 1
            continue
        poem = poem_pairs.get(name, 0) >= POEM_MIN_COUNT and name[0] not in POEM_WEAK_FIRST
        score, why = pair_score(a, b, tables, "favourite" in kinds, "verse" in kinds, poem)
        if score is None:
            if kinds:
                report.append("%s pool: curated %s barred (%s)" % (gender, name, why))
            barred[why] += 1
            continue
        candidates.append((-score, stable_key(name), name))
    candidates.sort()
    heard = sound.heard([name for _, _, name in candidates])
    chosen = []
    first_use = collections.Counter()
    second_use = collections.Counter()
    for negative, _, name in candidates:
        if len(chosen) >= TWO_CHAR_POOL_SIZE:
            break
        if len(heard.get(name, ())) >= SOUND_WIDE:
            barred["heard widely"] += 1
            continue
        if name not in curated:
            if -negative < MIN_SCORE:
                continue
            if (first_use[name[0]] >= FIRST_CHAR_CAPS.get(name[0], PER_CHAR_POSITION_CAP)
                    or second_use[name[1]] >= PER_CHAR_POSITION_CAP):
                continue
        first_use[name[0]] += 1
        second_use[name[1]] += 1
        chosen.append((name, -negative))
    names = [name for name, _ in chosen]
    while True:
        size = len(names)
        names = without_crowding(within_sound_share(names, heard, barred), barred)
        if len(names) == size:
            break
    kept = set(names)
    chosen = [(name, score) for name, score in chosen if name in kept]
    report.append("%s two-character pool: %d candidates, %d chosen, lowest score %d; barred: %s"
                  % (gender, len(candidates), len(chosen), chosen[-1][1] if chosen else 0,
                     ", ".join("%s %d" % kv for kv in sorted(barred.items()))))
    return chosen


def build_one_char_pool(gender, chars, blacklist, leanings, sound, report):
    pool = []
    for ch in chars.values():
        if not allowed(ch, gender) or not ch.alone() or leanings.get(ch.char, gender) != gender:
            continue
        # A rare character reads as half of a name: a one-character name is
        # of a favoured or common character.
        if ch.tier == 3 or ch.char in NOT_ALONE or ch.char in DATED_FINALS:
            continue
        if blacklist.reason(ch.char, [(ch.syllable, ch.tone)]):
            continue
        pool.append((ch.tier, 1 if ch.gender == "neutral" else 0, ch.syllable, ch.tone, ch.char))
    pool.sort()
    heard = sound.heard([p[-1] for p in pool])
    barred = collections.Counter({"heard widely": sum(len(heard.get(p[-1], ())) >= SOUND_WIDE for p in pool)})
    chosen = within_sound_share([p[-1] for p in pool if len(heard.get(p[-1], ())) < SOUND_WIDE], heard, barred)
    report.append("%s one-character pool: %d names; barred: %s"
                  % (gender, len(chosen), ", ".join("%s %d" % kv for kv in sorted(barred.items()))))
    return chosen


class SoundCheck:
    """The program's sound check, asked through its command-line tool
    (`qorvel-cli sound names FILE`): for each given name, the surnames of the
    100 most common it is heard with."""

    def __init__(self, cli):
        self.cli = cli

    def heard(self, names):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as f:
            f.write("\n".join(names) + "\n")
            f.flush()
            out = subprocess.run([self.cli, "sound", "names", f.name], check=True, capture_output=True,
                                 encoding="utf-8").stdout
        heard = collections.defaultdict(set)
        for line in out.splitlines():
            given, surname = line.split("\t")[:2]
            heard[given].add(surname)
        return heard


def without_crowding(names, barred):
    """The names (best first) without the lowest-ranked ones of a character
    that stands in more than CROWD_SHARE of them."""
    names = list(names)
    while True:
        use = collections.Counter(c for n in names for c in set(n))
        crowded = [c for c, count in use.items() if count > CROWD_SHARE * len(names)]
        if not crowded:
            return names
        drop = max(i for i, n in enumerate(names) if crowded[0] in n)
        names.pop(drop)
        barred["crowding"] += 1


def within_sound_share(names, heard, barred):
    """The names (best first) without the fewest names it takes that no
    surname is heard with more than SOUND_SHARE of them: while a surname is
    over its share, the name heard with the most such surnames goes, the
    lowest-ranked first among equals."""
    names = list(names)
    use = collections.Counter(s for n in names for s in heard.get(n, ()))
    while True:
        budget = int(SOUND_SHARE * len(names))
        over = {s for s, count in use.items() if count > budget}
        if not over:
            return names
        drop = max(range(len(names)), key=lambda i: (len(over.intersection(heard.get(names[i], ()))), i))
        use.subtract(heard.get(names[drop], ()))
        names.pop(drop)
        barred["sound share"] += 1


def read_nicknames(tables, errors):
    """The nickname characters with their forms, and the whole nicknames."""
    forms = {}
    for number, text in source_lines("nickname_chars.txt"):
        where = "nickname_chars.txt:%d" % number
        fields = text.split(None, 2)
        if len(fields) < 2 or len(fields[0]) != 1:
            errors.append("%s: want 'CHAR FORMS [MEANING]'" % where)
            continue
        c, kinds = fields[0], fields[1].split(",")
        bad = [k for k in kinds if k not in NICKNAME_FORMS]
        if bad:
            errors.append("%s: unknown forms %s" % (where, ",".join(bad)))
            continue
        if c in forms:
            errors.append("%s: %s is listed twice" % (where, c))
            continue
        errors.extend(tables.check_char(c, where))
        forms[c] = kinds
    extras = []
    for number, text in source_lines("nickname_extras.txt"):
        where = "nickname_extras.txt:%d" % number
        name = text.split()[0]
        for c in name:
            errors.extend(tables.check_char(c, where))
        extras.append(name)
    return forms, extras


def build_nicknames(forms, extras, tables, blacklist, report):
    names = []
    for c, kinds in forms.items():
        for kind in kinds:
            names.append(kind.replace("A", c))
    names.extend(extras)
    seen = set()
    pool = []
    for name in names:
        if name in seen:
            continue
        seen.add(name)
        readings = [tables.tones[c] for c in name]
        if blacklist.reason(name, readings):
            report.append("nicknames: %s barred by the blacklist (%s)"
                          % (name, blacklist.reason(name, readings)))
            continue
        pool.append(name)
    pool.sort(key=lambda n: ([tables.pinyin[c] for c in n], n.encode("gbk")))
    kinds = collections.Counter()
    for n in pool:
        if len(n) == 2 and n[0] == n[1]:
            kinds["AA"] += 1
        if n[0] == "小":
            kinds["小A"] += 1
        if n[-1] == "儿":
            kinds["A儿"] += 1
    report.append("nicknames: %d (AA %d, 小A %d, A儿 %d)" % (len(pool), kinds["AA"], kinds["小A"], kinds["A儿"]))
    return pool


# ---------------------------------------------------------------- verses


def read_poem_pairs(chars):
    """How often each pair of two different listed characters stands side
    by side in a line of the poem corpus."""
    counts = collections.Counter()
    with open(os.path.join(DATA, "poems", "corpus.txt"), encoding="gbk", errors="replace") as f:
        for line in f:
            text = line.rstrip("\r\n").split("|")[-1]
            for a, b in zip(text, text[1:]):
                if a != b and a in chars and b in chars:
                    counts[a + b] += 1
    return counts


def scan_verses(chars, out_path):
    """Adjacent character pairs of the poem corpus whose characters are both
    in the lists, by gender, with their count and the poem of the most
    prominent poet that holds them."""
    rank = {}
    with open(os.path.join(DATA, "poems", "poets.txt"), encoding="gbk", errors="replace") as f:
        for i, line in enumerate(f):
            rank.setdefault(line.strip(), i)
    counts = collections.Counter()
    source = {}
    with open(os.path.join(DATA, "poems", "corpus.txt"), encoding="gbk", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\r\n").split("|")
            if len(parts) != 3:
                continue
            title, author, text = parts
            for a, b in zip(text, text[1:]):
                if a in chars and b in chars and a != b:
                    pair = a + b
                    counts[pair] += 1
                    best = source.get(pair)
                    r = rank.get(author, 1 << 30)
                    if best is None or r < best[0]:
                        source[pair] = (r, title, author)
    with open(out_path, "w", encoding="utf-8") as out:
        for pair, n in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            genders = {chars[pair[0]].gender, chars[pair[1]].gender} - {"neutral"}
            gender = "both" if not genders else (genders.pop() if len(genders) == 1 else "mixed")
            if gender == "mixed":
                continue
            _, title, author = source[pair]
            out.write("%s %s %d %s|%s\n" % (pair, gender, n, title, author))


# ---------------------------------------------------------------- output


def pool_figures(key, names):
    """Size, distinct characters and the most frequent character's share."""
    use = collections.Counter(c for n in names for c in n)
    top, count = use.most_common(1)[0] if use else ("-", 0)
    return "%s: %d names, %d distinct characters, most frequent %s in %d names (%.1f%%)" % (
        key, len(names), len(use), top, count, 100.0 * count / max(1, len(names)))


def draw_sample(names, n, seed):
    """n names drawn without replacement by a seeded generator of our own
    (a linear congruential one), so the sample is the same on every Python."""
    state = seed & 0xFFFFFFFF
    pool = list(names)
    drawn = []
    for _ in range(min(n, len(pool))):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        drawn.append(pool.pop(state % len(pool)))
    return drawn


# The 100 most common surnames of mainland China, most common first: a
# reader's sample pairs every given name with one of them.
COMMON_SURNAMES = ("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田"
                   "董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白"
                   "邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤")
# How many names a reader's sample takes from each pool.
READ_SAMPLE_SIZES = {"boys_two": 300, "girls_two": 300, "boys_one": 100, "girls_one": 100, "nicknames": 100}
SEX_LABELS = {"boys_two": "男孩", "girls_two": "女孩", "boys_one": "男孩", "girls_one": "女孩"}


def write_read_samples(pools, seed, directory, sound):
    """One file per pool for a blind reader: each given name with a common
    surname (the nicknames alone) and the sex it is meant for, one a line.
    A full name the sound check hears is passed over, as the generator never
    proposes it; more are drawn so that each file still holds its size."""
    os.makedirs(directory, exist_ok=True)
    for key, size in READ_SAMPLE_SIZES.items():
        drawn = size + size // 4
        # A pool smaller than the sample gives each name twice or more, each
        # time with another surname.
        names = draw_sample(list(pools[key]) * (drawn // len(pools[key]) + 1), drawn, seed)
        surnames = draw_sample(list(COMMON_SURNAMES) * (drawn // len(COMMON_SURNAMES) + 1), drawn, seed + 1)
        pairs = list(zip(names, surnames))
        if key in SEX_LABELS:
            heard = sound.heard(names)
            pairs = [(n, s) for n, s in pairs if s not in heard.get(n, ())]
        pairs = list(dict.fromkeys(pairs))
        with open(os.path.join(directory, key + ".txt"), "w", encoding="utf-8", newline="\n") as f:
            for name, surname in pairs[:size]:
                if key in SEX_LABELS:
                    f.write("%s%s（%s）\n" % (surname, name, SEX_LABELS[key]))
                else:
                    f.write("%s（小名）\n" % name)


def write_pool(path, title, names, rules):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Generated by tools/pools/build_pools.py from data/pools/sources; do not edit.\n")
        f.write("# %s: %d names, one a line%s.\n" % (title, len(names), rules))
        for n in names:
            f.write(n + "\n")


def sort_sources(tables):
    """Rewrites the character lists in their order (pinyin, tone, GB2312
    code), keeping the comment lines at the top."""
    for name in ("boy_chars.txt", "girl_chars.txt", "neutral_chars.txt"):
        path = os.path.join(SOURCES, name)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        header = []
        while lines and (lines[0].startswith("#") or not lines[0].strip()):
            header.append(lines.pop(0))

        def key(line):
            c = line.split()[0]
            syllable, tone = tables.tones.get(c, ("~", 9))
            return syllable, tone, c.encode("gbk", errors="replace")

        body = sorted((l for l in lines if l.strip()), key=key)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(header + body) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="check the sources, write nothing")
    parser.add_argument("--scan-verses", metavar="OUT", help="write the verse-pair candidates to OUT")
    parser.add_argument("--report", action="store_true", help="print the figures and what the rules barred")
    parser.add_argument("--sample", type=int, metavar="N", help="print N names drawn from each pool")
    parser.add_argument("--seed", type=int, default=1, help="the seed of --sample (default 1)")
    parser.add_argument("--read-samples", metavar="DIR",
                        help="write a blind reader's sample of each pool to DIR (with --seed)")
    parser.add_argument("--sort-sources", action="store_true", help="sort the character lists in place")
    parser.add_argument("--cli", default=DEFAULT_CLI,
                        help="the qorvel-cli built from this tree, for its sound check (default: %(default)s)")
    args = parser.parse_args()

    tables = Tables()
    if args.sort_sources:
        sort_sources(tables)
        return 0
    errors = []
    chars = read_chars(tables, errors)
    if args.scan_verses:
        scan_verses(chars, args.scan_verses)
        return 0
    blacklist = Blacklist(errors)
    favourites = read_named_pairs("favourite_names.txt", chars, errors)
    verses = read_named_pairs("verse_pairs.txt", chars, errors, with_source=True)
    leanings = read_leanings(chars, errors)
    nickname_forms, nickname_extras = read_nicknames(tables, errors)
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        return 1

    if not os.access(args.cli, os.X_OK):
        print("%s is missing: build qorvel-cli first or name it with --cli" % args.cli, file=sys.stderr)
        return 1
    sound = SoundCheck(args.cli)
    report = []
    pools = {}
    poem_pairs = read_poem_pairs(chars)
    for gender in ("boy", "girl"):
        pools[gender + "s_one"] = build_one_char_pool(gender, chars, blacklist, leanings, sound, report)
        two = build_two_char_pool(gender, chars, tables, blacklist, favourites, verses, poem_pairs, leanings,
                                  sound, report)
        pools[gender + "s_two"] = [n for n, _ in two]
    pools["nicknames"] = build_nicknames(nickname_forms, nickname_extras, tables, blacklist, report)
    counts = collections.Counter(ch.gender for ch in chars.values())
    report.insert(0, "characters: boy %d, girl %d, neutral %d" % (counts["boy"], counts["girl"], counts["neutral"]))
    for key in ("boys_one", "girls_one", "boys_two", "girls_two"):
        report.append(pool_figures(key, pools[key]))
    if args.report or args.check:
        print("\n".join(report))
    if args.sample:
        for key in ("boys_one", "girls_one", "boys_two", "girls_two", "nicknames"):
            print("%s, %d drawn with seed %d:" % (key, min(args.sample, len(pools[key])), args.seed))
            print(" ".join(draw_sample(pools[key], args.sample, args.seed)))
    if args.read_samples:
        write_read_samples(pools, args.seed, args.read_samples, sound)
    minimum = {"boys_one": 90, "girls_one": 90, "boys_two": 2800, "girls_two": 2800, "nicknames": 200}
    short = ["%s has %d names, fewer than %d" % (k, len(pools[k]), v) for k, v in minimum.items()
             if len(pools[k]) < v]
    if short:
        print("\n".join(short), file=sys.stderr)
        return 1
    if args.check:
        return 0

    titles = {
        "boys_one": ("One-character given names for boys", ", by tier and pinyin"),
        "girls_one": ("One-character given names for girls", ", by tier and pinyin"),
        "boys_two": ("Two-character given names for boys", ", best score first"),
        "girls_two": ("Two-character given names for girls", ", best score first"),
        "nicknames": ("Nicknames", ", by pinyin"),
    }
    for key, (title, rules) in titles.items():
        write_pool(os.path.join(POOLS, key + ".txt"), title, pools[key], rules)
    with open(os.path.join(POOLS, "version.txt"), "w", encoding="utf-8") as f:
        f.write(VERSION + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
