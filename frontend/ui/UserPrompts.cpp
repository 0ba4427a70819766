/*
 * Implements the prompt interface with real Qt dialogs. Messages and questions use message boxes.
 * Open and save share one file-dialog helper. Folders and colours use the standard pickers, and
 * the desktop services open files and addresses. Every dialog here runs modally and blocks until
 * it is dismissed, and a cancelled file or folder choice comes back as an empty string.
 */
#include "frontend/ui/UserPrompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace quillon::ui {

namespace {

// The dialog starts in the process's current directory. Open mode accepts only an existing file,
// while save mode accepts any name, and a name typed without a suffix gets `defaultSuffix`. The
// result is empty when the dialog is cancelled or nothing was selected.
QString fileName(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                 const QString& defaultSuffix) {
    QFileDialog dialog(parent, title, QDir::currentPath(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void DialogPrompts::inform(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

UserPrompts::Answer DialogPrompts::askYesNoCancel(QWidget* parent, const QString& caption,
                                                  const QString& text) {
    switch (QMessageBox::question(parent, caption, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Any result other than Yes or No counts as Cancel.
        default:
            return Answer::Cancel;
    }
}

QString DialogPrompts::openFileName(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& defaultSuffix) {
    return fileName(parent, QFileDialog::AcceptOpen, title, filter, defaultSuffix);
}

QString DialogPrompts::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& defaultSuffix) {
    return fileName(parent, QFileDialog::AcceptSave, title, filter, defaultSuffix);
}

QString DialogPrompts::folder(QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

std::optional<QColor> DialogPrompts::color(QWidget* parent, const QColor& initial, CustomColors& custom) {
    // The picker's custom colours are shared by all pickers: each caller's own are put in and taken back.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, custom[i].isValid() ? custom[i] : QColor(Qt::white));
    QColorDialog dialog(initial, parent);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The custom colours are read back even when the picker is cancelled, so the caller's array
    // keeps any custom colours the person changed.
    for (int i = 0; i < 16; ++i)
        custom[i] = QColorDialog::customColor(i);
    if (!chosen) return std::nullopt;
    return dialog.selectedColor();
}

void DialogPrompts::openExternally(const QString& fileOrAddress) {
    // Text containing "://" or starting with "mailto:" is opened as an address. Anything else,
    // such as reports/a.pdf, is turned into a local file URL.
    const QUrl url =
        fileOrAddress.contains(QLatin1String("://")) || fileOrAddress.startsWith(QLatin1String("mailto:"))
            ? QUrl(fileOrAddress)
            : QUrl::fromLocalFile(fileOrAddress);
    QDesktopServices::openUrl(url);
}

}  // namespace quillon::ui
