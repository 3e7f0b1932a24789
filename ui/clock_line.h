#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tavlo {

// The weekday text of the clock line, e.g. " 星期四Thurs." for Thursday (Qt's 1 = Monday .. 7 =
// Sunday).
QString weekdayText(int qtDayOfWeek);

// The window's clock line: the date in the locale's short format, a blank and the time in its
// long format (the time and its blank left out at exactly 00:00:00), then the weekday text when
// asked for.
QString clockLineText(const QDateTime& now, bool withWeekday,
                      const QLocale& locale = QLocale::system());

// The clock line for a day of each weekday in each month, late in the day: whatever the date, the
// line is no wider than the widest of these.
QStringList widestClockLines(const QLocale& locale = QLocale::system());

}  // namespace tavlo
