#pragma once

#include <QString>

namespace tavlo {

// Why the port box does not take the text typed into it, for its mark and tooltip: a Chinese
// line and an English line that name the ports it takes and the port that stays current. Empty
// when the text names a port the box offers, or when nothing was typed.
QString portBoxRefusal(const QString& typed, int currentPort);

}  // namespace tavlo
