/*
 * A window holding a list of PDF files in three columns: use flag, file name and status. Rows come
 * from picking single files, scanning folders, dropping files or folders and loading list files.
 * The list is saved to list files through the model, and when the window is closed with rows in
 * it, it is written silently to the default list file. A run is driven from outside: beginRun
 * locks the editing controls and shows progress, showProgress and setStatus report each file, and
 * endRun unlocks. While running_ is set, deletes, moves, double-clicks and drops are refused, and
 * Stop only emits stopRequested.
 */
#include "frontend/ui/BatchListWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "frontend/model/DesktopRun.h"
#include "frontend/model/Paths.h"
#include "frontend/ui/ScanDialog.h"
#include "frontend/ui/UserPrompts.h"

namespace quillon::ui {

namespace {

const QString kListFilter = QStringLiteral("List Files (*.lst);;All Files (*.*)");

// Converts the view by its length, so the text needs no terminating NUL.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "/a/b/" and "/a/b" name one folder; the root stays "/".
QString withoutTrailingSlash(QString path) {
    // For example "/a/b//" becomes "/a/b", and trailing backslashes are removed the same way; the
    // size check keeps a lone "/" intact.
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\')))
        path.chop(1);
    return path;
}

}  // namespace

BatchListWindow::BatchListWindow(UserPrompts& prompts, const QString& outputFolder, QWidget* parent)
    : QMainWindow(parent),
      prompts_(prompts),
      list_(new QTreeWidget),
      folder_(new QLineEdit),
      progress_(new QLabel),
      progressBar_(new QProgressBar),
      stop_(new QPushButton(QStringLiteral("&Stop"))),
      listFile_(QString::fromStdString(model::defaultListFile())) {
    setWindowTitle(QStringLiteral("Prepare batch list"));
    setObjectName(QStringLiteral("batchListWindow"));
    setAcceptDrops(true);

    list_->setObjectName(QStringLiteral("batchList"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Use"), QStringLiteral("Filename"), QStringLiteral("Status")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsMovable(true);
    list_->header()->setStretchLastSection(true);
    // Widths are given for 96 DPI and scaled, so at 144 DPI the Use column is 82 * 144 / 96 = 123
    // pixels.
    list_->setColumnWidth(0, 82 * logicalDpiX() / 96);
    list_->setColumnWidth(1, 385 * logicalDpiX() / 96);
    list_->setColumnWidth(2, 90 * logicalDpiX() / 96);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid); }"));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { cycleUse(item); });
    connect(list_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu appears only over a non-empty selection; its actions are the same slots as the
        // Action menu, each with its own running_ check.
        if (list_->selectedItems().isEmpty()) return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("&Delete"), this, &BatchListWindow::deleteSelected);
        menu.addAction(QStringLiteral("&Move Up"), this, [this] { moveSelected(-1); });
        menu.addAction(QStringLiteral("&Move Down"), this, [this] { moveSelected(1); });
        menu.exec(list_->viewport()->mapToGlobal(at));
    });

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->addWidget(list_, 0, 0, 1, 4);
    auto* clear = new QPushButton(QStringLiteral("&Clear ALL"));
    clear->setObjectName(QStringLiteral("clearAll"));
    // Clear ALL empties the list directly with no running_ check; during a run it is disabled
    // through lockedDuringRun_ instead.
    connect(clear, &QPushButton::clicked, list_, &QTreeWidget::clear);
    grid->addWidget(new QLabel(QStringLiteral("Drag and drop files into list")), 1, 0, 1, 3);
    grid->addWidget(clear, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Output to folder:")), 2, 0);
    folder_->setObjectName(QStringLiteral("outputFolder"));
    grid->addWidget(folder_, 2, 1, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("Browse"));
    browse->setObjectName(QStringLiteral("browseFolder"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen =
            chooseFolder(QStringLiteral("Folder to save documents to..."), folder_->text());
        if (!chosen.isEmpty()) folder_->setText(chosen);
    });
    grid->addWidget(browse, 2, 3);
    grid->addWidget(
        new QLabel(QStringLiteral("Note: to process above list click 'Process List' in previous menu")), 3, 0,
        1, 3);
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("closeList"));
    connect(close, &QPushButton::clicked, this, &BatchListWindow::closeList);
    grid->addWidget(close, 3, 3);
    progress_->setObjectName(QStringLiteral("runProgress"));
    grid->addWidget(progress_, 4, 0, 1, 2);
    grid->addWidget(progressBar_, 4, 2);
    stop_->setObjectName(QStringLiteral("stopRun"));
    connect(stop_, &QPushButton::clicked, this, [this] {
        // Stop disables itself, so one click per run emits the request once; beginRun enables it
        // again.
        stop_->setEnabled(false);
        emit stopRequested();
    });
    grid->addWidget(stop_, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);
    // The progress label, bar and Stop button stay hidden until a run begins.
    setProgressShown(false);
    // The menu bar is locked as a whole, so every File and Action entry is unavailable during a
    // run.
    lockedDuringRun_ = {clear, folder_, browse, menuBar()};

    buildMenus();
    // An empty folder argument falls back to the home folder.
    folder_->setText(outputFolder.isEmpty() ? QString::fromStdString(model::homeFolder()) : outputFolder);
    resize(640 * logicalDpiX() / 96, 420 * logicalDpiY() / 96);
}

void BatchListWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Add a Single PDF File to List"), this, &BatchListWindow::addSingleFile);
    file->addAction(QStringLiteral("&Scan for files"), this, &BatchListWindow::scanForFiles);
    file->addAction(QStringLiteral("Load List"), this, [this] { loadList(false); });
    file->addAction(QStringLiteral("Append List"), this, [this] { loadList(true); });
    file->addAction(QStringLiteral("Save List"), this, &BatchListWindow::saveList);
    file->addAction(QStringLiteral("SaveAs List"), this, &BatchListWindow::saveListAs);
    file->addAction(QStringLiteral("&Exit"), this, &BatchListWindow::closeList);
    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    action->addAction(QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete), this,
                      &BatchListWindow::deleteSelected);
    // Ctrl+A and Ctrl+Z move the topmost selected row up and down.
    action->addAction(QStringLiteral("&Move Up"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                      [this] { moveSelected(-1); });
    action->addAction(QStringLiteral("&Move Down"), QKeySequence(Qt::CTRL | Qt::Key_Z), this,
                      [this] { moveSelected(1); });
    // Visiting the rows has no further effect.
    action->addAction(QStringLiteral("Open All"), this, [] {});
    action->addAction(QStringLiteral("Open All in Reverse"), this, [] {});
}

std::vector<model::BatchRow> BatchListWindow::rows() const {
    std::vector<model::BatchRow> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        // Columns are read by logical index, so dragging header sections into a new order does not
        // change the order of use, filename and status.
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        out.push_back(
            {item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString()});
    }
    return out;
}

void BatchListWindow::setRows(const std::vector<model::BatchRow>& rows) {
    // Replaces all rows, putting the three fields into the columns in the same order that rows()
    // reads them.
    list_->clear();
    for (const model::BatchRow& row : rows)
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(row.use),
                                                               QString::fromStdString(row.filename),
                                                               QString::fromStdString(row.status)}));
}

int BatchListWindow::rowCount() const {
    return list_->topLevelItemCount();
}

void BatchListWindow::addRow(const QString& path) {
    // A new row starts as used and ready, whatever the file's extension.
    list_->addTopLevelItem(new QTreeWidgetItem(QStringList{q(model::kUseYes), path, q(model::kStatusReady)}));
}

void BatchListWindow::setStatus(int row, const QString& status) {
    // A row number outside the list finds no item and is ignored; the status is trimmed of
    // surrounding whitespace.
    if (QTreeWidgetItem* item = list_->topLevelItem(row)) item->setText(2, status.trimmed());
}

