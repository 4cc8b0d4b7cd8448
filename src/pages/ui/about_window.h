// The about window "关于我们": the publisher's about page in a web view.
#pragma once

#include <QDialog>
#include <string>

namespace qorvel {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  // `aboutAddress`: the configuration document's about address (GBK); empty
  // leaves the window blank.
  explicit AboutWindow(std::string aboutAddress, QWidget* parent = nullptr);

 private:
  std::string aboutAddress_;
};

}  // namespace qorvel
