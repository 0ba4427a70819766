/*
 * Builds the "Scanning" window: a fixed message, a read-only field that showFolder() refills with
 * each folder being searched, and a Stop button. Stop only raises the flag that stopped() reports,
 * so the code doing the scan must check it to end early.
 */
#include "frontend/ui/ScanDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon::ui {

ScanDialog::ScanDialog(QWidget* parent) : QDialog(parent), folder_(new QLineEdit) {
    setWindowTitle(QStringLiteral("Scanning"));
    setObjectName(QStringLiteral("scanDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Scanning disk, please wait.")));
    folder_->setReadOnly(true);
    folder_->setMinimumWidth(360);
    layout->addWidget(folder_);
    auto* stop = new QPushButton(QStringLiteral("&Stop"));
    stop->setObjectName(QStringLiteral("stopScan"));
    layout->addWidget(stop, 0, Qt::AlignRight);
    // The flag is set before close(), so a caller checking stopped() after the window closes still
    // sees it.
    connect(stop, &QPushButton::clicked, this, [this] {
        stopped_ = true;
        close();
    });
}

void ScanDialog::showFolder(const QString& folder) {
    folder_->setText(folder);
}

}  // namespace quillon::ui
