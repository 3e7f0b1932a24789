// The reading rule of text files on the generated corpus of shop texts (2400 per encoding, saved
// without a byte-order mark): the share that comes back as other characters and the time per
// file, for the rule the programs use and, in the same run, the rule before it (strict GBK first,
// UTF-8 only when the bytes cannot be GBK, UTF-16 only with its mark).
#include "glyph/code_page.h"
#include "sign_text_corpus.h"
#include "text/text_encoding.h"

#include <QElapsedTimer>
#include <QStringDecoder>

#include <cstdio>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The rule before, for comparison only.
std::optional<QString> previousRule(const QByteArray& bytes) {
    bool valid = false;
    QString gbk = fromCodePageChecked(bytes, &valid);
    if (valid) return gbk;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

struct Figures {
    int misread = 0;
    double microseconds = 0;
};

template <typename Read>
Figures measure(const QList<CorpusText>& corpus, Read read) {
    Figures f;
    QElapsedTimer timer;
    timer.start();
    for (const CorpusText& t : corpus) {
        if (read(t.bytes) != t.text) ++f.misread;
    }
    f.microseconds = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / corpus.size();
    return f;
}

}  // namespace

int main() {
    const struct {
        const char* name;
        FileEncoding encoding;
    } encodings[] = {
        {"UTF-8", {TextEncoding::Utf8, false, false}},
        {"GBK", {TextEncoding::Gbk, false, false}},
        {"GB18030", {TextEncoding::Gb18030, false, false}},
        {"Big5", {TextEncoding::Big5, false, false}},
        {"UTF-16 LE", {TextEncoding::Utf16, false, false}},
        {"UTF-16 BE", {TextEncoding::Utf16, false, true}},
    };
    std::printf("%-10s %7s  %-22s %-22s\n", "encoding", "texts", "rule now: misread, us",
                "rule before: misread, us");
    for (const auto& e : encodings) {
        const QList<CorpusText> corpus = signTextCorpus(e.encoding, 2400);
        const Figures now = measure(corpus, [](const QByteArray& b) {
            return decodeTextBytes(b, TextEncoding::Auto).text;
        });
        const Figures before = measure(
            corpus, [](const QByteArray& b) { return previousRule(b).value_or(QString()); });
        std::printf("%-10s %7lld  %5.1f %%  %8.1f us     %5.1f %%  %8.1f us\n", e.name,
                    static_cast<long long>(corpus.size()), 100.0 * now.misread / corpus.size(),
                    now.microseconds, 100.0 * before.misread / corpus.size(), before.microseconds);
    }
    return 0;
}
