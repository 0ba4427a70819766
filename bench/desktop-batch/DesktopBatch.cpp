// desktop-batch LIST.lst FOLDER: loads the batch list into the desktop program's batch list window,
// runs Batch > "Process List" with the settings of a new window (or of Default.qsf, when there is
// one) and quits when the run says "Done.". Exit status 0 when every row ended "Done".
#include <QApplication>
#include <cstdio>

#include "frontend/model/BatchList.h"
#include "frontend/ui/BatchListWindow.h"
#include "frontend/ui/MainWindow.h"

namespace {

// Answers every question with its default and ends the program at the batch's "Done.".
class AutoPrompts : public quillon::ui::UserPrompts {
  public:
    void inform(QWidget*, const QString&, const QString& text) override {
        if (text == QLatin1String("Done."))
            QApplication::quit();
        else
            std::fprintf(stderr, "desktop-batch: %s\n", qPrintable(text));
    }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, CustomColors&) override { return std::nullopt; }
    void openExternally(const QString&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform's notes on window geometry are not the program's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktop-batch LIST.lst OUTPUT-FOLDER\n");
        return 2;
    }
    const auto rows = quillon::model::readListFile(argv[1]);
    if (!rows) {
        std::fprintf(stderr, "desktop-batch: cannot read %s\n", argv[1]);
        return 2;
    }
    AutoPrompts prompts;
    quillon::ui::MainWindow window(prompts);
    window.prepareList();
    window.batchList()->setRows(*rows);
    window.batchList()->setOutputFolder(QString::fromLocal8Bit(argv[2]));
    window.processBatchList();
    QApplication::exec();
    int failed = 0;
    for (const auto& row : window.batchList()->rows())
        if (row.use == "Yes" && row.status != "Done") ++failed;
    if (failed != 0) std::fprintf(stderr, "desktop-batch: %d rows did not end \"Done\"\n", failed);
    return failed == 0 ? 0 : 1;
}
