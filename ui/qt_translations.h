#pragma once

#include <QLocale>

class QTranslator;

namespace tavlo {

// Installs Qt's own translations (the file dialogs, the standard buttons of questions) for
// `locale`, so that they speak the user's language as the windows' own texts do. Returns the
// installed translator, owned by the application (deleting it uninstalls it), or null when Qt
// has none for the locale (then its English stays).
QTranslator* installQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace tavlo
