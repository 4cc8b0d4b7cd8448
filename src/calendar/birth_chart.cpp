#include "calendar/birth_chart.h"

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "calendar/lunar_calendar.h"
#include "numerology/zodiac_sign.h"

namespace qorvel {
namespace {

// A whole text of 1 to maxDigits decimal digits, or -1.
int ReadNumber(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

BirthChart BirthChartOf(std::string_view year, std::string_view month, std::string_view day,
                        std::string_view hour) {
  BirthChart chart;
  chart.moment = {ReadNumber(year, 4), ReadNumber(month, 2), ReadNumber(day, 2), ReadNumber(hour, 2), 0, 0};
  DateTime& m = chart.moment;
  if (m.hour == 24 && IsValidDate(m.year, m.month, m.day)) {
    DateTime next{m.year, m.month, m.day + 1, 0, 0, 0};
    if (next.day > DaysInMonth(next.year, next.month)) {
      next.day = 1;
      if (++next.month > 12) {
        next.month = 1;
        ++next.year;
      }
    }
    if (IsValidDateTime(next)) {
      m = next;
      chart.hour24 = true;
    }
  }
  chart.exists = IsValidDateTime(m);
  chart.missingDay = !chart.exists && m.year >= 1 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
                     m.day <= 31 && m.hour >= 0 && m.hour <= 24;
  if (chart.hour24) {
    chart.gregorian = std::to_string(m.year) + Gbk("年") + std::to_string(m.month) + Gbk("月") +
                      std::to_string(m.day) + Gbk("日") + "0" + Gbk("时");
  } else {
    chart.gregorian = std::string(year) + Gbk("年") + std::string(month) + Gbk("月") + std::string(day) +
                      Gbk("日") + std::string(hour) + Gbk("时");
  }
  if (!chart.exists) return chart;
  chart.gregorian += "(" + WeekdayName(m.year, m.month, m.day) + ")";
  chart.lunar = LunarDateText(m.year, m.month, m.day);
  chart.animal = ZodiacAnimal(m);
  chart.sign = ZodiacSign(m.month, m.day);
  chart.pillars = FourPillarsOf(m);
  const std::string* pillars[4] = {&chart.pillars.year, &chart.pillars.month, &chart.pillars.day,
                                   &chart.pillars.hour};
  for (int i = 0; i < 4; ++i) {
    const std::string& p = *pillars[i];
    if (p.size() == 4)
      chart.elements[i] =
          ElementOf(std::string_view(p).substr(0, 2)) + ElementOf(std::string_view(p).substr(2));
    chart.nayin[i] = NayinOf(p);
  }
  chart.phases = ChartPhasesOf(chart.pillars);
  return chart;
}

std::vector<ColoredLine> BirthChartLines(const BirthChart& c) {
  std::vector<ColoredLine> lines;
  auto add = [&lines](std::string text) { lines.push_back({std::move(text), kChartLineColor}); };
  add(Gbk("公历：") + c.gregorian);
  if (!c.exists) {
    add(BuiltinText(c.missingDay ? TextRole::BirthChartNoSuchDate : TextRole::BirthChartBadMoment));
    return lines;
  }
  const std::string dash = " - ";
  const FourPillars& p = c.pillars;
  add(Gbk("农历：") + c.lunar);
  add(Gbk("属相：") + c.animal);
  add(Gbk("星座：") + c.sign);
  add(Gbk("四柱：") + p.year + Gbk("年") + dash + p.month + Gbk("月") + dash + p.day + Gbk("日") + dash +
      p.hour + Gbk("时"));
  add(Gbk("八字：") + p.year + " " + p.month + " " + p.day + " " + p.hour);
  add(Gbk("五行：") + c.elements[0] + dash + c.elements[1] + dash + c.elements[2] + dash + c.elements[3]);
  add(Gbk("纳音：") + c.nayin[0] + dash + c.nayin[1] + dash + c.nayin[2] + dash + c.nayin[3]);
  if (c.hour24) add(Gbk("注：所选的24时即次日0时，以上按次日0时排出。"));
  return lines;
}

std::vector<ColoredLine> BirthChartPhaseLines(const BirthChart& chart) {
  if (!chart.exists || !chart.phases.known) return {};
  const ChartPhaseSection section = ChartPhaseSectionOf(chart.phases);
  std::vector<ColoredLine> lines = {{section.heading, kChartHeadingColor}};
  for (const std::string& line : section.lines) lines.push_back({line, kChartLineColor});
  lines.push_back({section.method, kChartParagraphColor});
  lines.push_back({section.caution, kChartParagraphColor});
  return lines;
}

std::vector<ColoredLine> BirthChartIntro() {
  return {{BuiltinText(TextRole::BirthChartHeading), kChartHeadingColor},
          {BuiltinText(TextRole::BirthChartParagraph), kChartParagraphColor}};
}

std::vector<ColoredLine> WriteBirthChart(std::string_view year, std::string_view month, std::string_view day,
                                         std::string_view hour) {
  const BirthChart chart = BirthChartOf(year, month, day, hour);
  std::vector<ColoredLine> lines = BirthChartLines(chart);
  lines.push_back({"", kChartLineColor});
  lines.push_back({"", kChartLineColor});
  if (std::vector<ColoredLine> phases = BirthChartPhaseLines(chart); !phases.empty()) {
    for (ColoredLine& line : phases) lines.push_back(std::move(line));
    lines.push_back({"", kChartLineColor});
    lines.push_back({"", kChartLineColor});
  }
  for (ColoredLine& line : BirthChartIntro()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace qorvel
