#include "calendar/chart_phases.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "calendar/birth_chart.h"
#include "calendar/lunar_calendar.h"
#include "calendar/stems_branches.h"
#include "numerology/char_tables.h"

namespace qorvel {
namespace {

// The phase of stem 0 to 9: 甲乙 木, 丙丁 火, 戊己 土, 庚辛 金, 壬癸 水.
constexpr Phase kStemPhase[10] = {Phase::kWood,  Phase::kWood,  Phase::kFire,  Phase::kFire,  Phase::kEarth,
                                  Phase::kEarth, Phase::kMetal, Phase::kMetal, Phase::kWater, Phase::kWater};

// The phase of branch 0 to 11 as a character of its own (子 水, 丑 土, ...).
constexpr Phase kBranchPhase[12] = {Phase::kWater, Phase::kEarth, Phase::kWood,  Phase::kWood,
                                    Phase::kEarth, Phase::kFire,  Phase::kFire,  Phase::kEarth,
                                    Phase::kMetal, Phase::kMetal, Phase::kEarth, Phase::kWater};

// The stems hidden in each branch (地支藏干), as stem numbers 0 (甲) to 9
// (癸), in the order 本气, 中气, 余气; -1 where a branch has fewer. The
// common table of the custom:
//   子 癸        丑 己 癸 辛   寅 甲 丙 戊   卯 乙
//   辰 戊 乙 癸   巳 丙 庚 戊   午 丁 己      未 己 丁 乙
//   申 庚 壬 戊   酉 辛        戌 戊 辛 丁   亥 壬 甲
constexpr int kHiddenStems[12][3] = {
    {9, -1, -1},  // 子: 癸
    {5, 9, 7},    // 丑: 己 癸 辛
    {0, 2, 4},    // 寅: 甲 丙 戊
    {1, -1, -1},  // 卯: 乙
    {4, 1, 9},    // 辰: 戊 乙 癸
    {2, 6, 4},    // 巳: 丙 庚 戊
    {3, 5, -1},   // 午: 丁 己
    {5, 3, 1},    // 未: 己 丁 乙
    {6, 8, 4},    // 申: 庚 壬 戊
    {7, -1, -1},  // 酉: 辛
    {4, 7, 3},    // 戌: 戊 辛 丁
    {8, 0, -1},   // 亥: 壬 甲
};

int Slot(Phase phase) {
  for (int i = 0; i < 5; ++i)
    if (kChartPhaseOrder[i] == phase) return i;
  return -1;
}

// The phase that generates `phase` (水 for 木, 木 for 火, ...).
Phase Generator(Phase phase) {
  for (Phase p : kChartPhaseOrder)
    if (PhaseRelation(p, phase) == Relation::kGenerates) return p;
  return Phase::kNone;
}

std::string Name(Phase phase) { return std::string(PhaseName(phase)); }

// A stem-branch pair split into its stem and branch numbers; false when the
// text is no such pair.
bool SplitPillar(std::string_view pillar, int& stem, int& branch) {
  if (pillar.size() != 4) return false;
  stem = StemIndex(pillar.substr(0, 2));
  branch = BranchIndex(pillar.substr(2, 2));
  return stem >= 0 && branch >= 0;
}

}  // namespace

int ChartPhases::TenthsOf(Phase phase) const {
  const int slot = Slot(phase);
  return slot < 0 ? 0 : tenths[slot];
}

int ChartPhases::TotalTenths() const {
  int total = 0;
  for (int t : tenths) total += t;
  return total;
}

std::vector<std::string> HiddenStems(std::string_view branch) {
  std::vector<std::string> stems;
  const int b = BranchIndex(branch);
  if (b < 0) return stems;
  for (int s : kHiddenStems[b])
    if (s >= 0) stems.push_back(HeavenlyStems()[s]);
  return stems;
}

ChartPhases ChartPhasesOf(const FourPillars& pillars) {
  ChartPhases chart;
  chart.hourKnown = !pillars.hour.empty();
  std::vector<std::string_view> counted = {pillars.year, pillars.month, pillars.day};
  if (chart.hourKnown) counted.push_back(pillars.hour);

  std::array<bool, 5> shown{};  // a character shows the phase as its own
  int dayStem = -1;
  for (std::size_t i = 0; i < counted.size(); ++i) {
    int stem = 0, branch = 0;
    if (!SplitPillar(counted[i], stem, branch)) return ChartPhases{};
    if (i == 2) dayStem = stem;
    chart.tenths[Slot(kStemPhase[stem])] += kStemTenths;
    shown[Slot(kStemPhase[stem])] = true;
    shown[Slot(kBranchPhase[branch])] = true;
    for (int k = 0; k < 3; ++k) {
      const int hidden = kHiddenStems[branch][k];
      if (hidden >= 0) chart.tenths[Slot(kStemPhase[hidden])] += kHiddenStemTenths[k];
    }
  }
  chart.known = true;

  for (int i = 0; i < 5; ++i) {
    if (chart.tenths[i] == 0) {
      chart.missing.push_back(kChartPhaseOrder[i]);
    } else if (!shown[i]) {
      chart.hiddenOnly.push_back(kChartPhaseOrder[i]);
    }
  }

  chart.dayMaster = HeavenlyStems()[dayStem];
  chart.dayPhase = kStemPhase[dayStem];
  chart.supportTenths = chart.TenthsOf(chart.dayPhase) + chart.TenthsOf(Generator(chart.dayPhase));
  chart.restTenths = chart.TotalTenths() - chart.supportTenths;
  chart.strength = chart.supportTenths > chart.restTenths   ? DayMasterStrength::kStrong
                   : chart.supportTenths < chart.restTenths ? DayMasterStrength::kWeak
                                                            : DayMasterStrength::kBalanced;

  if (!chart.missing.empty()) {
    chart.suggestion = chart.missing;
  } else {
    const int lowest = *std::min_element(chart.tenths.begin(), chart.tenths.end());
    for (int i = 0; i < 5; ++i)
      if (chart.tenths[i] == lowest) chart.suggestion.push_back(kChartPhaseOrder[i]);
  }
  return chart;
}

std::string TenthsText(int tenths) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

std::string PhaseDistributionText(const ChartPhases& chart) {
  std::string text;
  for (int i = 0; i < 5; ++i) {
    if (i > 0) text += ' ';
    text += Name(kChartPhaseOrder[i]) + ' ' + TenthsText(chart.tenths[i]);
  }
  return text;
}

std::string PhaseListText(const std::vector<Phase>& phases) {
  std::string text;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    if (i > 0) text += Gbk("、");
    text += Name(phases[i]);
  }
  return text;
}