QString BatchListWindow::outputFolder() const {
    return folder_->text();
}

void BatchListWindow::setOutputFolder(const QString& folder) {
    folder_->setText(folder);
}

QString BatchListWindow::chooseFolder(const QString& caption, const QString& start) {
    const QString chosen = prompts_.folder(this, caption, start);
    // An empty result means the dialog was cancelled and is passed on as it is.
    return chosen.isEmpty() ? chosen : withoutTrailingSlash(chosen);
}

void BatchListWindow::addSingleFile() {
    const QString name =
        prompts_.openFileName(this, QStringLiteral("Add PDF File (Don't forget you can use drag and drop)"),
                              QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("PDF"));
    if (!name.isEmpty()) addRow(name);
}

void BatchListWindow::scanForFiles() {
    const QString chosen = chooseFolder(QStringLiteral("Drive or Directory to load..."), lastScanned_);
    if (chosen.isEmpty()) return;
    // The chosen folder becomes the starting folder of the next scan.
    lastScanned_ = chosen;
    scan(chosen);
    // The message is shown after every scan, even a stopped one or one that added nothing.
    prompts_.inform(this, q(model::kCaption), QStringLiteral("Files Loaded"));
}

void BatchListWindow::scan(const QString& folder) {
    ScanDialog dialog(this);
    dialog.show();
    // The first callback shows the folder being searched and processes pending events so the
    // dialog's stop can be clicked, answering false once it has been; the second adds a row for
    // each path it is given.
    model::scanFolder(
        folder.toStdString(),
        [&](const std::string& searching) {
            dialog.showFolder(QString::fromStdString(searching));
            QApplication::processEvents();
            return !dialog.stopped();
        },
        [&](const std::string& pdf) { addRow(QString::fromStdString(pdf)); });
    // Widens the file name column to fit the added paths.
    list_->resizeColumnToContents(1);
}

void BatchListWindow::addDropped(const QStringList& paths) {
    // Drops during a run are ignored; folders are scanned, and everything else becomes a row
    // without any check of its type.
    if (running_) return;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            scan(path);
        else
            addRow(path);
    }
}

void BatchListWindow::loadList(bool append) {
    const QString name =
        prompts_.openFileName(this, QStringLiteral("Open List File"), kListFilter, QStringLiteral("LST"));
    if (name.isEmpty()) return;
    // The chosen name becomes the list file before it is read, so it stays the target of Save List
    // even when the read fails.
    listFile_ = name;
    const auto read = model::readListFile(name.toStdString());
    if (!read) {
        prompts_.inform(this, q(model::kCaption), QStringLiteral("Can't open :") + name);
        return;
    }
    if (!append) list_->clear();
    // Appending keeps the rows already shown and adds the file's rows after them; loading replaces
    // them.
    std::vector<model::BatchRow> all = append ? rows() : std::vector<model::BatchRow>{};
    all.insert(all.end(), read->begin(), read->end());
    setRows(all);
}

void BatchListWindow::writeListFile(bool quiet) {
    model::createParentFolder(listFile_.toStdString());
    if (!model::saveListFile(listFile_.toStdString(), rows())) {
        prompts_.inform(this, q(model::kCaption), QStringLiteral("Can't save to :") + listFile_);
        return;
    }
    // quiet hides only the success message; a failure is always reported.
    if (!quiet) prompts_.inform(this, q(model::kCaption), QStringLiteral("List saved to file: ") + listFile_);
}

void BatchListWindow::saveList() {
    // Saving to the default list file is quiet, while any other file is confirmed with a message.
    writeListFile(listFile_ == QString::fromStdString(model::defaultListFile()));
}

void BatchListWindow::saveListAs() {
    const QString name =
        prompts_.saveFileName(this, QStringLiteral("Save List File"), kListFilter, QStringLiteral("LST"));
    if (name.isEmpty()) return;
    listFile_ = name;
    // If the chosen name equals the default list file, this save is quiet too.
    saveList();
}

