#!/usr/bin/env python3
"""Builds the character tables of the numerology engine.

Reads Unihan (Debian package unicode-data), OpenCC's simplified-to-traditional
and traditional-to-simplified character dictionaries (Debian package
libopencc-data, converted to text with opencc_dict) and the GBK codec, and
writes the committed tables under data/numerology/. See README.md beside this
file for the rules.

    python3 tools/chartables/build_tables.py [--out data/numerology] [--report]
"""

import argparse
import bz2
import collections
import os
import subprocess
import sys
import tempfile
import unicodedata

UNIHAN = "/usr/share/unicode"
OPENCC = "/usr/share/opencc"
WRAP = 50  # characters per line in the grouped tables

# ---------------------------------------------------------------------------
# Hand-made rule tables.

# The radical and component forms that the stroke tables leave out, and the
# one ordinary character the modern table lacks.
COMPONENT_FORMS = "丶匚刂冂亻勹亠冫冖讠卩阝廴凵艹廾扌彡犭夂饣忄丬氵宀辶彐屮纟攵灬礻肀钅疒衤虍"
MODERN_EXCLUDED = COMPONENT_FORMS + "呒"
# Of those, the numerology sets still count these as characters.
NUMEROLOGY_KEEPS = "勹呒"

# The numerals count as their value.
NUMERALS = {"一": 1, "二": 2, "三": 3, "四": 4, "五": 5, "六": 6, "七": 7, "八": 8, "九": 9, "十": 10}

# Surnames whose first traditional candidate is another word: the surname is
# counted as it is written.
COUNTED_AS_WRITTEN = "余范党于干郁吁朴后"

# Reduced components outside the radical position: the extra strokes that
# writing the component in full adds, and the characters that hold it there
# (given in simplified form; the rule applies to the counted traditional
# form). The radical itself is always counted in full.
REDUCED_COMPONENTS = [
    ("衤", 1, "初"),  # 衣
    ("氵", 1, "染梁粱鸿落蒲藻薄萍菠莎荡菏娑裟挲鲨婆"),  # 水
    ("扌", 1, "哲浙逝誓蜇"),  # 手
]

# The rows of the sets 1, 2, 29 and 30 are fixed: these characters take
# these counts, and no other character may take 29 or 30.
FIXED_SETS = {
    1: "一乙",
    2: "刁丁二力了乃匕刀人入厶勹卜乜又",
    29: "骊躏鹳",
    30: "鹂鲡鸾馕爨骉",
}

# Characters of GB2312 that the modern table holds but the numerology sets do
# not: traditional or variant forms that stand in GB2312 beside their
# simplified form, and the two bare strokes. The tool adds the rarest
# characters of the sets that are over their size (see FitSets).
NUMEROLOGY_LEAVES_OUT = "丨丿嗜厮後"

# The sizes the membership of the numerology sets is fitted to, and the
# number of characters taken from the GBK extension. The fitting ranks the
# characters by their counts with every radical as it is written today (see
# FitSets); the counts written out take the KangXi radical counts, so a few
# sets come out larger or smaller than these sizes.
SET_SIZES = [2, 15, 49, 91, 125, 173, 267, 384, 483, 570, 585, 641, 611, 596, 558, 471, 364, 268,
             228, 176, 120, 97, 62, 48, 34, 16, 14, 10, 3, 6]
EXTENSION_COUNT = 427

# Five-element lists: sizes, the radicals whose meaning names a phase, the
# overrides and the characters that stand in two lists.
PHASES = ["金", "木", "水", "火", "土"]
ELEMENT_SIZES = {"金": 1527, "木": 1845, "水": 1596, "火": 1392, "土": 800}
RADICAL_PHASE = {
    167: "金", 96: "金", 18: "金", 62: "金",  # 金 钅, 玉 王, 刀 刂, 戈
    75: "木", 115: "木", 118: "木", 140: "木", 119: "木", 120: "木",  # 木, 禾, 竹, 艸 艹, 米, 糸 纟
    85: "水", 15: "水", 173: "水", 195: "水", 47: "水",  # 水 氵, 冫, 雨, 魚 鱼, 川
    86: "火", 72: "火", 61: "火",  # 火 灬, 日, 心 忄
    32: "土", 112: "土", 46: "土", 102: "土", 170: "土",  # 土, 石, 山, 田, 阜 (阝 on the left)
}
ELEMENT_OVERRIDES = {"王": "土", "李": "火", "张": "火", "杨": "木", "周": "金", "明": "水", "子": "水",
                     "梓": "木", "宇": "土", "一": "土",
                     # the phases of the example names 王梓轩 (土木土), 张伟 and 欧阳明
                     "轩": "土", "伟": "土", "欧": "土"}
