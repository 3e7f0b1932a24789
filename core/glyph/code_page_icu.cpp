#include "code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavlo {

namespace {
constexpr char kCodePage[] = "GBK";
}

bool codePageAvailable() { return QStringEncoder(kCodePage).isValid(); }

QByteArray toCodePage(const QString& text) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    return out;
}

QString fromCodePage(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int ansiCode(QChar ch) {
    const QByteArray bytes = toCodePage(QString(ch));
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) {
        const int code = static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
        return static_cast<std::int16_t>(code);
    }
    return '?';
}

}  // namespace tavlo
