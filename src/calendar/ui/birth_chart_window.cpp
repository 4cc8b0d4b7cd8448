/*
 * Builds the dialog's four number lists and a report view. It sets the lists to the opening
 * moment, or to 1960 with month, day and hour at their first items, and only then connects them,
 * so the setup writes at most one chart by itself. After that, every change to any list runs
 * WriteChart. WriteChart first fits the day list to the chosen year and month with the list's
 * signals blocked, then rewrites the whole chart from the four list texts.
 */
#include "calendar/ui/birth_chart_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calendar/birth_chart.h"
#include "calendar/gregorian.h"
#include "calendar/lunar_calendar.h"
#include "ui_support/report_view.h"

namespace qorvel {
namespace {

// Every year the calendar knows; without a moment the window opens on 1960.
constexpr int kFirstYear = kLunarFirstYear;
constexpr int kLastYear = kLunarLastYear;
constexpr int kOpeningYear = 1960;

// Fills the list with the numbers from `from` to `to` in order, so an item's index is its number
// minus `from`.
QComboBox* MakeCombo(QWidget* parent, const char* name, int from, int to) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromUtf8(name));
  for (int i = from; i <= to; ++i) combo->addItem(QString::number(i));
  combo->setMaxVisibleItems(16);
  return combo;
}

}  // namespace

BirthChartWindow::BirthChartWindow(QWidget* parent) : BirthChartWindow(std::nullopt, parent) {}

BirthChartWindow::BirthChartWindow(const std::optional<DateTime>& opening, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("birthChartWindow"));
  setWindowTitle(QStringLiteral("生辰八字"));
  setModal(true);
  resize(720, 660);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);

  auto* group = new QGroupBox(QStringLiteral("请输入您的出生时间："), this);
  group->setObjectName(QStringLiteral("birthTimeGroup"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(12, 8, 12, 12);
  groupLayout->setSpacing(10);

  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  const auto unit = [group](const char* text) { return new QLabel(QString::fromUtf8(text), group); };
  year_ = MakeCombo(group, "chartYearCombo", kFirstYear, kLastYear);
  // Choosing 1960 here writes no chart, because the lists are not connected yet.
  year_->setCurrentText(QString::number(kOpeningYear));
  month_ = MakeCombo(group, "chartMonthCombo", 1, 12);
  day_ = MakeCombo(group, "chartDayCombo", 1, 31);
  hour_ = MakeCombo(group, "chartHourCombo", 0, 23);
  row->addWidget(year_, 3);
  row->addWidget(unit("年"));
  row->addWidget(month_, 2);
  row->addWidget(unit("月"));
  row->addWidget(day_, 2);
  row->addWidget(unit("日"));
  row->addWidget(hour_, 2);
  row->addWidget(unit("时"));
  row->addSpacing(12);
  auto* hint = new QLabel(QStringLiteral("< = 选择时间自动为您生成生辰八字"), group);
  hint->setObjectName(QStringLiteral("chartHintLabel"));
  hint->setProperty("role", "muted");
  row->addWidget(hint);
  row->addStretch(1);
  groupLayout->addLayout(row);

  chart_ = new ReportView(group);
  chart_->setObjectName(QStringLiteral("birthChartView"));
  groupLayout->addWidget(chart_, 1);
  layout->addWidget(group);

  const bool atMoment =
      opening && opening->year >= kFirstYear && opening->year <= kLastYear && IsValidDateTime(*opening);
  if (atMoment) {
    year_->setCurrentText(QString::number(opening->year));
    month_->setCurrentIndex(opening->month - 1);
    // The day list is fitted to the opening month before the day is chosen, so day - 1 is a valid
    // index; for February 1960 the list has 29 items.
    FitDayList();
    day_->setCurrentIndex(opening->day - 1);
    // Hour items run from 0 to 23, so the index is the hour itself; minutes and seconds are
    // dropped.
    hour_->setCurrentIndex(opening->hour);
    WriteChart();
  } else {
    // Until the user chooses, the box holds the two built-in texts only.
    FitDayList();
    chart_->ShowLines(BirthChartIntro());
  }

  // These connections come last, so none of the setting above writes a chart through the signals.
  for (QComboBox* list : {year_, month_, day_, hour_})
    connect(list, &QComboBox::currentIndexChanged, this, &BirthChartWindow::WriteChart);
}

void BirthChartWindow::FitDayList() {
  // Year and month are read from the list texts. A non-positive count, or a list that already has
  // that many days, leaves the list unchanged.
  const int days = DaysInMonth(year_->currentText().toInt(), month_->currentText().toInt());
  if (days <= 0 || day_->count() == days) return;
  // Blocking the day list's signals keeps the trimming and extending from running WriteChart again
  // from inside WriteChart.
  const QSignalBlocker quiet(day_);
  const int chosen = day_->currentIndex();
  while (day_->count() > days) day_->removeItem(day_->count() - 1);
  while (day_->count() < days) day_->addItem(QString::number(day_->count() + 1));
  // Keeps the chosen day where it still exists and takes the last day otherwise: day 31 (index 30)
  // in a 29-day February becomes index 28, which is day 29.
  day_->setCurrentIndex(std::clamp(chosen, 0, days - 1));
}

void BirthChartWindow::WriteChart() {
  // Fitting first makes the day text a day of the chosen month before the four texts go to
  // WriteBirthChart.
  FitDayList();
  chart_->ShowLines(WriteBirthChart(year_->currentText().toStdString(), month_->currentText().toStdString(),
                                    day_->currentText().toStdString(), hour_->currentText().toStdString()));
}

}  // namespace qorvel
