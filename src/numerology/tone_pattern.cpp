#include "numerology/tone_pattern.h"

#include "base/gbk_text.h"
#include "numerology/name_pinyin.h"

namespace qorvel {
namespace {

int ToneOf(std::string_view syllable) {
  if (syllable.empty()) return 0;
  const char last = syllable.back();
  return last >= '1' && last <= '5' ? last - '0' : 0;
}

void AppendChars(std::vector<std::string>& out, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    // A lone lead byte at the end has no syllable either (as in NameTones).
    if (!(length == 1 && IsLeadByte(static_cast<unsigned char>(text[pos])))) {
      out.emplace_back(text.substr(pos, length));
    }
    pos += length;
  }
}

// 平 (the first and second tones) against 仄 (the third and fourth).
bool MixesLevelAndOblique(const std::vector<int>& tones) {
  bool level = false, oblique = false;
  for (int t : tones) {
    level = level || t == 1 || t == 2;
    oblique = oblique || t == 3 || t == 4;
  }
  return level && oblique;
}

const char* const kToneNames[] = {"", "第一声", "第二声", "第三声", "第四声", "轻声"};

std::string Quoted(const std::string& c) { return Gbk("「") + c + Gbk("」"); }

}  // namespace

TonePattern NameTonePattern(std::string_view surname, std::string_view given) {
  TonePattern p;
  for (const std::string& syllable : NameTones(surname, given)) p.tones.push_back(ToneOf(syllable));
  AppendChars(p.chars, surname);
  AppendChars(p.chars, given);
  if (p.chars.size() != p.tones.size()) p.chars.resize(p.tones.size());
  if (p.tones.size() < 2) return p;
  for (int t : p.tones) {
    if (t == 0) return p;
  }
  for (std::size_t i = 0; i + 1 < p.tones.size(); ++i) {
    if (p.tones[i] == 3 && p.tones[i + 1] == 3) {
      p.sandhiAt = static_cast<int>(i);
      break;
    }
  }
  bool allAlike = true;
  for (int t : p.tones) allAlike = allAlike && t == p.tones.front();
  if (allAlike && p.tones.size() >= 3) {
    p.verdict = ToneVerdict::Level;
  } else if (p.sandhiAt >= 0) {
    p.verdict = ToneVerdict::Sandhi;
  } else if (allAlike) {
    p.verdict = ToneVerdict::Even;
  } else {
    p.verdict = ToneVerdict::Varied;
  }
  return p;
}

std::string ToneDigits(const TonePattern& pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.tones.size(); ++i) {
    if (i > 0) out += '-';
    out += pattern.tones[i] == 0 ? '?' : static_cast<char>('0' + pattern.tones[i]);
  }
  return out;
}

std::string ToneRemark(const TonePattern& pattern) {
  switch (pattern.verdict) {
    case ToneVerdict::Varied:
      return Gbk(MixesLevelAndOblique(pattern.tones) ? "平仄相间" : "起伏有致");
    case ToneVerdict::Even:
      return Gbk("两字同调");
    case ToneVerdict::Level:
      return Gbk("三字同调，略拗口");
    case ToneVerdict::Sandhi:
      return Gbk("上声相连，略拗口");
    case ToneVerdict::Unknown:
      break;
  }
  return {};
}

std::string ToneReportText(const TonePattern& pattern) {
  switch (pattern.verdict) {
    case ToneVerdict::Varied:
      return Gbk(MixesLevelAndOblique(pattern.tones)
                     ? "声调有平有仄、高低相间，叫起来抑扬顿挫，响亮上口，是好听的搭配。"
                     : "声调有高有低，念起来有起伏，顺口好记。");
    case ToneVerdict::Even:
      return Gbk("两个字声调相同，念起来平稳，只是起伏少了一些。");
    case ToneVerdict::Level: {
      std::string text = Gbk("每个字都是") + Gbk(kToneNames[pattern.tones.front()]) +
                         Gbk("，念起来平直少变化，比较难读响，也不容易叫得清楚。");
      if (pattern.tones.front() == 3) text += Gbk("而且上声连读时前面的字还要变调，更显拗口。");
      return text;
    }
    case ToneVerdict::Sandhi: {
      const std::size_t i = static_cast<std::size_t>(pattern.sandhiAt);
      return Quoted(pattern.chars[i]) + Gbk("和") + Quoted(pattern.chars[i + 1]) + Gbk("都是第三声，连读时") +
             Quoted(pattern.chars[i]) + Gbk("要变读成第二声，实际读音和字面声调不一致，念起来略显拗口。");
    }
    case ToneVerdict::Unknown:
      break;
  }
  return Gbk("名字里有字不在拼音表中，无法判断声调搭配。");
}

}  // namespace qorvel