void BatchListWindow::closeList() {
    if (rowCount() > 0) {
        // A non-empty list is saved silently to the default list file, which also becomes the
        // current list file; an empty list leaves that file untouched, and the window is only
        // hidden.
        listFile_ = QString::fromStdString(model::defaultListFile());
        writeListFile(true);
    }
    hide();
}

void BatchListWindow::closeEvent(QCloseEvent* event) {
    if (rowCount() > 0) {
        // Makes the same save as closeList for a close from the title bar; the close is always
        // accepted.
        listFile_ = QString::fromStdString(model::defaultListFile());
        writeListFile(true);
    }
    event->accept();
}

void BatchListWindow::deleteSelected() {
    if (running_) return;
    // Deleting a QTreeWidgetItem also removes it from the tree; the loop walks the list that
    // selectedItems returned beforehand.
    for (QTreeWidgetItem* item : list_->selectedItems())
        delete item;
}

void BatchListWindow::moveSelected(int by) {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (running_ || selected.isEmpty()) return;
    // Only the topmost selected row moves, by one place: with rows 0 to 4 and rows 2 and 4
    // selected, moving up puts row 2 at index 1 and leaves only it selected.
    int first = list_->topLevelItemCount();
    for (QTreeWidgetItem* item : selected)
        first = std::min(first, list_->indexOfTopLevelItem(item));
    // The selection is cleared even when the move then proves impossible, as when moving the first
    // row up or the last row down.
    list_->clearSelection();
    const int target = first + by;
    if (list_->topLevelItemCount() < 2 || target < 0 || target >= list_->topLevelItemCount()) return;
    // takeTopLevelItem detaches the item without deleting it, so the same item is reinserted at
    // target.
    QTreeWidgetItem* item = list_->takeTopLevelItem(first);
    list_->insertTopLevelItem(target, item);
    item->setSelected(true);
    list_->setCurrentItem(item);
}

void BatchListWindow::cycleUse(QTreeWidgetItem* item) {
    if (running_ || item == nullptr) return;
    model::BatchRow row{item->text(0).toStdString(), item->text(1).toStdString(),
                        item->text(2).toStdString()};
    // BatchRow::cycleUse decides the next use value and status; only columns 0 and 2 are written
    // back.
    row.cycleUse();
    item->setText(0, QString::fromStdString(row.use));
    item->setText(2, QString::fromStdString(row.status));
}

void BatchListWindow::beginRun() {
    running_ = true;
    for (QWidget* w : lockedDuringRun_)
        w->setEnabled(false);
    progress_->clear();
    progressBar_->setValue(0);
    stop_->setEnabled(true);
    // Every run starts with an empty label, a zero bar and Stop enabled, whatever the last run
    // left behind.
    setProgressShown(true);
}

void BatchListWindow::showProgress(int n, int total, const QString& name) {
    // The bar counts finished files: for file 3 of 10 it shows 2 of 10, while the label reads
    // "File 3 of 10: " and the bare file name.
    progress_->setText(QStringLiteral("File %1 of %2: %3").arg(n).arg(total).arg(QFileInfo(name).fileName()));
    progressBar_->setRange(0, total);
    progressBar_->setValue(n - 1);
}

void BatchListWindow::endRun() {
    running_ = false;
    for (QWidget* w : lockedDuringRun_)
        w->setEnabled(true);
    // Hides the progress widgets again; the statuses from the run stay in the list.
    setProgressShown(false);
}

void BatchListWindow::setProgressShown(bool shown) {
    progress_->setVisible(shown);
    progressBar_->setVisible(shown);
    stop_->setVisible(shown);
}

void BatchListWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted, so plain text cannot be dropped.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BatchListWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    addDropped(paths);
    event->acceptProposedAction();
}

}  // namespace quillon::ui
