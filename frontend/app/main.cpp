/*
 * Sets the Qt application's names and icon, then shows the main window until the event loop ends.
 */
#include <QApplication>
#include <QIcon>

#include "frontend/ui/MainWindow.h"
#include "frontend/ui/UserPrompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuillonSA"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillon SA"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillon/quillonsa.svg")));
    quillon::ui::DialogPrompts prompts;
    const QStringList args = QApplication::arguments();
    // Only the first argument after the program path goes to the window; without one it gets an
    // empty string.
    quillon::ui::MainWindow window(prompts, args.size() > 1 ? args.at(1) : QString());
    window.show();
    return QApplication::exec();
}
