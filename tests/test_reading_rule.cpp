#include "case_name.h"
#include "sign_text_corpus.h"
#include "text/reading_score.h"
#include "text/text_encoding.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

struct CorpusCase {
    const char* name;
    FileEncoding encoding;
    double allowedShare;  // of texts that may come back as other characters
};

class ReadingRule : public ::testing::TestWithParam<CorpusCase> {};

}  // namespace

// 2400 shop texts per encoding, saved without a byte-order mark as the users' editors save them,
// come back as themselves: none misread in the mainland encodings and UTF-16, at most 1 % of
// Big5 (whose texts are valid GBK byte for byte).
TEST_P(ReadingRule, ShopTextsWithoutAMarkReadAsThemselves) {
    const CorpusCase& c = GetParam();
    const QList<CorpusText> corpus = signTextCorpus(c.encoding, 2400);
    int misread = 0;
    QStringList examples;
    for (const CorpusText& t : corpus) {
        const DecodedText read = decodeTextBytes(t.bytes, TextEncoding::Auto);
        if (read.ok && read.text == t.text) continue;
        ++misread;
        if (examples.size() < 10)
            examples << t.text + QStringLiteral(" -> ") + read.text + QStringLiteral(" (") +
                            fileEncodingName(read.encoding, false) + QLatin1Char(')');
    }
    EXPECT_LE(misread, static_cast<int>(c.allowedShare * corpus.size()))
        << misread << " of " << corpus.size() << " misread, e.g.\n"
        << examples.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, ReadingRule,
    ::testing::Values(CorpusCase{"Utf8", {TextEncoding::Utf8, false, false}, 0},
                      CorpusCase{"Gbk", {TextEncoding::Gbk, false, false}, 0},
                      CorpusCase{"Gb18030", {TextEncoding::Gb18030, false, false}, 0},
                      CorpusCase{"Utf16Le", {TextEncoding::Utf16, false, false}, 0},
                      CorpusCase{"Utf16Be", {TextEncoding::Utf16, false, true}, 0},
                      CorpusCase{"Big5", {TextEncoding::Big5, false, false}, 0.01}),
    [](const ::testing::TestParamInfo<CorpusCase>& p) { return std::string(p.param.name); });
