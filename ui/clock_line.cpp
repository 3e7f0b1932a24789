#include "clock_line.h"

namespace tavlo {

QString weekdayText(int qtDayOfWeek) {
    switch (qtDayOfWeek) {
        case 7:
            return QStringLiteral(" 星期日Sun.");
        case 1:
            return QStringLiteral(" 星期一Mon.");
        case 2:
            return QStringLiteral(" 星期二Tues.");
        case 3:
            return QStringLiteral(" 星期三Wed.");
        case 4:
            return QStringLiteral(" 星期四Thurs.");
        case 5:
            return QStringLiteral(" 星期五Fri.");
        case 6:
            return QStringLiteral(" 星期六Sat.");
        default:
            return {};
    }
}

namespace {

// The locale's long time format without the time zone, which the clock line does not show.
QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.simplified();
}

}  // namespace

QString clockLineText(const QDateTime& now, bool withWeekday, const QLocale& locale) {
    QString text = locale.toString(now.date(), QLocale::ShortFormat);
    // The whole second 00:00:00 shows the date alone, whatever its milliseconds.
    const QTime t = now.time();
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0) {
        text += QLatin1Char(' ') + locale.toString(now.time(), longTimeFormat(locale));
    }
    if (withWeekday) text += weekdayText(now.date().dayOfWeek());
    return text;
}

QStringList widestClockLines(const QLocale& locale) {
    QStringList lines;
    for (int month = 1; month <= 12; ++month) {
        // The 22nd to the 28th: every weekday once, two-digit days.
        for (int day = 22; day <= 28; ++day) {
            lines << clockLineText(QDateTime(QDate(2026, month, day), QTime(23, 58, 58)), true,
                                   locale);
        }
    }
    return lines;
}

}  // namespace tavlo
