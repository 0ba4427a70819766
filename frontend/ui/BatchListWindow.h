#pragma once

#include <QMainWindow>
#include <vector>

#include "frontend/model/BatchList.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon::ui {

class UserPrompts;

// "Prepare batch list": the files of a batch (Use, Filename, Status) and the folder their outputs go
// to. Files come from the file dialog, from files and folders dropped on the window, from a folder
// scan or from list files (".lst"). While a batch runs the list is locked and the window shows
// which file is being processed, with "&Stop".
class BatchListWindow : public QMainWindow {
    Q_OBJECT
  public:
    BatchListWindow(UserPrompts& prompts, const QString& outputFolder, QWidget* parent);

    std::vector<model::BatchRow> rows() const;
    void setRows(const std::vector<model::BatchRow>& rows);
    int rowCount() const;
    void addRow(const QString& path);
    void setStatus(int row, const QString& status);
    QString outputFolder() const;
    void setOutputFolder(const QString& folder);
    QString listFileName() const { return listFile_; }

    // Scans `folder` for PDF files with the "Scanning" window; every one found becomes a row.
    void scan(const QString& folder);
    // Adds dropped paths: folders are scanned, anything else becomes a row.
    void addDropped(const QStringList& paths);

    // While a batch runs: the list is locked and the progress line shown.
    void beginRun();
    void showProgress(int n, int total, const QString& name);
    void endRun();

    // File menu and buttons.
    void addSingleFile();
    void scanForFiles();
    void loadList(bool append);
    void saveList();
    void saveListAs();
    void closeList();
    // Action menu.
    void deleteSelected();
    void moveSelected(int by);
    void cycleUse(QTreeWidgetItem* item);

  signals:
    void stopRequested();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void setProgressShown(bool shown);
    void writeListFile(bool quiet);
    QString chooseFolder(const QString& caption, const QString& start);

    UserPrompts& prompts_;
    QTreeWidget* list_;
    QLineEdit* folder_;
    QLabel* progress_;
    QProgressBar* progressBar_;
    QPushButton* stop_;
    QList<QWidget*> lockedDuringRun_;
    QString listFile_;
    QString lastScanned_;
    bool running_ = false;  // rows keep their places while a batch writes their statuses
};

}  // namespace quillon::ui