ChartPhaseSection ChartPhaseSectionOf(const ChartPhases& chart) {
  ChartPhaseSection section;
  section.heading = Gbk("八字五行（传统取名习俗，不是科学）：");
  if (!chart.known) return section;
  std::vector<std::string>& lines = section.lines;
  lines.push_back(Gbk("五行分布：") + PhaseDistributionText(chart));

  std::string missing =
      Gbk("五行所缺：") + (chart.missing.empty() ? Gbk("无") : PhaseListText(chart.missing));
  if (!chart.hiddenOnly.empty())
    missing += Gbk("（") + PhaseListText(chart.hiddenOnly) + Gbk("只藏在地支里，字面上没有）");
  lines.push_back(missing);

  const char* verdict = chart.strength == DayMasterStrength::kStrong ? "偏强"
                        : chart.strength == DayMasterStrength::kWeak ? "偏弱"
                                                                     : "中和";
  const Phase generator = Generator(chart.dayPhase);
  lines.push_back(Gbk("日主：") + chart.dayMaster + Name(chart.dayPhase) + Gbk("（日柱天干）；同类与生扶（") +
                  Name(chart.dayPhase) + Gbk("、") + Name(generator) + Gbk("）共") +
                  TenthsText(chart.supportTenths) + Gbk("，其余共") + TenthsText(chart.restTenths) +
                  Gbk("，日主") + Gbk(verdict));

  lines.push_back(Gbk("补缺建议：名字宜用五行属") + PhaseListText(chart.suggestion) +
                  Gbk(chart.missing.empty() ? "的字，五行不缺，补最弱的一行" : "的字，补八字所缺"));
  if (!chart.hourKnown) lines.push_back(Gbk("时辰未知：只按年、月、日三柱六个字计算。"));
  if (chart.monthUncertain) lines.push_back(Gbk("这一天交节：月柱随出生的时刻而变，以上按中午计。"));
  section.method =
      Gbk("计法：天干每字计1；地支按所藏天干计，本气1、中气0.5、余气0."
          "3；日主同类与生扶多于其余为偏强，少于为偏弱。");
  section.caution = Gbk("以上按民间传统习俗推算，没有科学依据，只供取名时参考，不必当真。");
  return section;
}

