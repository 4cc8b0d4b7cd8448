/*
 * Shows the liked names and keeps the list in step with LikedNamesStore. Fill rebuilds the table
 * from the store. Its row positions are store indices, which delete and note editing pass straight
 * back. Selecting a row shows that name's note, detail grid and evaluation report. A multi-row
 * selection enables comparison. A failed store change comes back as a ListChange with a reason,
 * and the window shows that reason after refreshing. Exports and printing rebuild every name's
 * details through AllDetails, and the path chooser can be swapped out before a button is pressed.
 */
#include "collections/ui/liked_names_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "collections/liked_details.h"
#include "collections/ui/compare_window.h"
#include "collections/ui/list_printer.h"
#include "collections/ui/share_card.h"
#include "numerology/evaluation_report.h"
#include "numerology/name_pinyin.h"
#include "session/baby_profile_store.h"
#include "session/liked_names_store.h"
#include "ui_support/details_grid_view.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/report_view.h"

namespace qorvel {
namespace {

// The list's column positions. kColumnCount gives the table its column count.
enum Column { kNumberColumn, kNameColumn, kScoreColumn, kNoteColumn, kColumnCount };

// Built-in texts come as UTF-8, unlike the GBK strings converted through FromGbk.
QString Builtin(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

QPushButton* Button(QWidget* parent, const char* text, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

// QFile::encodeName gives the file name in the local 8-bit encoding that std::filesystem expects.
std::filesystem::path PathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

LikedNamesWindow::LikedNamesWindow(LikedNamesStore& liked, const BabyProfileStore& profile,
                                   MessageService& messages, ListPrinter& printer, QWidget* parent)
    : QDialog(parent), liked_(liked), profile_(profile), messages_(messages), printer_(printer) {
  setObjectName(QStringLiteral("likedNamesWindow"));
  setWindowTitle(QStringLiteral("关注列表"));

  list_ = new QTableWidget(0, kColumnCount, this);
  list_->setObjectName(QStringLiteral("likedNamesList"));
  list_->setHorizontalHeaderLabels(
      {QStringLiteral("序号"), QStringLiteral("名字"), QStringLiteral("评分"), QStringLiteral("备注")});
  list_->verticalHeader()->hide();
  // The number, name and score columns size to their contents. The last column, the note, takes
  // the space left over.
  for (int c : {kNumberColumn, kNameColumn, kScoreColumn})
    list_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setMinimumWidth(330);
  // The font is only switched when it is installed. Otherwise the table keeps the default font.
  if (IsFontInstalled(QStringLiteral("微软雅黑"))) {
    QFont font = list_->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    list_->setFont(font);
  }

  note_ = new QLineEdit(this);
  note_->setObjectName(QStringLiteral("noteEdit"));
  note_->setPlaceholderText(QStringLiteral("备注：谁提的、长辈怎么说……"));
  // Caps the note at 200 characters before it is converted and stored.
  note_->setMaxLength(200);
  saveNote_ = Button(this, "保存备注", "saveNoteButton");
  delete_ = Button(this, "删除", "deleteButton");
  clear_ = Button(this, "清空列表", "clearButton");
  compare_ = Button(this, "对比", "compareButton");
  compare_->setToolTip(QStringLiteral("按住 Ctrl 选中两到四个名字，并排对比"));
  share_ = Button(this, "分享卡片", "shareButton");
  exportCsv_ = Button(this, "导出表格", "exportCsvButton");
  exportCsv_->setToolTip(QStringLiteral("导出为 CSV 表格（可用电子表格打开）"));
  exportPdf_ = Button(this, "导出PDF", "exportPdfButton");
  print_ = Button(this, "打印", "printButton");

  grid_ = new DetailsGridView(this);
  grid_->setObjectName(QStringLiteral("detailsGrid"));
  // Until a name is selected, the grid shows only its headers and the report stays empty.
  grid_->ShowHeadersOnly();
  report_ = new ReportView(this);
  report_->setObjectName(QStringLiteral("reportView"));

  auto* noteRow = new QHBoxLayout;
  noteRow->setSpacing(8);
  noteRow->addWidget(note_, 1);
  noteRow->addWidget(saveNote_);
  auto* buttons = new QGridLayout;
  buttons->setSpacing(8);
  buttons->addWidget(compare_, 0, 0);
  buttons->addWidget(share_, 0, 1);
  buttons->addWidget(delete_, 0, 2);
  buttons->addWidget(exportCsv_, 1, 0);
  buttons->addWidget(exportPdf_, 1, 1);
  buttons->addWidget(print_, 1, 2);
  buttons->addWidget(clear_, 2, 2);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  left->addWidget(list_, 1);
  left->addLayout(noteRow);
  left->addLayout(buttons);
  auto* right = new QVBoxLayout;
  right->addWidget(grid_);
  right->addWidget(report_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addLayout(left);
  layout->addLayout(right, 1);
  resize(1000, 620);

  // The default chooser is a save dialog. SetPathChooser replaces it, and an empty result cancels
  // the export.
  chooser_ = [](QWidget* owner, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(owner, QStringLiteral("导出喜欢的名字"), suggested, filter);
  };

  connect(list_, &QTableWidget::itemSelectionChanged, this, &LikedNamesWindow::ShowSelected);
  connect(delete_, &QPushButton::clicked, this, &LikedNamesWindow::DeleteSelected);
  connect(clear_, &QPushButton::clicked, this, &LikedNamesWindow::Clear);
  connect(saveNote_, &QPushButton::clicked, this, &LikedNamesWindow::SaveNote);
  connect(note_, &QLineEdit::returnPressed, this, &LikedNamesWindow::SaveNote);
  connect(compare_, &QPushButton::clicked, this, &LikedNamesWindow::Compare);
  connect(share_, &QPushButton::clicked, this, &LikedNamesWindow::Share);
  // The suggested file sits in the home folder. An empty path means the user cancelled, so nothing
  // is written.
  connect(exportCsv_, &QPushButton::clicked, this, [this] {
    const QString path = chooser_(this, QDir::home().filePath(QStringLiteral("喜欢的名字.csv")),
                                  QStringLiteral("CSV 表格 (*.csv)"));
    if (!path.isEmpty()) ExportCsv(path);
  });
  connect(exportPdf_, &QPushButton::clicked, this, [this] {
    const QString path = chooser_(this, QDir::home().filePath(QStringLiteral("喜欢的名字.pdf")),
                                  QStringLiteral("PDF 文档 (*.pdf)"));
    if (!path.isEmpty()) ExportPdf(path);
  });
  connect(print_, &QPushButton::clicked, this,
          [this] { printer_.PrintTableOf(this, print_, LikedListTable(AllDetails()), PrintKind::Print); });
  // The initial fill also sets which buttons start enabled.
  Fill();
}

// Recomputes each name's details from the store and the saved profile on every call, so exports
// reflect the latest notes and profile.
std::vector<LikedDetails> LikedNamesWindow::AllDetails() const {
  std::vector<LikedDetails> all;
  for (const std::string& name : liked_.Names())
    all.push_back(DetailsForName(liked_, profile_.Saved(), name));
  return all;
}

// The selection model may report rows in the order they were picked. Sorting gives list order,
// which Compare then uses as column order.
std::vector<int> LikedNamesWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void LikedNamesWindow::Fill() {
  // Blocks selection signals while rebuilding, so ShowSelected does not run against a half-filled
  // table.
  const QSignalBlocker quiet(list_);
  list_->clearContents();
  const auto& names = liked_.Names();
  list_->setRowCount(static_cast<int>(names.size()));
  for (int row = 0; row < list_->rowCount(); ++row) {
    // Table row r is store index r. Delete and SetNote rely on this when they pass currentRow to
    // the store.
    const LikedDetails d = DetailsForName(liked_, profile_.Saved(), names[static_cast<std::size_t>(row)]);
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    list_->setItem(row, kNumberColumn, number);
    auto* name = new QTableWidgetItem(FromGbk(d.fullName));
    // The tooltip is only set when there is a meaning. It shows the meaning and the glosses on
    // separate lines.
    if (!d.meaning.empty()) name->setToolTip(FromGbk(d.meaning) + QStringLiteral("\n") + FromGbk(d.glosses));
    list_->setItem(row, kNameColumn, name);
    auto* score = new QTableWidgetItem(QString::number(d.score));
    score->setTextAlignment(Qt::AlignCenter);
    list_->setItem(row, kScoreColumn, score);
    auto* note = new QTableWidgetItem(FromGbk(d.note));
    note->setToolTip(FromGbk(d.note));
    list_->setItem(row, kNoteColumn, note);
  }
  // After a rebuild nothing is selected. So the single-name actions start disabled, and the
  // list-wide actions depend only on whether any names exist.
  list_->clearSelection();
  const bool any = !names.empty();
  for (QPushButton* b : {delete_, share_, saveNote_, compare_}) b->setEnabled(false);
  note_->setEnabled(false);
  note_->clear();
  for (QPushButton* b : {exportCsv_, exportPdf_, print_, clear_}) b->setEnabled(any);
}

void LikedNamesWindow::ShowSelected() {
  const std::vector<int> rows = SelectedRows();
  const auto& names = liked_.Names();
  const int row = list_->currentRow();
  // The actions act on currentRow, so it must lie inside the store's names and exactly one row
  // must be selected. With two rows selected, only Compare can be enabled.
  const bool one = rows.size() == 1 && row >= 0 && row < static_cast<int>(names.size());
  delete_->setEnabled(one);
  share_->setEnabled(one);
  saveNote_->setEnabled(one);
  note_->setEnabled(one);
  // Compare is only enabled for 2, 3 or 4 selected rows. The same bound is checked again in
  // Compare.
  compare_->setEnabled(rows.size() >= 2 && rows.size() <= 4);
  if (!one) {
    note_->clear();
    return;
  }
  const std::string& full = names[static_cast<std::size_t>(row)];
  note_->setText(FromGbk(liked_.NoteOf(full)));
  // The full name is split using the saved profile's surname, and the grid and report are built
  // from the two parts.
  const SurnameSplit name = SplitSurname(full, profile_.Saved().surname);
  grid_->ShowDetails(NameDetailsGrid(name.surname, name.given));
  report_->ShowLines(EvaluationReport(name.surname, name.given, 0, 0));
}

void LikedNamesWindow::DeleteSelected() {
  const int row = list_->currentRow();
  if (list_->selectedItems().isEmpty() || row < 0) return;
  // The store changes first, and the table is rebuilt even on failure, so it shows whatever the
  // store now holds.
  const ListChange change = liked_.Remove(static_cast<std::size_t>(row));
  Fill();
  // A ListChange that tests false carries a reason text, which is shown as an error.
  if (!change) ReportSaveFailure(change.reason);
}

void LikedNamesWindow::Clear() {
  // Nothing is cleared unless the user confirms the question.
  if (!messages_.Question(this, windowTitle(), Builtin(TextRole::LikedNamesClearQuestion))) return;
  const ListChange change = liked_.Clear();
  Fill();
  if (!change) ReportSaveFailure(change.reason);
}

void LikedNamesWindow::SaveNote() {
  const int row = list_->currentRow();
  if (SelectedRows().size() != 1 || row < 0) return;
  // ToGbk returns nothing when a character has no GBK form. The note is then refused with a
  // warning, and the store is left untouched.
  const std::optional<std::string> note = ToGbk(note_->text());
  if (!note) {
    messages_.Warning(this, windowTitle(), QStringLiteral("备注里有无法保存的字符，请改用常用汉字。"));
    return;
  }
  const ListChange change = liked_.SetNote(static_cast<std::size_t>(row), *note);
  if (!change) {
    // The text stays in the box, so nothing typed is lost.
    ReportSaveFailure(change.reason);
    return;
  }
  // Fill clears the selection, so the edited row is selected again, which reloads its note and
  // details. The bounds check guards against the row having left the list.
  Fill();
  if (row < list_->rowCount()) list_->selectRow(row);
}

void LikedNamesWindow::Compare() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() < 2 || rows.size() > 4) return;
  std::vector<LikedDetails> details;
  for (int r : rows)
    details.push_back(DetailsForName(liked_, profile_.Saved(), liked_.Names()[static_cast<std::size_t>(r)]));
  // The comparison runs as a modal dialog that lives on the stack and is destroyed when exec
  // returns.
  CompareWindow window(printer_, std::move(details), this);
  window.exec();
}

void LikedNamesWindow::Share() {
  const int row = list_->currentRow();
  // Checks currentRow against the store's names rather than the selection, so no share card is
  // built for a row outside the list.
  if (row < 0 || row >= static_cast<int>(liked_.Names().size())) return;
  OpenShareCard(DetailsForName(liked_, profile_.Saved(), liked_.Names()[static_cast<std::size_t>(row)]),
                messages_, this);
}

bool LikedNamesWindow::ExportCsv(const QString& path) {
  const std::string csv = LikedCsv(AllDetails());
  // The file is written through WriteFileAtomically. If it fails, the user is told the path and
  // false is returned.
  if (!WriteFileAtomically(PathOf(path), csv)) {
    ReportExportFailure(path);
    return false;
  }
  return true;
}

bool LikedNamesWindow::ExportPdf(const QString& path) {
  // The export uses A4 landscape with 15 mm margins. Printing uses the portrait default.
  const QByteArray pdf = PrintTablePdf(LikedListTable(AllDetails()),
                                       QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                   QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  // An empty byte array means the PDF could not be produced, and it is reported just like a failed
  // write.
  if (pdf.isEmpty() ||
      !WriteFileAtomically(PathOf(path),
                           std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())))) {
    ReportExportFailure(path);
    return false;
  }
  return true;
}

void LikedNamesWindow::ReportExportFailure(const QString& path) {
  messages_.Error(this, windowTitle(), QStringLiteral("没有导出到“%1”，请检查该位置能否写入。").arg(path));
}

void LikedNamesWindow::ReportSaveFailure(const QString& reason) {
  messages_.Error(this, windowTitle(), reason);
}

}  // namespace qorvel
