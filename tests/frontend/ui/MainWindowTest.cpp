// The desktop program's windows driven as a person would, on the offscreen platform, with the
// engine built beside the tests.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "frontend/ui/BatchListWindow.h"
#include "frontend/ui/MainWindow.h"
#include "tests/frontend/ui/ScriptedPrompts.h"

using quillon::test::ScriptedPrompts;
using quillon::ui::BatchListWindow;
using quillon::ui::MainWindow;
using Answer = quillon::ui::UserPrompts::Answer;

namespace {

// Folder of real-world PDFs given at build time; tests that need it skip when its `MANIFEST.tsv`
// is absent.
const QString kCorpus = QStringLiteral(QUILLON_CORPUS_DIR);

// Runs `qpdf --check` on the file, waits up to 60 seconds and returns the exit code; the tests
// require 0.
int qpdfCheck(const QString& file) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    qpdf.waitForFinished(60000);
    return qpdf.exitCode();
}

}  // namespace

// `init` gives each slot a fresh `MainWindow` and `ScriptedPrompts`, and `cleanup` destroys them.
// The prompts object stands in for dialogs: it records messages and questions as "title|text"
// strings and hands out the scripted `answers` and `files` in turn.
class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Owned raw pointers; the window keeps a reference to the prompts, so `cleanup` deletes the
    // window first.
    ScriptedPrompts* prompts_ = nullptr;
    MainWindow* window_ = nullptr;

    // Looks a widget up by object name under the main window or under `in` (the batch list window
    // is a separate top-level widget). A missing name aborts the run with `qFatal` instead of
    // dereferencing null.
    template <class T>
    T* find(const char* name, QWidget* in = nullptr) {
        T* widget = (in ? in : window_)->findChild<T*>(QLatin1String(name));
        if (widget == nullptr) qFatal("no widget %s", name);
        return widget;
    }
    // `setCurrentIndex` does not emit `activated`, which Qt sends only for user picks, so it is
    // emitted by hand to run the window's handlers as a click would.
    void choose(const char* comboName, int index) {
        auto* combo = find<QComboBox>(comboName);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Returns an empty string when no message was shown, so comparisons fail cleanly instead of
    // indexing an empty list.
    QString lastMessage() const {
        return prompts_->messages.isEmpty() ? QString() : prompts_->messages.last();
    }

  private slots:
    void initTestCase() {
        // Settings and lists go to a private home; the engine is the one built beside the tests.
        qputenv("HOME", home_.path().toUtf8());
        // The window saves `Default.qsf` under `config/quillon` and the default list under
        // `data/quillon`. The last two tests read those files back from here.
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
        qputenv("QUILLON_REGISTRY", "/nonexistent/quillon-ui-registry");
        qputenv("QUILLON_MODULE", QUILLON_MODULE_FILE);
        qputenv("QUILLON_TRACE", "off");
    }
    // Waits until the window is exposed so that `isVisible` checks and the geometry used by
    // `dropFiles` reflect a shown window.
    void init() {
        prompts_ = new ScriptedPrompts;
        window_ = new MainWindow(*prompts_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() {
        delete window_;
        delete prompts_;
    }

    // Joins any startup messages into the failure text so an unexpected prompt is visible in the
    // log.
    void startsWithTheEngineAndTheDefaults() {
        QVERIFY2(prompts_->messages.isEmpty(), qPrintable(prompts_->messages.join('\n')));
        QCOMPARE(find<QComboBox>("processType")->currentText(), QStringLiteral("Add new text with link"));
        QCOMPARE(find<QLineEdit>("preview")->text(), QStringLiteral("click here"));
        QCOMPARE(find<QComboBox>("fontName")->count(), 161);
        QCOMPARE(find<QLineEdit>("degrees")->toolTip(),
                 QStringLiteral("Enter degrees angle of text from 0 to 360"));
    }

    // Indexes follow the combo's item order. Each process type shows or hides fields, relabels
    // them and changes the preview text.
    void processTypeShowsItsFields() {
        choose("processType", 8);  // Report all links
        QVERIFY(find<QLineEdit>("reportFile")->isVisible());
        QVERIFY(find<QPushButton>("textBrowse")->isVisible());
        QVERIFY(find<QPushButton>("textView")->isVisible());
        QVERIFY(!find<QComboBox>("stampText")->isVisible());
        QVERIFY(!find<QComboBox>("link")->isVisible());
        QCOMPARE(find<QLabel>("textLabel")->text(), QStringLiteral("Report:"));
        QCOMPARE(find<QLineEdit>("preview")->text(), QString());

        choose("processType", 6);  // Change link or part of to new part of link
        QCOMPARE(find<QLabel>("textLabel")->text(), QStringLiteral("Link:"));
        QCOMPARE(find<QLabel>("linkLabel")->text(), QStringLiteral("New Link:"));
        QVERIFY(find<QLineEdit>("oldLink")->isVisible());
        QVERIFY(find<QComboBox>("link")->isVisible());
        QVERIFY(!find<QLineEdit>("reportFile")->isVisible());
        QVERIFY(!find<QPushButton>("textBrowse")->isVisible());

        choose("processType", 2);  // Match text from text file list and add link
        QCOMPARE(find<QLabel>("textLabel")->text(), QStringLiteral("Text File:"));
        QVERIFY(find<QLineEdit>("textListFile")->isVisible());
        QCOMPARE(find<QLineEdit>("preview")->text(), QStringLiteral("<use text in file>"));

        choose("processType", 0);
        QVERIFY(find<QComboBox>("stampText")->isVisible());
        find<QComboBox>("stampText")->setCurrentText(QStringLiteral("[FILETITLE] [YYYY]"));
        // The year is read at run time because the preview expands `[YYYY]` to the current year
        // and `[FILETITLE]` to "sample".
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(find<QLineEdit>("preview")->text(), QStringLiteral("sample ") + year);
    }

    // With `fromTop` ticked, Top Right sets 780/560 without asking. The middle presets ask about
    // centering: No keeps 280 with left alignment, while Yes sets horizontal to -1, ticks centre
    // alignment and `fromLeft`, and reports the change.
    void presetsAndTheCenterQuestion() {
        find<QCheckBox>("fromTop")->click();
        // Clears the note that ticking `fromTop` produces, so only messages from the presets
        // remain.
        prompts_->messages.clear();
        choose("position", 4);  // Top Right
        QCOMPARE(find<QLineEdit>("vertical")->text(), QStringLiteral("780"));
        QCOMPARE(find<QLineEdit>("horizontal")->text(), QStringLiteral("560"));
        QVERIFY(find<QCheckBox>("fromTop")->isChecked());
        QVERIFY(prompts_->questions.isEmpty());

        // Each question consumes the next scripted answer in order.
        prompts_->answers = {Answer::No};
        choose("position", 5);  // Top Middle, answered No
        QCOMPARE(find<QLineEdit>("horizontal")->text(), QStringLiteral("280"));
        QVERIFY(find<QCheckBox>("alignLeft")->isChecked());

        prompts_->answers = {Answer::Yes};
        choose("position", 2);  // Bottom Middle, answered Yes
        QCOMPARE(prompts_->questions.last(),
                 QStringLiteral("Center Text|Do you want to always center by page width ?"));
        QCOMPARE(find<QLineEdit>("vertical")->text(), QStringLiteral("10"));
        QCOMPARE(find<QLineEdit>("horizontal")->text(), QStringLiteral("-1"));
        QVERIFY(find<QCheckBox>("alignCenter")->isChecked());
        QVERIFY(!find<QCheckBox>("alignLeft")->isChecked());
        QVERIFY(!find<QCheckBox>("alignRight")->isChecked());
        QVERIFY(find<QCheckBox>("fromLeft")->isChecked());
        QCOMPARE(lastMessage(),
                 QStringLiteral("Quillon SA|The Align Text checkbox is now set to Center also"));
        QCOMPARE(find<QComboBox>("position")->currentText(), QStringLiteral("Bottom Middle"));
    }

    // `fromLeft`/`fromRight` and `fromTop`/`fromBottom` act as exclusive pairs: unticking one
    // ticks the other silently, while ticking one shows a note. Ticking `alignRight` clears
    // `alignLeft`, and unticking it leaves no alignment ticked.
    void measureAndAlignPairs() {
        prompts_->messages.clear();
        find<QCheckBox>("fromLeft")->click();  // unticked
        QVERIFY(find<QCheckBox>("fromRight")->isChecked());
        QVERIFY(prompts_->messages.isEmpty());
        find<QCheckBox>("fromLeft")->click();  // ticked again
        QVERIFY(!find<QCheckBox>("fromRight")->isChecked());
        QCOMPARE(lastMessage(),
                 QStringLiteral(
                     "Quillon SA|Note: all from left positions will be from the left hand page margin."));
        find<QCheckBox>("fromTop")->click();
        QVERIFY(!find<QCheckBox>("fromBottom")->isChecked());
        QVERIFY(lastMessage().contains("from the top page margin"));

        find<QCheckBox>("alignRight")->click();
        QVERIFY(find<QCheckBox>("alignRight")->isChecked());
        QVERIFY(!find<QCheckBox>("alignLeft")->isChecked());
        find<QCheckBox>("alignRight")->click();
        QVERIFY(!find<QCheckBox>("alignLeft")->isChecked() && !find<QCheckBox>("alignRight")->isChecked() &&
                !find<QCheckBox>("alignCenter")->isChecked());
    }

    // Each bad value makes `readForm` fail with exactly one message. Restoring the old text must
    // make it pass again, so every case starts from a valid form.
    void validationMessages() {
        struct Case {
            const char* field;
            const char* text;
            const char* message;
        };
        const Case cases[] = {
            {"degrees", "400", "Please enter an integer between 0 and 360."},
            {"fontSize", "big", "Please enter a number."},
            {"extendWidth", "1.5", "Please enter an integer."},
            {"vertical", "", "Please enter a number."},
        };
        for (const Case& c : cases) {
            prompts_->messages.clear();
            const QString before = find<QLineEdit>(c.field)->text();
            find<QLineEdit>(c.field)->setText(QLatin1String(c.text));
            QVERIFY(!window_->readForm());
            QCOMPARE(prompts_->messages,
                     QStringList{QStringLiteral("Quillon SA|") + QLatin1String(c.message)});
            find<QLineEdit>(c.field)->setText(before);
            QVERIFY(window_->readForm());
        }
        // A rejected degrees value never reaches `settings()`, which still holds 0.
        find<QLineEdit>("degrees")->setText("400");
        window_->readForm();
        QCOMPARE(window_->settings().degrees, 0);
    }

    // The drop position decides the target: a point inside the output field sets the output name,
    // while a point near the bottom puts the first path into input.
    void droppedFiles() {
        QTemporaryDir dir;
        const QString file = dir.filePath("dropped.pdf");
        QFile(file).open(QIODevice::WriteOnly);
        auto* output = find<QLineEdit>("output");
        // `mapTo` turns a point 5 px in and halfway down the output field into window coordinates.
        window_->dropFiles({file}, output->mapTo(window_, QPoint(5, output->height() / 2)));
        QCOMPARE(output->text(), file);
        window_->dropFiles({file, dir.path()}, QPoint(5, window_->height() - 5));
        QCOMPARE(find<QLineEdit>("input")->text(), file);

        // `prepareList` creates the batch list window that `batchList()` returns;
        // `applyAsksAboutTheBatchList` shows it becomes null again once the list is dropped.
        window_->prepareList();
        BatchListWindow* list = window_->batchList();
        QDir(dir.path()).mkpath("sub/.hidden");
        for (const char* name :
             {"sub/a.pdf", "sub/B.PDF", "sub/c.pdf.bak", "sub/notes.txt", "sub/.hidden/d.pdf"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        // The folder is expanded without filtering by extension but skips the hidden subfolder.
        // Rows come out in byte order (uppercase first), and `notes.txt` appears once even though
        // it was dropped both inside the folder and on its own.
        list->addDropped({dir.filePath("sub"), dir.filePath("sub/notes.txt")});
        QStringList names;
        for (const auto& row : list->rows())
            names << QFileInfo(QString::fromStdString(row.filename)).fileName();
        QCOMPARE(names, (QStringList{"B.PDF", "a.pdf", "c.pdf.bak", "notes.txt"}));
        QCOMPARE(QString::fromStdString(list->rows()[0].status), QStringLiteral("Ready."));
    }

    // `scanForFiles` takes a folder from the prompts' file choices and adds the PDFs found in it
    // and below it, not `notes.txt`. The trailing slash does not leak into row names. With no
    // choice left, it shows nothing.
    void scanForFilesWithTheScanningWindow() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("deeper");
        for (const char* name : {"a.pdf", "notes.txt", "deeper/b.pdf"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        window_->prepareList();
        BatchListWindow* list = window_->batchList();
        prompts_->files = {dir.path() + "/"};
        list->scanForFiles();
        QCOMPARE(lastMessage(), QStringLiteral("Quillon SA|Files Loaded"));
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(QString::fromStdString(list->rows()[1].filename), dir.filePath("deeper/b.pdf"));
        // No folder chosen: nothing happens.
        prompts_->messages.clear();
        list->scanForFiles();
        QVERIFY(prompts_->messages.isEmpty());
    }

    // Moving the first row up changes nothing but clears the selection; moving it down swaps rows
    // 0 and 1. After three `cycleUse` steps, the row reads Yes and its status is Ready.
    void batchListRows() {
        window_->prepareList();
        BatchListWindow* list = window_->batchList();
        for (const char* name : {"/x/1.pdf", "/x/2.pdf", "/x/3.pdf"})
            list->addRow(QLatin1String(name));
        auto* tree = find<QTreeWidget>("batchList", list);
        tree->topLevelItem(0)->setSelected(true);
        list->moveSelected(-1);  // the first row cannot move up
        QCOMPARE(QString::fromStdString(list->rows()[0].filename), QStringLiteral("/x/1.pdf"));
        QVERIFY(tree->selectedItems().isEmpty());
        tree->topLevelItem(0)->setSelected(true);
        list->moveSelected(1);
        QCOMPARE(QString::fromStdString(list->rows()[1].filename), QStringLiteral("/x/1.pdf"));
        for (int i = 0; i < 3; ++i)
            list->cycleUse(tree->topLevelItem(0));
        QCOMPARE(QString::fromStdString(list->rows()[0].use), QStringLiteral("Yes"));
        QCOMPARE(QString::fromStdString(list->rows()[0].status), QStringLiteral("Ready."));

        // Closing with rows saves the list to the default list file, silently.
        prompts_->messages.clear();
        find<QPushButton>("closeList", list)->click();
        QVERIFY(!list->isVisible());
        QVERIFY(prompts_->messages.isEmpty());
        QFile saved(home_.path() + "/data/quillon/default.lst");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Each row is saved in list order as its filename followed by two empty `|`-separated
        // fields and CRLF.
        QCOMPARE(saved.readAll(), QByteArray("/x/2.pdf||\r\n/x/1.pdf||\r\n/x/3.pdf||\r\n"));

        // Load List reads the rows back.
        prompts_->files = {saved.fileName()};
        list->loadList(false);
        QCOMPARE(list->rowCount(), 3);
    }

    // With a list present, `applyLink` asks whether to process it. Cancel keeps the list and does
    // nothing; No drops the list and runs the single input-to-output job.
    void applyAsksAboutTheBatchList() {
        window_->prepareList();
        window_->batchList()->addRow("/x/1.pdf");
        prompts_->answers = {Answer::Cancel};
        window_->applyLink();
        QCOMPARE(prompts_->questions.last(),
                 QStringLiteral("Process|Do you wish to process batch list now ?"));
        QVERIFY(window_->batchList() != nullptr);

        // No: the list is dropped and the one file is run.
        QTemporaryDir dir;
        find<QLineEdit>("input")->setText(QStringLiteral(QUILLON_SOURCE_DIR "/samples/sample.pdf"));
        find<QLineEdit>("output")->setText(dir.filePath("single.pdf"));
        prompts_->answers = {Answer::No};
        prompts_->messages.clear();
        window_->applyLink();
        QVERIFY(window_->batchList() == nullptr);
        // The job runs in the background, so the test polls for up to 20 s until the one
        // completion message arrives.
        QTRY_COMPARE_WITH_TIMEOUT(prompts_->messages.size(), 1, 20000);
        QCOMPARE(lastMessage(), "Quillon SA|Done!\n\nOutput file: " + dir.filePath("single.pdf") + "\n\n");
        QCOMPARE(qpdfCheck(dir.filePath("single.pdf")), 0);
    }

    void processListWithoutAList() {
        window_->processBatchList();
        QCOMPARE(lastMessage(), QStringLiteral("Quillon SA|You must prepare a list first or load one"));
    }

    // A list naming a file that does not exist gets "file error" for that row and writes no output
    // for it. The other rows finish as Done in the `stamped` folder and must pass qpdf.
    void batchRunOverCorpusFiles() {
        if (!QFile::exists(kCorpus + "/MANIFEST.tsv")) QSKIP("no corpus of real-world PDFs on this machine");
        QTemporaryDir out;
        window_->prepareList();
        BatchListWindow* list = window_->batchList();
        const QStringList files = {"fpdf2-hyperlinks.pdf", "deb-gofpdf-pagebox.pdf", "missing-file.pdf",
                                   "pdfa-link-appearances.pdf"};
        for (const QString& f : files)
            list->addRow(kCorpus + "/" + f);
        list->setOutputFolder(out.filePath("stamped"));
        find<QComboBox>("stampText")->setCurrentText("[FILETITLE] [DD]");
        prompts_->messages.clear();
        window_->processBatchList();
        QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), QStringLiteral("Quillon SA|Done."), 60000);
        const auto rows = list->rows();
        QCOMPARE(QString::fromStdString(rows[0].status), QStringLiteral("Done"));
        QCOMPARE(QString::fromStdString(rows[1].status), QStringLiteral("Done"));
        QCOMPARE(QString::fromStdString(rows[2].status), QStringLiteral("file error"));
        QCOMPARE(QString::fromStdString(rows[3].status), QStringLiteral("Done"));
        for (const QString& f : {files[0], files[1], files[3]})
            QCOMPARE(qpdfCheck(out.filePath("stamped/" + f)), 0);
        QVERIFY(!QFile::exists(out.filePath("stamped/missing-file.pdf")));
        // The window's names are the last file's.
        QCOMPARE(find<QLineEdit>("input")->text(), kCorpus + "/" + files[3]);
        QCOMPARE(find<QLineEdit>("output")->text(), out.filePath("stamped/" + files[3]));
    }

    // 200 copies of one file keep the run going long enough to press Stop once the "File ..."
    // progress text appears. The first row ends Done, the last stays Ready., Stop is hidden and
    // "Done." is still reported.
    void stoppingABatch() {
        if (!QFile::exists(kCorpus + "/MANIFEST.tsv")) QSKIP("no corpus of real-world PDFs on this machine");
        QTemporaryDir out;
        window_->prepareList();
        BatchListWindow* list = window_->batchList();
        for (int i = 0; i < 200; ++i)
            list->addRow(kCorpus + "/deb-octave-refcard.pdf");
        list->setOutputFolder(out.path());
        prompts_->messages.clear();
        window_->processBatchList();
        auto* stop = find<QPushButton>("stopRun", list);
        QTRY_VERIFY(stop->isVisible());
        QTRY_VERIFY(!find<QLabel>("runProgress", list)->text().isEmpty());
        QVERIFY(find<QLabel>("runProgress", list)->text().startsWith("File "));
        stop->click();
        QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), QStringLiteral("Quillon SA|Done."), 60000);
        const auto rows = list->rows();
        QCOMPARE(QString::fromStdString(rows.back().status), QStringLiteral("Ready."));
        QCOMPARE(QString::fromStdString(rows.front().status), QStringLiteral("Done"));
        QVERIFY(!stop->isVisible());
    }

    // `saveSettingsAs` and `loadSettings` take their file name from the scripted choices. Loading
    // restores the field as saved and records the name in `setupFileName`.
    void setupFilesThroughTheMenu() {
        QTemporaryDir dir;
        const QString name = dir.filePath("mine.qsf");
        find<QLineEdit>("fontSize")->setText("11.54");
        prompts_->files = {name};
        window_->saveSettingsAs();
        QCOMPARE(lastMessage(), "Quillon SA|Saved to file: " + name);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\r\nFONTSIZE;11.54\r\n"));

        find<QLineEdit>("fontSize")->setText("20");
        prompts_->files = {name};
        window_->loadSettings();
        QCOMPARE(find<QLineEdit>("fontSize")->text(), QStringLiteral("11.54"));
        QCOMPARE(window_->setupFileName(), name);
    }

    // Close saves `Default.qsf` under the config folder without any message, and a newly built
    // window loads it, hiding `stampText` for this process type.
    void closeSavesTheDefaultSetup() {
        find<QComboBox>("processType")->setCurrentText("Remove all links");
        find<QPushButton>("close")->click();
        QFile saved(home_.path() + "/config/quillon/Default.qsf");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("PROCESSTYPE;Remove all links\r\n"));
        QVERIFY(prompts_->messages.isEmpty());
        // The next start loads it.
        delete window_;
        window_ = new MainWindow(*prompts_);
        QCOMPARE(find<QComboBox>("processType")->currentText(), QStringLiteral("Remove all links"));
        QVERIFY(!find<QComboBox>("stampText")->isVisibleTo(window_));
        // Removed so that no later window starts from this setup.
        QFile::remove(saved.fileName());
    }
};

// Builds the application and runs the private slots in declaration order; the moc include is
// needed because the `Q_OBJECT` class is defined in this `.cpp`.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
