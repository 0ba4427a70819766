#pragma once

#include <QDialog>

class QLineEdit;

namespace quillon::ui {

// The small "Scanning" window shown while a folder tree is searched for PDF files: the folder
// being searched and "&Stop".
class ScanDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ScanDialog(QWidget* parent);
    void showFolder(const QString& folder);
    bool stopped() const { return stopped_; }

  private:
    QLineEdit* folder_;
    bool stopped_ = false;
};

}  // namespace quillon::ui
