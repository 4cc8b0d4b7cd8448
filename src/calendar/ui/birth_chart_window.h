// "生辰八字": the user picks a birth year, month, day and hour and sees the
// eight-characters chart of that moment. The chart is written only after
// the user's first choice; each choice replaces the whole chart. The day
// list offers only the days of the chosen month.
#pragma once

#include <QDialog>

class QComboBox;

namespace qorvel {

class ReportView;

class BirthChartWindow : public QDialog {
  Q_OBJECT

 public:
  explicit BirthChartWindow(QWidget* parent = nullptr);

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
