// The five phases of a birth chart as the naming custom counts them: how
// much of each phase the eight characters hold, which phases they lack, the
// day master's phase and a simple strength judgement, and the phases a name
// could add. These are traditional customs, not science; the texts say so.
//
// How the phases are counted:
//  - each of the (up to) four heavenly stems counts 1 for its own phase;
//  - each earthly branch counts for the stems hidden in it (地支藏干), the
//    main one (本气) 1, the middle one (中气) 0.5 and the residual one (余气)
//    0.3. The hidden stems are those of the common table of the custom
//    (kHiddenStems in chart_phases.cpp, main stem first); the 1 / 0.5 / 0.3
//    weights are a widespread convention of popular five-phase counts, not
//    a rule every school shares.
// Counts are kept in tenths, so that sums and comparisons are exact.
//
// The day master (日主) is the stem of the day pillar. Its strength is
// judged by the simplest rule of the custom: the same phase (the day master
// itself included) and the phase that generates it (生扶) against all the
// rest; more is 偏强, less is 偏弱, equal is 中和.
//
// A phase counting 0 is missing (缺). The suggestion for a name is the
// missing phases, or, when none is missing, the phase(s) with the lowest
// count.
//
// Texts are GBK.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/four_pillars.h"
#include "calendar/gregorian.h"
#include "numerology/phases.h"

namespace qorvel {

// The phases in the order the counts are kept and shown: 金 木 水 火 土.
inline constexpr std::array<Phase, 5> kChartPhaseOrder = {Phase::kMetal, Phase::kWood, Phase::kWater,
                                                          Phase::kFire, Phase::kEarth};

// Weights of a branch's hidden stems, in tenths: 本气, 中气, 余气.
inline constexpr std::array<int, 3> kHiddenStemTenths = {10, 5, 3};
// Weight of a heavenly stem, in tenths.
inline constexpr int kStemTenths = 10;

enum class DayMasterStrength { kBalanced, kStrong, kWeak };

struct ChartPhases {
  // False when the pillars are empty (a moment outside the calendar's range).
  bool known = false;
  // False when the hour pillar was not given: three pillars, six characters.
  bool hourKnown = true;
  // Set by DayChartPhases when a solar term that starts a month begins on
  // the day, so that the month (at 立春 also the year) pillar depends on the
  // unknown hour.
  bool monthUncertain = false;
  // Counts in tenths, in the order of kChartPhaseOrder.
  std::array<int, 5> tenths{};
  // Phases counting 0, in the order of kChartPhaseOrder.
  std::vector<Phase> missing;
  // Phases that no character shows as its own phase but that some branch
  // hides (字面不见): they are not missing, only hidden.
  std::vector<Phase> hiddenOnly;
  std::string dayMaster;  // the day stem, for example 壬
  Phase dayPhase = Phase::kNone;
  int supportTenths = 0;  // the day master's phase and the phase that generates it
  int restTenths = 0;     // everything else
  DayMasterStrength strength = DayMasterStrength::kBalanced;
  // The phases a name should add: the missing ones, else the lowest.
  std::vector<Phase> suggestion;

  int TenthsOf(Phase phase) const;
  int TotalTenths() const;
};

// The hidden stems of a branch (one GBK character), main stem first; empty
// for any other text.
std::vector<std::string> HiddenStems(std::string_view branch);

// The phases of the pillars. An empty hour pillar counts the other three;
// an empty or malformed year, month or day pillar gives an unknown result.
ChartPhases ChartPhasesOf(const FourPillars& pillars);

// A count in tenths as the chart writes it: "3", "1.5", "0".
std::string TenthsText(int tenths);
// "金 3 木 1 水 1 火 4 土 1.6".
std::string PhaseDistributionText(const ChartPhases& chart);
// The phase names joined by "、", for example "金、水"; empty for none.
std::string PhaseListText(const std::vector<Phase>& phases);

// The section the chart window and the evaluation report show: a heading,
// the lines (distribution, missing phases, day master, suggestion, and
// notes on a missing hour or a term day), a line on how it was counted and
// a closing caution that these are customs, not science.
struct ChartPhaseSection {
  std::string heading;
  std::vector<std::string> lines;
  std::string method;
  std::string caution;
};
ChartPhaseSection ChartPhaseSectionOf(const ChartPhases& chart);

// The phases of the suggestion — the missing phases, or the lowest when
// none is missing — that the characters of a given name carry, in the
// order of kChartPhaseOrder.
std::vector<Phase> PhasesNameAdds(const ChartPhases& chart, std::string_view given);
// One line on that: "八字缺金、水，此名补金", "八字缺金，此名未补",
// "八字五行不缺，最弱的是火，此名补火". Empty for an unknown chart.
std::string NameAddsText(const ChartPhases& chart, std::string_view given);

// The phases of a date whose hour is not known: the year, month and day
// pillars at noon, with monthUncertain set when the month pillar changes
// during the day. Nothing for a date that does not exist or lies outside
// the calendar's range.
std::optional<ChartPhases> DayChartPhases(int year, int month, int day);

// How a birth date is given; the values are the positions of the forms'
// list "公历", "农历", "预产期", "未知".
enum class BirthDateKind : int { kGregorian = 0, kLunar = 1, kDueDate = 2, kUnknown = 3 };

// The chart of a birth as the forms give it: a Gregorian date (kGregorian),
// a lunar year, month and day (kLunar, converted to the Gregorian date; a
// leap month is not offered by the lists, so the ordinary month is meant),
// or a Gregorian due date (kDueDate, the result only an estimate); the hour
// 1 to 24, 24 being 0 of the next day.
struct ListedBirth {
  enum class Status { kKnown, kUnknown, kNoSuchDate, kOutOfRange };
  Status status = Status::kUnknown;
  bool estimate = false;
  DateTime moment;  // the Gregorian moment counted
  ChartPhases phases;
};
ListedBirth BirthFromNamingLists(BirthDateKind kind, int year, int month, int day, int hour);

}  // namespace qorvel
