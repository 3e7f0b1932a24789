#pragma once

#include "file_dialog.h"

#include <QStringList>

namespace tavlo::test {

// Answers the open and save dialogs with scripted names (an empty one is a cancel) and records
// the initial name each was offered.
class ScriptedFileDialog final : public FileDialog {
  public:
    QString chooseOpen(QWidget*, const QString& initialName, const QString& filter) override {
        return answer(initialName, filter);
    }
    QString chooseSave(QWidget*, const QString& initialName, const QString& filter) override {
        return answer(initialName, filter);
    }
    QString chosenFilter() const override { return chosen; }
    QStringList answers;
    // The filter entry each answer is chosen under; the first entry when none is scripted.
    QStringList filterAnswers;
    QStringList offered;
    QString lastFilter;
    QString chosen;

  private:
    QString answer(const QString& initialName, const QString& filter) {
        offered << initialName;
        lastFilter = filter;
        chosen = filterAnswers.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                         : filterAnswers.takeFirst();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Answers every question as scripted and records each question asked and each change offered.
class ScriptedQuestions final : public Questions {
  public:
    bool confirm(QWidget*, const QString& text, bool yesByDefault = false) override {
        lastYesByDefault = yesByDefault;
        asked << text;
        return answer;
    }
    Answer offerChange(QWidget*, const QString& text, const QString& change) override {
        asked << text;
        offered << change;
        return choice;
    }
    std::optional<QByteArray> passphrase(QWidget*, const QString& keyFile) override {
        keysAsked << keyFile;
        return passphraseAnswer;
    }
    bool answer = true;
    std::optional<QByteArray> passphraseAnswer;
    QStringList keysAsked;
    bool lastYesByDefault = false;  // how the last yes-or-no question was offered
    Answer choice = Answer::AsIs;
    QStringList asked;
    QStringList offered;
};

}  // namespace tavlo::test
