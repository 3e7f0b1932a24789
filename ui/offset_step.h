#pragma once

#include <QString>

namespace tavlo {

// The texts the arrow buttons write into an offset box holding the value v. Stepping up gives two
// blanks and the new value, stepping down one blank and the new value; neither goes past 16 or
// -16, and a value already beyond the range comes back to its end.
QString offsetStepUpText(int v);
QString offsetStepDownText(int v);

}  // namespace tavlo
