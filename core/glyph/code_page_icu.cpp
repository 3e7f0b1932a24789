#include "glyph/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavlo {

namespace {
// Qt converts GBK through ICU; a character GBK lacks becomes "?", as on Windows.
constexpr char kCodePage[] = "GBK";
}  // namespace

bool codePageAvailable() {
    return QStringEncoder(kCodePage).isValid();
}

QByteArray toCodePage(const QString& text) {
    // One converter for the thread: opening an ICU converter costs more than a conversion.
    thread_local QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString fromCodePage(const QByteArray& bytes) {
    thread_local QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString fromCodePageChecked(const QByteArray& bytes, bool* valid) {
    // A fresh decoder: its error flag covers these bytes only.
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *valid = !decoder.hasError();
    return text;
}

}  // namespace tavlo
