#include "common/system_error_text.h"

#include "common/system_error_text_platform.h"

#include <QCoreApplication>

namespace tavlo {

SystemErrorText systemErrorTextOf(const QString& shown, int code) {
    if (code == 0) return {shown, shown};
    SystemErrorText texts = systemErrorText(code);
    // Qt words a few errors itself ("Permission denied") and translates them with its own
    // catalogue when a program installs it.
    const QString qtWording =
        QCoreApplication::translate("QIODevice", texts.english.toUtf8().constData());
    const QString candidates[] = {texts.english, texts.chinese, localSystemErrorText(code),
                                  qtWording};
    for (const QString& candidate : candidates)
        if (!candidate.isEmpty() && candidate.compare(shown.trimmed(), Qt::CaseInsensitive) == 0)
            return texts;
    return {shown, shown};
}

}  // namespace tavlo
