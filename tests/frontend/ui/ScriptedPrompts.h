// Answers the desktop program's questions from a script and records every message it shows.
#pragma once

#include <QStringList>
#include <deque>

#include "frontend/ui/UserPrompts.h"

namespace quillon::test {

class ScriptedPrompts : public ui::UserPrompts {
  public:
    QStringList messages;   // "caption|text" of every message box
    QStringList questions;  // "caption|text" of every Yes/No/Cancel question
    std::deque<Answer> answers;
    std::deque<QString> files;  // names "chosen" in file and folder dialogs
    QStringList opened;

    void inform(QWidget*, const QString& caption, const QString& text) override {
        messages << caption + "|" + text;
    }
    Answer askYesNoCancel(QWidget*, const QString& caption, const QString& text) override {
        questions << caption + "|" + text;
        return take(answers, Answer::Cancel);
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return take(files, {});
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return take(files, {});
    }
    QString folder(QWidget*, const QString&, const QString&) override { return take(files, {}); }
    std::optional<QColor> color(QWidget*, const QColor&, CustomColors&) override { return QColor(Qt::red); }
    void openExternally(const QString& target) override { opened << target; }

  private:
    template <class T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T first = queue.front();
        queue.pop_front();
        return first;
    }
};

}  // namespace quillon::test