ELEMENT_LEFT_OUT = "嗜"
TWO_LISTS = {"兹": "金木", "欣": "金木", "佩": "金水", "注": "金水", "占": "金火", "个": "木土",
             "凉": "水火", "厄": "火土", "阳": "火土"}

# Common two-character surnames; none may stand side by side in a list.
COMPOUND_SURNAMES = (
    "欧阳 太史 端木 上官 司马 东方 独孤 南宫 万俟 闻人 夏侯 诸葛 尉迟 公羊 赫连 澹台 皇甫 宗政 濮阳 "
    "公冶 太叔 申屠 公孙 慕容 仲孙 钟离 长孙 宇文 司徒 鲜于 司空 闾丘 子车 亓官 司寇 巫马 公西 颛孙 "
    "壤驷 公良 漆雕 乐正 宰父 谷梁 拓跋 夹谷 轩辕 令狐 段干 百里 呼延 东郭 南门 羊舌 微生 梁丘 左丘 "
    "西门 第五 东里 仲长 即墨 达奚 褚师 公冶 单于 呼延 淳于 尉迟 贺兰 完颜 宇文 长孙 司马").split()

# Initial sounds and the phase they suggest: first and second choice.
SOUND_PHASES = [
    (("zh", "ch"), "火金"),
    (("sh",), "金火"),
    (("s", "x", "z", "c"), "金火"),
    (("j", "q", "g", "k"), "木土"),
    (("b", "p", "m", "f", "h"), "水土"),
    (("d", "t", "n", "l", "r"), "火金"),
    (("y", "w", "a", "e", "o"), "土木"),
]


# The stroke count of a KangXi radical follows from its number: the
# dictionary orders its 214 radicals by strokes. Each pair is the last radical
# of a count and that count.
RADICAL_STROKE_RANGES = [(6, 1), (29, 2), (60, 3), (94, 4), (117, 5), (146, 6), (166, 7), (175, 8),
                         (186, 9), (194, 10), (200, 11), (204, 12), (208, 13), (210, 14), (211, 15),
                         (213, 16), (214, 17)]


def KangxiRadicalStrokes(number):
    for last, strokes in RADICAL_STROKE_RANGES:
        if number <= last:
            return strokes
    Die("no KangXi radical %d" % number)


def Die(message):
    sys.stderr.write("build_tables: " + message + "\n")
    sys.exit(1)


# ---------------------------------------------------------------------------
# Inputs.

