/*
 * Explains in two languages why a typed port is refused. Blank texts and those typedPort accepts
 * return empty at once; the rest fall into four cases, tested in an order in which the later ones
 * rely on the earlier ones having failed.
 */
#include "port_box.h"

#include "port/port_discovery.h"

#include <QRegularExpression>

namespace tavlo {

QString portBoxRefusal(const QString& typed, int currentPort) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || typedPort(text)) return {};

    // A number with or without "COM" before it, blanks allowed between: what a user types who
    // means a port.
    static const QRegularExpression numbered(QStringLiteral("^(COM)?(\\s*)(-?[0-9]+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // "com 3" yields "com", a blank and "3"; "-3" yields an empty prefix and "-3", so a negative
    // number is still read as a number.
    const QRegularExpressionMatch m = numbered.match(text);
    const QString quoted = QStringLiteral("“%1”").arg(text);
    const QString quotedEn = QStringLiteral("\"%1\"").arg(text);
    QString zh;
    QString en;
    if (!m.hasMatch()) {
        zh = quoted + QStringLiteral("不是端口名");
        en = quotedEn + QStringLiteral(" is no port name");
    } else if (const int n = m.captured(3).toInt(); !chooserOffers(n)) {
        zh = quoted + QStringLiteral("超出范围");
        en = quotedEn + QStringLiteral(" is out of range");
    } else if (m.captured(1).isEmpty()) {
        zh = quoted + QStringLiteral("前面缺少 COM：请写 ") + comName(n);
        en = quotedEn + QStringLiteral(" lacks COM: write ") + comName(n);
    } else {
        zh = quoted + QStringLiteral("中间有空格：请写 ") + comName(n);
        en = quotedEn + QStringLiteral(" has a blank inside: write ") + comName(n);
    }
    const QString range = comName(1) + QStringLiteral("..") + comName(kHighestPort);
    return zh + QStringLiteral("；端口为 %1，仍使用 %2").arg(range, comName(currentPort)) +
           QStringLiteral("\r\n") + en +
           QStringLiteral("; the port is one of %1, %2 stays in use.")
               .arg(range, comName(currentPort));
}

}  // namespace tavlo
