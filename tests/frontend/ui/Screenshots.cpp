// Pictures of the main window and the batch list window, for people to look at: run under an X
// server by the test command, at the scale QT_SCALE_FACTOR gives. Arguments: the folder to write to
// and a name suffix.
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "frontend/ui/BatchListWindow.h"
#include "frontend/ui/MainWindow.h"
#include "tests/frontend/ui/ScriptedPrompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    quillon::test::ScriptedPrompts prompts;
    quillon::ui::MainWindow window(prompts);
    window.show();
    window.prepareList();
    quillon::ui::BatchListWindow* list = window.batchList();
    list->setOutputFolder(QStringLiteral("/home/user/stamped"));
    for (const char* name : {"/home/user/documents/annual-report-2024.pdf",
                             "/home/user/documents/invoice 0042.pdf", "/home/user/scans/contract-signed.pdf"})
        list->addRow(QLatin1String(name));
    list->setStatus(0, QStringLiteral("Done"));
    list->setStatus(2, QStringLiteral("Document error"));
    list->beginRun();
    list->showProgress(2, 3, QStringLiteral("/home/user/documents/invoice 0042.pdf"));
    list->setStatus(1, QStringLiteral("Processing"));
    int status = 0;
    QTimer::singleShot(500, [&] {
        if (!window.grab().save(folder + "/main-window-" + suffix + ".png")) status = 1;
        if (!list->grab().save(folder + "/batch-list-" + suffix + ".png")) status = 1;
        list->endRun();
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