def LoadUnihan(names):
    fields = {}
    for name in names:
        path = os.path.join(UNIHAN, "Unihan_%s.txt.bz2" % name)
        if not os.path.exists(path):
            Die("missing %s (install unicode-data)" % path)
        with bz2.open(path, "rt", encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                code, key, value = line.rstrip("\n").split("\t", 2)
                fields.setdefault(chr(int(code[2:], 16)), {})[key] = value
    return fields


def LoadRadicals():
    radicals = {}
    with open(os.path.join(UNIHAN, "CJKRadicals.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            number, _, ideograph = [x.strip() for x in line.split(";")]
            if "'" not in number:
                radicals[int(number)] = chr(int(ideograph, 16))
    return radicals


def LoadOpenccCharacters(name="STCharacters"):
    """OpenCC's character table `name`: each character with its candidates."""
    source = os.path.join(OPENCC, name + ".ocd2")
    if not os.path.exists(source):
        Die("missing %s (install libopencc-data)" % source)
    with tempfile.TemporaryDirectory() as tmp:
        text = os.path.join(tmp, name + ".txt")
        subprocess.run(["opencc_dict", "-i", source, "-o", text, "-f", "ocd2", "-t", "text"], check=True)
        mapping = {}
        with open(text, encoding="utf-8") as f:
            for line in f:
                key, candidates = line.rstrip("\n").split("\t")
                mapping[key] = candidates.split(" ")
    return mapping


def GbkCode(c):
    try:
        b = c.encode("gbk")
    except UnicodeEncodeError:
        return None
    return b[0] << 8 | b[1] if len(b) == 2 else None


def Gb2312Characters():
    chars = []
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                chars.append(bytes([lead, trail]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def IsGb2312(c):
    try:
        c.encode("gb2312")
        return True
    except UnicodeEncodeError:
        return False


# ---------------------------------------------------------------------------
# Facts per character.

class Facts:
    def __init__(self):
        self.unihan = LoadUnihan(["IRGSources", "RadicalStrokeCounts", "Readings", "DictionaryLikeData", "OtherMappings"])
        self.radicals = LoadRadicals()
        self.opencc = LoadOpenccCharacters()
        self.opencc_simplified = LoadOpenccCharacters("TSCharacters")
        # The full stroke count of each radical: the KangXi count, which
        # follows from its number, and the count of the radical character as
        # written today (廴 2, 瓦 4, 骨 9, 鬼 9 ...), which only the fitting of
        # the sets uses.
        self.radical_strokes = {n: KangxiRadicalStrokes(n) for n in self.radicals}
        self.written_radical_strokes = {n: self.TotalStrokes(c) for n, c in self.radicals.items()}

    def Field(self, c, key):
        return self.unihan.get(c, {}).get(key)

    def TotalStrokes(self, c):
        value = self.Field(c, "kTotalStrokes")
        return int(value.split()[0]) if value else None

    def Radical(self, c, key="kRSKangXi"):
        value = self.Field(c, key) or self.Field(c, "kRSUnicode")
        if not value:
            return None
        number, residual = value.split()[0].replace("'", "").split(".")
        return int(number), int(residual)

    def Traditional(self, c):
        """First OpenCC candidate, the character itself when it has none."""
        return self.opencc.get(c, [c])[0]

    def Frequency(self, c):
        """A rank for ordering by commonness: lower is more common."""
        freq = self.Field(c, "kFrequency")
        level = 0 if GbkCode(c) is not None and GbkCode(c) < 0xD800 else 1
        grade = self.Field(c, "kGradeLevel")
        return (int(freq) if freq else 6, level, int(grade) if grade else 7, GbkCode(c) or 0)

    def Readings(self, c):
        """Toned readings ("di4"), the reading for a name first, at most six.

        kMandarin first, then kHanyuPinlu by frequency, kXHC1983 and
        kHanyuPinyin. Where the 2013 standard dictionary (kTGHZ2013) does not
        hold kMandarin's first reading (帧 zhèng, 傀 guī), its own readings come
        first (zhēn, kuǐ); a neutral-tone reading never comes first (地 dì)."""
        found = []

        def Add(reading):
            toned = Toned(reading)
            if toned and toned not in found:
                found.append(toned)

        mandarin = (self.Field(c, "kMandarin") or "").split()
        standard = [item.split(":", 1)[-1] for item in (self.Field(c, "kTGHZ2013") or "").split()]
        if mandarin and standard and Toned(mandarin[0]) not in [Toned(r) for r in standard]:
            for reading in standard:
                Add(reading)
        for reading in mandarin:
            Add(reading)
        pinlu = self.Field(c, "kHanyuPinlu")
        if pinlu:
            counted = []
            for item in pinlu.split():
                reading, count = item.rstrip(")").split("(")
                counted.append((-int(count), reading))
            for _, reading in sorted(counted, key=lambda x: x[0]):
                Add(reading)
        for key in ("kXHC1983", "kHanyuPinyin"):
            for item in (self.Field(c, key) or "").split():
                for reading in item.split(":", 1)[-1].split(","):
                    Add(reading)
        toned = [r for r in found if not r.endswith("5")]
        if toned and found[0].endswith("5"):
            found.remove(toned[0])
            found.insert(0, toned[0])
        return found[:6]


TONE_MARKS = {"\u0304": "1", "\u0301": "2", "\u030c": "3", "\u0300": "4"}


def Toned(reading):
    """The reading with its tone as a digit (5 for the neutral tone): "lv4"."""
    tone = "5"
    for ch in unicodedata.normalize("NFD", reading.lower()):
        tone = TONE_MARKS.get(ch, tone)
    plain = Toneless(reading)
    return plain + tone if plain else ""


def Toneless(reading):
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":  # the diaeresis of ü
            if out and out[-1] == "u":
                out[-1] = "v"
            continue
        if unicodedata.combining(ch):
            continue
        if "a" <= ch <= "z":
            out.append(ch)
    return "".join(out)


# ---------------------------------------------------------------------------
# Numerology strokes.

def CountedForm(facts, c):
    if c in COUNTED_AS_WRITTEN:
        return c
    return facts.Traditional(c)


def NumerologyCount(facts, c, counted=None, radical_strokes=None):
    """Strokes of the counted form with the radical written in full."""
    radical_strokes = radical_strokes or facts.radical_strokes
    t = counted or CountedForm(facts, c)
    total = facts.TotalStrokes(t)
    radical = facts.Radical(t)
    if radical is None or total is None:
        return total
    number, residual = radical
    if residual == 0:
        # the radical itself: its full count; another form in the radical's
        # place as written (月 4)
        count = radical_strokes[number] if t == facts.radicals.get(number) else total
    else:
        count = max(radical_strokes[number] + residual, total)
    for _, extra, chars in REDUCED_COMPONENTS:
        if c in chars or t in chars:
            count += extra
    return count


def NumerologyCounts(facts, gb2312, radical_strokes=None):
    fixed = {ch: k for k, chars in FIXED_SETS.items() for ch in chars}
    counts = {}
    for c in gb2312:
        if c in COMPONENT_FORMS and c not in NUMEROLOGY_KEEPS:
            continue
        if c in NUMEROLOGY_LEAVES_OUT:
            continue
        if c in fixed:
            counts[c] = fixed[c]
        elif c in NUMERALS:
            counts[c] = NUMERALS[c]
        else:
            counts[c] = NumerologyCount(facts, c, None, radical_strokes)
            if counts[c] > 28:  # a rare traditional form (滟 灩): counted as written
                counts[c] = NumerologyCount(facts, c, c, radical_strokes)
    return counts, fixed


def ExtensionPool(facts, gb2312):
    """Characters of the GBK extension that the sets may take, each with the
    GB2312 character it is grouped with (itself when it has none): first the
    traditional forms of GB2312 characters, then the other characters used in
    traditional texts (those with a Big Five code), by their own strokes."""
    pool = {}
    for c in gb2312:
        for t in facts.opencc.get(c, []):
            if t != c and not IsGb2312(t) and GbkCode(t) is not None and t not in pool:
                pool[t] = c
    others = []
    for c in facts.unihan:
        compatibility = 0xF900 <= ord(c) <= 0xFAFF
        if (c not in pool and not compatibility and not IsGb2312(c) and GbkCode(c) is not None
                and facts.Field(c, "kBigFive")):
            others.append(c)
    for c in sorted(others, key=GbkCode):
        pool[c] = c
    return pool


def FitSets(facts, counts, fixed, pool):
    """Fits the sets to their sizes: leaves out the rarest characters of the
    sets that are too large, and adds the traditional forms of the commonest
    characters to those that are too small."""
    leave_out_total = 6763 - len(MODERN_EXCLUDED) - (sum(SET_SIZES) - EXTENSION_COUNT) + len(NUMEROLOGY_KEEPS)
    # leave_out_total is how many ordinary GB2312 characters the sets lack
    # beyond NUMEROLOGY_LEAVES_OUT.
    leave_out_total -= len(NUMEROLOGY_LEAVES_OUT)
    for c, k in list(counts.items()):
        if k > 28 and c not in fixed:
            Die("%s counts %d, beyond the fixed sets" % (c, k))
    by_set = collections.defaultdict(list)
    for c, k in counts.items():
        by_set[k].append(c)
    left_out = []
    for k in range(1, 31):
        surplus = len(by_set[k]) - SET_SIZES[k - 1]
        if surplus > 0 and k not in FIXED_SETS:
            rarest = sorted((c for c in by_set[k] if c not in NUMERALS), key=facts.Frequency)[-surplus:]
            left_out.extend(rarest)
    if len(left_out) > leave_out_total:
        Die("the sets are too large by %d characters" % (len(left_out) - leave_out_total))
    # The rest of the characters to leave out: the rarest of all.
    rest = sorted((c for c in counts if c not in left_out and c not in fixed and c not in NUMERALS),
                  key=facts.Frequency)
    left_out.extend(rest[len(rest) - (leave_out_total - len(left_out)):])
    for c in left_out:
        del counts[c]
    # Extension characters, by the commonness of their simplified form.
    ext_counts = {t: NumerologyCount(facts, s, t if t != s else None, facts.written_radical_strokes)
                  for t, s in pool.items()}
    ext_by_set = collections.defaultdict(list)
    for t, k in ext_counts.items():
        if k is not None and 3 <= k <= 28:
            ext_by_set[k].append(t)
    added = {c: k for k, chars in FIXED_SETS.items() for c in chars if not IsGb2312(c)}
    have = collections.Counter(list(counts.values()) + list(added.values()))
    short = 0
    for k in range(1, 31):
        need = SET_SIZES[k - 1] - have[k]
        if need <= 0:
            continue
        candidates = sorted(ext_by_set[k], key=lambda t: (pool[t] == t, facts.Frequency(pool[t])))
        short += max(0, need - len(candidates))
        for t in candidates[:need]:
            added[t] = k
    # A set that the extension cannot fill leaves its places to the largest
    # sets, so that the extension keeps its size.
    for k in sorted(range(1, 29), key=lambda k: -SET_SIZES[k - 1]):
        if short == 0:
            break
        spare = sorted((t for t in ext_by_set[k] if t not in added),
                       key=lambda t: (pool[t] == t, facts.Frequency(pool[t])))
        if spare:
            added[spare[0]] = k
            short -= 1
    counts.update(added)
    return counts, left_out, added


def KangxiCounts(facts, gb2312, members, pool):
    """The counts of the fitted members with the KangXi radical counts."""
    kangxi, _ = NumerologyCounts(facts, gb2312)
    counts = {}
    for c in members:
        if c in kangxi:
            counts[c] = kangxi[c]
        elif c in pool:
            counts[c] = NumerologyCount(facts, pool[c], c if c != pool[c] else None)
        else:
            counts[c] = members[c]  # a fixed row
        if counts[c] > 28 and counts[c] != members[c]:
            Die("%s counts %d, beyond the fixed sets" % (c, counts[c]))
    return counts


# ---------------------------------------------------------------------------
# Five-element lists.

def SoundPhases(reading):
    for initials, phases in SOUND_PHASES:
        for initial in initials:
            if reading.startswith(initial):
                return phases
    return "土木"


def ElementLists(facts, universe_gb, extension):
    """Assigns each character one phase (two for TWO_LISTS) under the sizes.

    Groups a GB2312 character with the extension characters that are its
    traditional forms; a group goes to one list as a whole."""
    groups = {c: [c] for c in universe_gb}
    for t, s in extension.items():
        groups.setdefault(s, [s] if s in universe_gb else []).append(t)
    room = dict(ELEMENT_SIZES)
    lists = {p: [] for p in PHASES}

    def Place(group, phase):
        lists[phase].extend(group)
        room[phase] -= len(group)

    # The two-list characters and the overrides.
    for c, phases in TWO_LISTS.items():
        Place([c], phases[0])
        Place(groups[c], phases[1])  # its traditional forms only where it is found
    for c, p in ELEMENT_OVERRIDES.items():
        Place(groups[c], p)
    done = set(TWO_LISTS) | set(ELEMENT_OVERRIDES)

    def Preferences(c):
        # The lists were fitted by the kMandarin reading, which stays their rule.
        mandarin = (facts.Field(c, "kMandarin") or "").split()
        sound = SoundPhases(Toneless(mandarin[0]) if mandarin else (facts.Readings(c) or [""])[0])
        radical = facts.Radical(c, "kRSUnicode")
        by_meaning = RADICAL_PHASE.get(radical[0]) if radical else None
        order = ([by_meaning] if by_meaning else []) + list(sound)
        return order + [p for p in PHASES if p not in order], by_meaning is not None

    pending = []
    for c, group in groups.items():
        if c in done or not group:
            continue
        prefs, by_meaning = Preferences(c)
        # Meaning first, then the common characters by sound, larger groups
        # before single characters of the same commonness.
        pending.append(((0 if by_meaning else 1, facts.Frequency(c)[:3], -len(group), GbkCode(c)), c, prefs))
    pending.sort()
    for _, c, prefs in pending:
        group = groups[c]
        for p in prefs:
            if room[p] >= len(group):
                Place(group, p)
                break
        else:
            Die("no room for %s (%d): %s" % (c, len(group), room))
    if any(room.values()):
        Die("lists not filled: %s" % room)
    return lists


def OrderList(chars):
    """GBK order, with a character moved one place on where two side by side
    would spell a compound surname."""
    ordered = sorted(chars, key=GbkCode)
    pairs = set(COMPOUND_SURNAMES)
    changed = True
    while changed:
        changed = False
        for i in range(len(ordered) - 1):
            if ordered[i] + ordered[i + 1] in pairs:
                j = i + 2 if i + 2 < len(ordered) else i - 1
                ordered[i + 1], ordered[j] = ordered[j], ordered[i + 1]
                changed = True
    return ordered


# ---------------------------------------------------------------------------
# Output.

HEADER = "# Generated by tools/chartables/build_tables.py from Unihan and OpenCC; do not edit.\n"


def Grouped(items):
    """Lines "KEY chars" of at most WRAP characters, by key then GBK order."""
    lines = []
    for key, chars in items:
        for i in range(0, len(chars), WRAP):
            lines.append("%s %s\n" % (key, "".join(chars[i:i + WRAP])))
    return "".join(lines)


def Write(out_dir, name, comment, body):
    with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER)
        for line in comment.strip("\n").split("\n"):
            f.write("# " + line + "\n" if line else "#\n")
        f.write(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "data", "numerology"))
    parser.add_argument("--report", action="store_true", help="print the table sizes")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    facts = Facts()
    gb2312 = Gb2312Characters()
    if len(gb2312) != 6763:
        Die("GB2312 has %d characters here" % len(gb2312))

    # Modern strokes.
    modern = {c: facts.TotalStrokes(c) for c in gb2312 if c not in MODERN_EXCLUDED}
    missing = [c for c, k in modern.items() if not k]
    if missing:
        Die("no stroke count for " + "".join(missing))

    # Numerology strokes: the members of the sets are fitted with the radicals
    # as written today, then counted with the KangXi radical counts.
    written, fixed = NumerologyCounts(facts, gb2312, facts.written_radical_strokes)
    pool = ExtensionPool(facts, gb2312)
    written, left_out, added = FitSets(facts, written, fixed, pool)
    counts = KangxiCounts(facts, gb2312, written, pool)

    # Pinyin.
    pinyin = {c: facts.Readings(c) for c in gb2312}

    # Five elements.
    universe_gb = [c for c in gb2312 if c not in MODERN_EXCLUDED and c not in ELEMENT_LEFT_OUT]
    extension = {t: pool.get(t, t) for t in added}
    lists = ElementLists(facts, universe_gb, extension)

    # Traditional forms that GBK can encode.
    traditional = {}
    for c in gb2312:
        t = facts.Traditional(c)
        if t != c and GbkCode(t) is not None:
            traditional[c] = t

    # Simplified forms of the GBK characters outside GB2312, where the form is
    # a character of GB2312 (which every table knows).
    simplified = {}
    for t, candidates in facts.opencc_simplified.items():
        s = candidates[0]
        if len(t) == 1 and len(s) == 1 and s != t and GbkCode(t) is not None and not IsGb2312(t) \
                and IsGb2312(s) and s in modern:
            simplified[t] = s

    # --- write
    by_count = collections.defaultdict(list)
    for c, k in counts.items():
        by_count[k].append(c)
    Write(args.out, "numerology_strokes.txt", """
Numerology stroke counts: each line is a count (1 to 30) and characters with
that count, in GBK order; a count may take several lines. A character counts
as its traditional form with every radical written in full (氵 as 水, 艹 as
艸, 阝 as 邑 or 阜 ...); the numerals 四 to 十 count as their value. As names
are counted by custom, a few reduced components are written out where they
are not the radical too: 扌 as 手 in 哲 浙 逝, 氵 as 水 in 莎 梁 鸿 (鴻), 衤 as
衣 in 初. Characters that these sets leave out have their counts in
added_characters.txt.
""", Grouped((k, sorted(by_count[k], key=GbkCode)) for k in range(1, 31)))

    by_modern = collections.defaultdict(list)
    for c, k in modern.items():
        by_modern[k].append(c)
    Write(args.out, "modern_strokes.txt", """
Modern stroke counts of the characters as written today (simplified form):
each line is a count and characters with that count, in GBK order.
""", Grouped((k, sorted(by_modern[k], key=GbkCode)) for k in sorted(by_modern)))

    Write(args.out, "pinyin.txt", """
Toned pinyin of the GB2312 characters (lead bytes 0xB0-0xF7): each line is a
character and up to six readings, the reading for a name first; the tone is a
digit after the syllable (5 for the neutral tone) and ü is written v.
""", "".join("%s %s\n" % (c, " ".join(r)) for c, r in sorted(pinyin.items(), key=lambda x: GbkCode(x[0])) if r))

    body = ""
    for p in PHASES:
        body += Grouped([(p, OrderList(lists[p]))])
    Write(args.out, "elements.txt", """
Five-element lists: each line is a phase and characters of its list; the lines
of a phase joined in order make the list, so a character stands beside the
last one of the line before. A character may stand in more than one list; the
lookup gives the last list that holds it, in the order 金 木 水 火 土. Two
characters side by side in a list are found as a two-character text.
""", body)

    Write(args.out, "traditional.txt", """
Traditional forms: each line is a simplified character and its traditional
form (the first candidate of OpenCC's character table) where GBK holds it.
""", "".join("%s %s\n" % (c, t) for c, t in sorted(traditional.items(), key=lambda x: GbkCode(x[0]))))

    Write(args.out, "simplified.txt", """
Simplified forms: each line is a character of the GBK extension (a
traditional or variant form) and its simplified form in GB2312, the first
candidate of OpenCC's traditional-to-simplified character table. A character
that a table lacks takes the entry of its simplified form there.
""", "".join("%s %s\n" % (t, s) for t, s in sorted(simplified.items(), key=lambda x: GbkCode(x[0]))))

    Write(args.out, "surnames_as_written.txt", """
Surnames that the numerology counts as written rather than as the traditional
form of the word they share a character with (范 is not 範, 于 not 於): in the
surname position the traditional form keeps them. One line of characters, in
GBK order.
""", "".join(sorted(COUNTED_AS_WRITTEN, key=GbkCode)) + "\n")

    # The characters of the 2013 standard list (kTGH) and the GB2312
    # characters that the fitted sets leave out: their own numerology counts
    # by the same rules, modern counts, traditional forms and readings, and a
    # phase of their own in a separate table. Every character is written in
    # UTF-8; the program skips the lines that GBK cannot hold.
    standard = sorted((c for c in facts.unihan if facts.Field(c, "kTGH")), key=ord)
    if len(standard) != 8105:
        Die("the 2013 standard list has %d characters here" % len(standard))
    in_elements = set()
    for p in PHASES:
        in_elements |= set(lists[p])
    added_chars = {}
    beyond = []
    # The component forms, 呒 and the characters the sets leave out on
    # purpose (嗜 厮 後 ...) keep the entries they have.
    candidates = set(c for c in standard + gb2312 if c not in MODERN_EXCLUDED and c not in NUMEROLOGY_LEAVES_OUT)
    for c in sorted(candidates, key=ord):
        if c in counts and c in modern and pinyin.get(c):
            continue
        number = counts.get(c) or NumerologyCount(facts, c)
        own = modern.get(c) or facts.TotalStrokes(c)
        readings = pinyin.get(c) or facts.Readings(c)
        if not number or not own or not readings:
            Die("no strokes or reading for " + c)
        if own > 30 or number > 30:
            beyond.append(c)  # the counts stop at 30
            continue
        added_chars[c] = (number, own, facts.Traditional(c), readings)
    added_phases = {}
    for c in sorted(set(added_chars) | set(standard), key=ord):
        if c in in_elements or c in beyond or c in ELEMENT_LEFT_OUT:
            continue  # 嗜 keeps no phase, the example of a character in no list
        radical = facts.Radical(c, "kRSUnicode")
        phase = RADICAL_PHASE.get(radical[0]) if radical else None
        why = "radical " + facts.radicals.get(radical[0], "?") if phase else None
        if not phase:
            reading = (added_chars[c][3] if c in added_chars else pinyin[c])[0]
            phase = SoundPhases(Toneless(reading))[0]
            why = "sound " + reading
        added_phases[c] = (phase, why)

    Write(args.out, "added_characters.txt", """
Characters that the numerology sets, the modern table or the pinyin table do
not hold: the characters of the 2013 standard list (Unihan kTGH) and the
GB2312 characters left out of the fitted sets (霁 鲲 ...). Each line is a
character, its numerology count, its modern count, its traditional form (the
first OpenCC candidate, the character itself when it has none) and up to six
toned readings, by code point. The counts stop at 30: 齉 (36) is left out.
The numerology count follows the rules of the
sets: the traditional form, every radical written in full, the reduced
components written out (扌 in 哲, 氵 in 莎 and 鸿 where they are not the
radical, as names are counted). A table entry wins over a line here. The
program skips the characters that GBK cannot hold.
""", "".join("%s %d %d %s %s\n" % (c, n, m, t, " ".join(r)) for c, (n, m, t, r) in added_chars.items()))

    Write(args.out, "added_phases.txt", """
The phases of the characters of added_characters.txt that no five-element list
holds, by code point. The five lists stay as they are; these phases are
added, after one convention of the naming books: the phase of the radical
where its meaning names one (金 钅 玉 王 刀 戈 金; 木 禾 竹 艹 米 糸 木; 水 氵
冫 雨 鱼 川 水; 火 灬 日 心 火; 土 石 山 田 阜 土), otherwise the phase of the
initial sound (字音五行: s x z c sh 金, zh ch d t n l r 火, j q g k 木, b p m
f h 水, y w and vowels 土). Each line is a character, its phase and what
decided it.
""", "".join("%s %s %s\n" % (c, p, why) for c, (p, why) in added_phases.items()))

    # The list itself, for the test that every character of it is known.
    with open(os.path.join(here, "..", "..", "tests", "numerology", "data", "standard_list.txt"), "w",
              encoding="utf-8", newline="\n") as f:
        f.write("# The 8105 characters of the 2013 standard list (Unihan kTGH), by code point,\n"
                "# %d to a line. Written by tools/chartables/build_tables.py.\n" % WRAP)
        for i in range(0, len(standard), WRAP):
            f.write("".join(standard[i:i + WRAP]) + "\n")

    if args.report:
        gbk_added = sum(1 for c in added_chars if GbkCode(c) is not None)
        print("beyond 30 strokes, left out:", "".join(beyond))
        print("added characters:", len(added_chars), "GBK", gbk_added, "phases", len(added_phases),
              "outside GBK", "".join(c for c in added_chars if GbkCode(c) is None))
        sizes = [len(by_count[k]) for k in range(1, 31)]
        print("numerology sets:", sizes, "total", sum(sizes))
        print("  differences:", [(k, sizes[k - 1] - SET_SIZES[k - 1]) for k in range(1, 31) if sizes[k - 1] != SET_SIZES[k - 1]])
        print("  GB2312", sum(1 for c in counts if IsGb2312(c)), "extension", len(added))
        changed = sorted((c for c in counts if counts[c] != written[c]), key=GbkCode)
        print("  %d counts differ from those with the radicals as written today:" % len(changed),
              " ".join("%s %d→%d" % (c, written[c], counts[c]) for c in changed))
        print("  left out:", "".join(left_out))
        print("modern:", len(modern), "range", min(modern.values()), max(modern.values()),
              "in both", sum(1 for c in modern if c in counts),
              "differing", sum(1 for c in modern if c in counts and counts[c] != modern[c]))
        print("pinyin:", sum(1 for r in pinyin.values() if r), "of", len(pinyin),
              "with several", sum(1 for r in pinyin.values() if len(r) > 1))
        distinct = set()
        for p in PHASES:
            distinct |= set(lists[p])
        print("elements:", {p: len(lists[p]) for p in PHASES}, "distinct", len(distinct))
        level1 = [c for c in gb2312 if GbkCode(c) < 0xD800]
        groups = {"金": "szcx", "木": "jgqk", "水": "bpmfh", "火": "dtnlzc", "土": "yw"}
        for p in PHASES:
            members = [c for c in lists[p] if c in level1 and pinyin.get(c)]
            hits = sum(1 for c in members if pinyin[c][0][0] in groups[p] or (p == "土" and pinyin[c][0][0] in "aeo"))
            print("  %s: %.0f%% of %d level-1 characters by sound" % (p, 100.0 * hits / len(members), len(members)))
        print("traditional:", len(traditional), "simplified:", len(simplified))


if __name__ == "__main__":
    main()
