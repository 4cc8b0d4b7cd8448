// "关注列表": the liked names, one numbered row each with its score and note
// (the name's meaning as its tool tip), the evaluation of the selected name
// beside them. A name can be deleted, given a note, shared as a card; two to
// four selected names can be compared side by side; the list can be cleared,
// exported as CSV or PDF and printed. Every change is written to the settings
// at once and announced through the context; a change that cannot be saved
// is shown as an error and leaves the list as it was.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qorvel {

class BabyProfileStore;
class LikedNamesStore;
class ListPrinter;
class MessageService;
class DetailsGridView;
class ReportView;
struct LikedDetails;

class LikedNamesWindow : public QDialog {
  Q_OBJECT

 public:
  LikedNamesWindow(LikedNamesStore& liked, const BabyProfileStore& profile, MessageService& messages,
                   ListPrinter& printer, QWidget* parent = nullptr);

  // Asks where to write an export (a file dialog unless replaced, for tests
  // and tours); an empty answer cancels.
  using PathChooser =
      std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)>;
  void SetPathChooser(PathChooser chooser) { chooser_ = std::move(chooser); }

  bool ExportCsv(const QString& path);
  bool ExportPdf(const QString& path);
  // The positions (0-based) of the selected rows, in list order.
  std::vector<int> SelectedRows() const;

 private:
  void Fill();
  void ShowSelected();
  void DeleteSelected();
  void Clear();
  void SaveNote();
  void Compare();
  void Share();
  void ReportSaveFailure(const QString& reason);
  std::vector<LikedDetails> AllDetails() const;
  void ReportExportFailure(const QString& path);

  LikedNamesStore& liked_;
  const BabyProfileStore& profile_;
  MessageService& messages_;
  ListPrinter& printer_;
  PathChooser chooser_;
  QTableWidget* list_ = nullptr;
  QLineEdit* note_ = nullptr;
  QPushButton* saveNote_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* compare_ = nullptr;
  QPushButton* share_ = nullptr;
  QPushButton* exportCsv_ = nullptr;
  QPushButton* exportPdf_ = nullptr;
  QPushButton* print_ = nullptr;
  DetailsGridView* grid_ = nullptr;
  ReportView* report_ = nullptr;
};

}  // namespace qorvel
