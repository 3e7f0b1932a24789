#pragma once

#include "glyph/glyph_preflight.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

namespace tavlo {

// The pre-flight's verdict on each character met so far, flagged or not. A verdict depends on
// the character and the glyphs alone, so each character is asked once for as long as the glyphs
// stay (clear() when they change): typing a long text asks only for what is new.
class FlagVerdicts {
  public:
    using Check = std::function<QList<FlaggedCharacter>(const QString& text)>;

    void clear() { verdicts_.clear(); }
    // The 0-based characters of `text` that `check` flags. A check that throws (typography that
    // cannot be drawn) flags nothing: those cells are dark already.
    QSet<int> flaggedCharacters(const QString& text, const Check& check);

  private:
    QHash<QString, bool> verdicts_;
};

}  // namespace tavlo
