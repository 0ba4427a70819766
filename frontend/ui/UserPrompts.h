#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <optional>

class QWidget;

namespace quillon::ui {

// Every question the program asks a person, and every message it shows, goes through here, so that
// tests can answer them. Captions and texts are passed as the program gives them.
class UserPrompts {
  public:
    enum class Answer { Yes, No, Cancel };
    using CustomColors = std::array<QColor, 16>;

    virtual ~UserPrompts() = default;

    // A message with an OK button.
    virtual void inform(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A file to open or to save to; empty when none was chosen. `filter` is "Name (*.ext);;..."
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    // A folder; empty when none was chosen.
    virtual QString folder(QWidget* parent, const QString& caption, const QString& start) = 0;
    // A colour from the full picker, which keeps `custom` as its custom colours; nothing on Cancel.
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial, CustomColors& custom) = 0;
    // Opens a file or address with the desktop's default handler.
    virtual void openExternally(const QString& fileOrAddress) = 0;
};

// The real dialogs.
class DialogPrompts : public UserPrompts {
  public:
    void inform(QWidget* parent, const QString& caption, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override;
    QString folder(QWidget* parent, const QString& caption, const QString& start) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial, CustomColors& custom) override;
    void openExternally(const QString& fileOrAddress) override;
};

}  // namespace quillon::ui
