#include "preflight_ask.h"

#include "file_dialog.h"
#include "shared_form.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace tavlo {

bool goOnAfterPreflight(SharedForm& form, const QList<FlaggedCharacter>& flags) {
    const PreflightNotes notes = preflightNotes(form.Text1_text());
    if (flags.isEmpty() && notes == PreflightNotes{}) return true;
    const QString question = preflightQuestion(flags, notes);
    // A text that only ends with a line break (every file from vim or gedit) is sent as it is
    // when the user just presses Enter: the note tells, it does not stand in the way.
    if (notes.unusualSpaces == 0) return form.questions().confirm(&form, question, flags.isEmpty());
    switch (form.questions().offerChange(&form, question, kReplaceSpacesCaption)) {
        case Questions::Answer::Change:
            putOrdinarySpaces(form.Text1());
            return true;
        case Questions::Answer::AsIs:
            return true;
        case Questions::Answer::Cancel:
            return false;
    }
    return false;
}

void putOrdinarySpaces(QPlainTextEdit* box) {
    // The box holds its line breaks as U+2028 and U+2029, which are no space separators, so its
    // characters stand one to one for the text's: each unusual space is replaced where it lies.
    QTextDocument* document = box->document();
    const QString content = document->toRawText();
    const QString replaced = withOrdinarySpaces(content);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content.at(i) == replaced.at(i)) continue;
        cursor.setPosition(static_cast<int>(i));
        cursor.setPosition(static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
        cursor.insertText(replaced.mid(i, 1));
    }
    cursor.endEditBlock();
}

}  // namespace tavlo
