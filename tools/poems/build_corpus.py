#!/usr/bin/env python3
"""Builds the poem corpus and the poet list from the complete Tang poetry of
the npm package chinese-poetry.

    cd tools/poems && npm install && python3 build_corpus.py ../../data/poems

Writes, GBK encoded:
  corpus.txt   one poem a line, "title|author|text", CR LF after every line
  poets.txt    one poet a line, CR LF between lines, most prominent first

The texts are converted from traditional to simplified characters with
OpenCC (the `opencc` command, Debian package opencc). Characters that GBK
cannot hold become "□". Poems of unknown authorship (無名氏, 不詳, 佚名) are
all credited to 佚名, which ends the poet list. Prominence: 李白, 杜甫 and
白居易 first, then by the search-engine popularity of the poets' poems
(the package's rank tables, summed per poet), then by number of poems.
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DIST = os.path.join(HERE, "node_modules", "chinese-poetry", "dist")
UNKNOWN_AUTHORS = {"無名氏", "无名氏", "不詳", "不详", "佚名"}
HEAD = ["李白", "杜甫", "白居易"]
ANONYMOUS = "佚名"
# ASCII marks in the texts, written as the full-width marks of the corpus.
FULL_WIDTH = str.maketrans({",": "，", ".": "。", "?": "？", "!": "！", ";": "；", ":": "：",
                            "(": "（", ")": "）", "|": "｜"})


def numbered(pattern):
    files = glob.glob(os.path.join(DIST, pattern))
    return sorted(files, key=lambda f: int(re.search(r"\.(\d+)\.json$", f).group(1)))


def load_poems():
    poems = []
    for path in numbered("quantangshi/poet.tang.*.json"):
        with open(path, encoding="utf-8") as f:
            for p in json.load(f):
                poems.append((p.get("title") or "", p.get("author") or "", "".join(p.get("paragraphs") or [])))
    return poems


def load_rank():
    rank = {}
    for path in glob.glob(os.path.join(DIST, "rank", "poet", "poet.tang.rank.*.json")):
        with open(path, encoding="utf-8") as f:
            for r in json.load(f):
                key = (r.get("author", ""), r.get("title", ""))
                rank[key] = rank.get(key, 0) + int(r.get("baidu") or 0)
    return rank


def to_simplified(lines):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.txt"), os.path.join(tmp, "out.txt")
        with open(src, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["opencc", "-c", "t2s.json", "-i", src, "-o", dst], check=True)
        with open(dst, encoding="utf-8") as f:
            out = f.read().split("\n")[: len(lines)]
    assert len(out) == len(lines)
    return out


def gbk(text):
    out = bytearray()
    for ch in text:
        try:
            out += ch.encode("gbk")
        except UnicodeEncodeError:
            out += "□".encode("gbk")
    return bytes(out)


def clean_field(text, is_poem_text):
    text = "".join(ch for ch in text if ch >= " ")
    text = text.translate(FULL_WIDTH).strip()
    text = text.replace(" ", "" if is_poem_text else "\u3000")
    return text


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: build_corpus.py OUT-DIR")
    out_dir = sys.argv[1]
    poems = load_poems()
    rank = load_rank()
    # One conversion run for every field: title, author, text on a line each.
    flat = []
    for title, author, text in poems:
        flat += [title, author, text]
    simple = to_simplified([s.replace("\n", " ") for s in flat])

    lines, count, score, first_seen = [], {}, {}, {}
    for i, (title, author, text) in enumerate(poems):
        s_title = clean_field(simple[3 * i], False)
        s_author = clean_field(simple[3 * i + 1], False)
        s_text = clean_field(simple[3 * i + 2], True)
        if author in UNKNOWN_AUTHORS or s_author in UNKNOWN_AUTHORS:
            s_author = ANONYMOUS
        if not (s_title and s_author and s_text):
            continue
        # Poets are counted by the name the corpus shows: two names that
        # differ only in characters GBK lacks are one poet there.
        key = gbk(s_author)
        lines.append(b"|".join((gbk(s_title), key, gbk(s_text))))
        count[key] = count.get(key, 0) + 1
        score[key] = score.get(key, 0) + rank.get((author, title), 0)
        first_seen.setdefault(key, len(first_seen))

    head = [gbk(a) for a in HEAD]
    anonymous = gbk(ANONYMOUS)
    others = [a for a in count if a not in head and a != anonymous]
    others.sort(key=lambda a: (-score[a], -count[a], first_seen[a]))
    poets = [a for a in head if a in count] + others + ([anonymous] if anonymous in count else [])

    with open(os.path.join(out_dir, "corpus.txt"), "wb") as f:
        for line in lines:
            f.write(line + b"\r\n")
    with open(os.path.join(out_dir, "poets.txt"), "wb") as f:
        f.write(b"\r\n".join(poets))
    size = os.path.getsize(os.path.join(out_dir, "corpus.txt"))
    print(f"{len(lines)} poems ({size} bytes), {len(poets)} poets; first {[p.decode('gbk') for p in poets[:5]]}, last {poets[-1].decode('gbk')}")


if __name__ == "__main__":
    main()
