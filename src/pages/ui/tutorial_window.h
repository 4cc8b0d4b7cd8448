// The tutorial window "教学视频": the list of tutorial videos of the
// configuration document and a web view that plays the chosen one.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

namespace qorvel {

class TutorialWindow : public QDialog {
  Q_OBJECT

 public:
  // `videos`: the configuration document's entries, "title|address" (GBK).
  explicit TutorialWindow(std::vector<std::string> videos, QWidget* parent = nullptr);

 private:
  std::vector<std::string> videos_;
};

}  // namespace qorvel