std::vector<Phase> PhasesNameAdds(const ChartPhases& chart, std::string_view given) {
  std::vector<Phase> added;
  if (!chart.known) return added;
  std::array<bool, 5> carried{};
  for (std::string_view c : SplitChars(given)) {
    const int slot = Slot(CharPhase(c));
    if (slot >= 0) carried[slot] = true;
  }
  for (Phase p : chart.suggestion)
    if (carried[Slot(p)]) added.push_back(p);
  return added;
}

std::string NameAddsText(const ChartPhases& chart, std::string_view given) {
  if (!chart.known) return {};
  std::string text = chart.missing.empty() ? Gbk("八字五行不缺，最弱的是") + PhaseListText(chart.suggestion)
                                           : Gbk("八字缺") + PhaseListText(chart.missing);
  const std::vector<Phase> added = PhasesNameAdds(chart, given);
  text += added.empty() ? Gbk("，此名未补") : Gbk("，此名补") + PhaseListText(added);
  return text;
}

std::optional<ChartPhases> DayChartPhases(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  FourPillars noon = FourPillarsOf(DateTime{year, month, day, 12, 0, 0});
  if (noon.day.empty()) return std::nullopt;
  // The day pillar changes at 23:00; the month and year pillars only at a
  // term's moment, so the first and the last minute before 23:00 tell.
  const FourPillars early = FourPillarsOf(DateTime{year, month, day, 0, 0, 0});
  const FourPillars late = FourPillarsOf(DateTime{year, month, day, 22, 59, 59});
  noon.hour.clear();
  ChartPhases phases = ChartPhasesOf(noon);
  phases.monthUncertain = early.month != late.month;
  return phases;
}

ListedBirth BirthFromNamingLists(BirthDateKind kind, int year, int month, int day, int hour) {
  ListedBirth birth;
  if (kind == BirthDateKind::kUnknown) return birth;
  birth.estimate = kind == BirthDateKind::kDueDate;
  DateTime date{year, month, day, 0, 0, 0};
  if (kind == BirthDateKind::kLunar) {
    const std::optional<DateTime> solar = GregorianOfLunar(year, month, day);
    if (!solar) {
      const bool inTable = year >= kLunarFirstYear && year <= kLunarLastYear;
      birth.status = inTable ? ListedBirth::Status::kNoSuchDate : ListedBirth::Status::kOutOfRange;
      return birth;
    }
    date = *solar;
  }
  if (!IsValidDate(date.year, date.month, date.day) || hour < 0 || hour > 24) {
    birth.status = ListedBirth::Status::kNoSuchDate;
    return birth;
  }
  const BirthChart chart = BirthChartOf(std::to_string(date.year), std::to_string(date.month),
                                        std::to_string(date.day), std::to_string(hour));
  birth.moment = chart.moment;
  birth.phases = ChartPhasesOf(chart.pillars);
  birth.status = birth.phases.known ? ListedBirth::Status::kKnown : ListedBirth::Status::kOutOfRange;
  return birth;
}

}  // namespace qorvel
