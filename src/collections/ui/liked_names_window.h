// "关注列表": the liked names, one numbered row each, with the evaluation of
// the selected name beside them; a name can be deleted and the whole list
// cleared. Every change is written to the settings at once and announced
// through the context; a change that cannot be saved is shown as an error
// and leaves the list as it was.
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace qorvel {

class AppContext;
class DetailsGridView;
class ReportView;

class LikedNamesWindow : public QDialog {
  Q_OBJECT

 public:
  explicit LikedNamesWindow(AppContext& context, QWidget* parent = nullptr);

 private:
  void Fill();
  void ShowSelected();
  void DeleteSelected();
  void Clear();
  void ReportSaveFailure();

  AppContext& context_;
  QTableWidget* list_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* clear_ = nullptr;
  DetailsGridView* grid_ = nullptr;
  ReportView* report_ = nullptr;
};

}  // namespace qorvel
