// "生辰八字": the user picks a birth year, month, day and hour and sees the
// eight-characters chart of that moment. Opened at a moment (the baby's
// birth), the lists show it and its chart is written at once; opened
// without one, the lists start at 1960-1-1 0时 and the chart is written only
// after the user's first choice. Each choice replaces the whole chart. The
// day list offers only the days of the chosen month.
#pragma once

#include <QDialog>
#include <optional>

#include "calendar/gregorian.h"

class QComboBox;

namespace qorvel {

class ReportView;

class BirthChartWindow : public QDialog {
  Q_OBJECT

 public:
  explicit BirthChartWindow(QWidget* parent = nullptr);
  // `opening`: a Gregorian moment inside the lists' years; the minutes are
  // not shown. Nothing, or a moment outside the lists, opens as above.
  BirthChartWindow(const std::optional<DateTime>& opening, QWidget* parent);

 private:
  // Keeps the day list to the days of the chosen year and month (the chosen
  // day, or the month's last day when it has fewer), without writing.
  void FitDayList();
  void WriteChart();

  QComboBox* year_ = nullptr;
  QComboBox* month_ = nullptr;
  QComboBox* day_ = nullptr;
  QComboBox* hour_ = nullptr;
  ReportView* chart_ = nullptr;
};

}  // namespace qorvel
