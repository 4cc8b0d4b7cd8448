// Message boxes through one injected service: windows never open a
// QMessageBox themselves, so tests answer every question in advance.
#pragma once

#include <QString>

class QWidget;

namespace qorvel {

class MessageService {
 public:
  virtual ~MessageService() = default;
  // An information box (information icon, OK).
  virtual void Information(QWidget* parent, const QString& title, const QString& text) = 0;
  // A warning box (warning icon, OK): input the user must correct.
  virtual void Warning(QWidget* parent, const QString& title, const QString& text) = 0;
  // An error box (error icon, OK): something failed.
  virtual void Error(QWidget* parent, const QString& title, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Question(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The service of the running program: modal QMessageBox dialogs.
class DialogMessageService final : public MessageService {
 public:
  void Information(QWidget* parent, const QString& title, const QString& text) override;
  void Warning(QWidget* parent, const QString& title, const QString& text) override;
  void Error(QWidget* parent, const QString& title, const QString& text) override;
  bool Question(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace qorvel
