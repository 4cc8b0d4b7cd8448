#include "collections/ui/liked_names_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "base/builtin_texts.h"
#include "numerology/evaluation_report.h"
#include "numerology/name_pinyin.h"
#include "ui_support/details_grid_view.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/report_view.h"

namespace qorvel {
namespace {

enum Column { kNumberColumn, kNameColumn, kColumnCount };

QString Builtin(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

}  // namespace

LikedNamesWindow::LikedNamesWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("likedNamesWindow"));
  setWindowTitle(QStringLiteral("关注列表"));

  list_ = new QTableWidget(0, kColumnCount, this);
  list_->setObjectName(QStringLiteral("likedNamesList"));
  list_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("名字")});
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(kNumberColumn, QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setMinimumWidth(200);
  if (IsFontInstalled(QStringLiteral("微软雅黑"))) {
    QFont font = list_->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    list_->setFont(font);
  }

  delete_ = new QPushButton(QStringLiteral("删除"), this);
  delete_->setObjectName(QStringLiteral("deleteButton"));
  clear_ = new QPushButton(QStringLiteral("清空列表"), this);
  clear_->setObjectName(QStringLiteral("clearButton"));

  grid_ = new DetailsGridView(this);
  grid_->setObjectName(QStringLiteral("detailsGrid"));
  grid_->ShowHeadersOnly();
  report_ = new ReportView(this);
  report_->setObjectName(QStringLiteral("reportView"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(delete_);
  buttons->addWidget(clear_);
  auto* left = new QVBoxLayout;
  left->addWidget(list_, 1);
  left->addLayout(buttons);
  auto* right = new QVBoxLayout;
  right->addWidget(grid_);
  right->addWidget(report_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);
  resize(900, 560);

  connect(list_, &QTableWidget::itemSelectionChanged, this, &LikedNamesWindow::ShowSelected);
  connect(delete_, &QPushButton::clicked, this, &LikedNamesWindow::DeleteSelected);
  connect(clear_, &QPushButton::clicked, this, &LikedNamesWindow::Clear);
  Fill();
}

void LikedNamesWindow::Fill() {
  const QSignalBlocker quiet(list_);
  list_->clearContents();
  const auto& names = context_.Liked().Names();
  list_->setRowCount(static_cast<int>(names.size()));
  for (int row = 0; row < list_->rowCount(); ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    list_->setItem(row, kNumberColumn, number);
    list_->setItem(row, kNameColumn, new QTableWidgetItem(FromGbk(names[static_cast<std::size_t>(row)])));
  }
  list_->clearSelection();
  delete_->setEnabled(false);
}

void LikedNamesWindow::ShowSelected() {
  const int row = list_->currentRow();
  const auto& names = context_.Liked().Names();
  const bool selected = !list_->selectedItems().isEmpty() && row >= 0 && row < static_cast<int>(names.size());
  delete_->setEnabled(selected);
  if (!selected) return;
  const SurnameSplit name =
      SplitSurname(names[static_cast<std::size_t>(row)], context_.GetBasicInfo().surname);
  grid_->ShowDetails(NameDetailsGrid(name.surname, name.given));
  report_->ShowLines(EvaluationReport(name.surname, name.given, 0, 0));
}

void LikedNamesWindow::DeleteSelected() {
  const int row = list_->currentRow();
  if (list_->selectedItems().isEmpty() || row < 0) return;
  const LikedChange change = context_.Liked().DeleteLikedName(static_cast<std::size_t>(row));
  Fill();
  if (change != LikedChange::Saved) {
    ReportSaveFailure();
    return;
  }
  context_.NotifyLikedNamesChanged();
}

void LikedNamesWindow::Clear() {
  if (!context_.Messages().Question(this, windowTitle(), Builtin(TextRole::LikedNamesClearQuestion))) return;
  const LikedChange change = context_.Liked().ClearLikedNames();
  Fill();
  if (change != LikedChange::Saved) {
    ReportSaveFailure();
    return;
  }
  context_.NotifyLikedNamesChanged();
}

void LikedNamesWindow::ReportSaveFailure() {
  context_.Messages().Error(this, windowTitle(), Builtin(TextRole::LikedNamesSaveFailed));
}

}  // namespace qorvel
