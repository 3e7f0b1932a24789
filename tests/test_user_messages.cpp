// The messages several places show have one wording: each place's text is built from the one
// home, and each is a Chinese line, CR LF, an English line.
#include "case_name.h"
#include "common/user_messages.h"
#include "glyph/font_lookup.h"
#include "glyph/glyph_preflight.h"
#include "port/adapter_diagnostics.h"
#include "protocol/serial_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavlo {
namespace {

// Rows print as their names, in the tests' names too.
using tavlo::test::PrintTo;

// Looks for one code point from U+4E00 to U+9FFF, both ends included. Full-width punctuation such
// as （ (U+FF08) lies outside that range, so a text of punctuation alone, like an empty one, gives
// false.
bool hasHan(const QString& text) {
    for (const uint c : text.toUcs4())
        if (c >= 0x4E00 && c <= 0x9FFF) return true;
    return false;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores. The home's lines are built with the row, while the place
// runs only when the test body calls it.
struct Shown {
    const char* name;
    MessageLines home;               // the wording the one home gives
    std::function<QString()> place;  // a place that shows it, as it shows it
};

class OneWording : public ::testing::TestWithParam<Shown> {};

TEST_P(OneWording, EachPlaceShowsTheHomesLinesInTheirLanguages) {
    const Shown& s = GetParam();
    EXPECT_TRUE(hasHan(s.home.chinese)) << s.home.chinese.toStdString();
    EXPECT_FALSE(hasHan(s.home.english)) << s.home.english.toStdString();
    // A line break inside a home's line would upset the split below: with CR LF in it, no single
    // line of the place could contain it whole.
    EXPECT_FALSE(s.home.chinese.contains(QLatin1Char('\n')));
    EXPECT_FALSE(s.home.english.contains(QLatin1Char('\n')));
    const QStringList lines = s.place().split(QStringLiteral("\r\n"));
    // Has to stop the test on a mismatch, since both lines are indexed next.
    ASSERT_EQ(lines.size(), 2) << s.place().toStdString();
    // Containment, not equality: a place may put words of its own around the home's, as the open
    // error does around the dialout advice.
    EXPECT_TRUE(lines[0].contains(s.home.chinese)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(s.home.english)) << lines[1].toStdString();
}

// An adapter with its driver and device node present, so that the refused access is what is left
// to report.
WchAdapter lockedAdapter() {
    WchAdapter a;
    a.usbDevice = QStringLiteral("1-1");
    a.productId = 0x7523;
    a.ttyName = QStringLiteral("ttyUSB0");
    a.interfaceDriver = QStringLiteral("ch341");
    a.devicePath = QStringLiteral("/dev/ttyUSB0");
    a.deviceNodeExists = true;
    a.userMayOpen = false;
    return a;
}

FlaggedCharacter flagged(GlyphFlag flag, const QString& detail, const QString& why = {}) {
    FlaggedCharacter f;
    f.position = 1;
    f.character = QStringLiteral("中");
    f.flag = flag;
    f.detail = detail;
    f.systemMessage = why;
    return f;
}

// Both the home and the place of the download row take this pair, so a mismatch there comes from
// the wording around the reason.
const SystemErrorText kDenied{QStringLiteral("权限不够"), QStringLiteral("Permission denied")};

// Each place builds its own input from the same literals as its home, so a file name or reason
// changed in one must be changed in the other.
INSTANTIATE_TEST_SUITE_P(
    Messages, OneWording,
    ::testing::Values(
        Shown{"GbkMissing", gbkMissingMessage(), [] { return gbkMissingMessage().joined(); }},
        Shown{"DialoutOnOpen", dialoutAdvice(),
              [] {
                  return serialErrorMessage(
                      SerialError(serial_error::kNoPermission, QStringLiteral("/dev/ttyUSB0")));
              }},
        Shown{"DialoutOnDetection", dialoutAdvice(),
              [] {
                  UsbSurvey survey;
                  survey.busReadable = true;
                  survey.adapters = {lockedAdapter()};
                  return diagnoseAdapters(survey).message;
              }},
        Shown{"FontFileUnreadableOnDownload",
              fontFileUnreadableMessage(QStringLiteral("/f/HZK16"), kDenied),
              [] {
                  const FontFileError e(QStringLiteral("/f/HZK16"), kDenied);
                  return e.chinese() + QStringLiteral("\r\n") + e.english();
              }},
        Shown{"FontFileUnreadableInPreflight",
              fontFileUnreadableMessage(QStringLiteral("HZK16"),
                                        {QStringLiteral("EACCES"), QStringLiteral("EACCES")}),
              [] {
                  // A flagged character carries a single system message for both languages, which
                  // is why the home above is given EACCES twice.
                  const FlaggedCharacter f =
                      flagged(GlyphFlag::FontFileUnreadable, QStringLiteral("HZK16"),
                              QStringLiteral("EACCES"));
                  return chineseReason(f) + QStringLiteral("\r\n") + englishReason(f);
              }},
        Shown{"DarkFontFilesInTheWindow",
              darkFontFilesMessage({QStringLiteral("HZK16（缺失）")},
                                   {QStringLiteral("HZK16 (missing)")}, QString(), true),
              [] {
                  const QStringList lines = preflightQuestion({flagged(GlyphFlag::FontFileMissing,
                                                                       QStringLiteral("HZK16"))})
                                                .split(QStringLiteral("\r\n"));
                  // Keeps just the first two lines, as the test accepts exactly two. A missing
                  // line comes back from value() as an empty string and fails the comparison
                  // instead of indexing out of range.
                  return lines.value(0) + QStringLiteral("\r\n") + lines.value(1);
              }}),
    [](const ::testing::TestParamInfo<Shown>& row) { return std::string(row.param.name); });

// The CLI names the folder and whether anything was sent; the wording is the window's.
TEST(OneWordingOfDarkFiles, FolderAndOutcomeChangeOnlyTheirWords) {
    const MessageLines window = darkFontFilesMessage({"a（缺失）"}, {"a (missing)"}, {}, true);
    // The folder "/f" adds "在 /f 中" and "in /f", and false swaps the dark-characters ending for
    // "nothing was sent".
    const MessageLines cli =
        darkFontFilesMessage({"a（缺失）"}, {"a (missing)"}, "/f", false, " (hint)");
    EXPECT_EQ(
        window.chinese,
        QStringLiteral("这段文字要用的字体文件缺失或为空：a（缺失），用到它们的字符将是暗的"));
    EXPECT_EQ(window.english, QStringLiteral("Font files this text needs are missing or empty: a "
                                             "(missing); their characters will be dark"));
    EXPECT_EQ(
        cli.chinese,
        QStringLiteral("这段文字要用的字体文件在 /f 中缺失或为空：a（缺失），未发送任何内容"));
    // The hint is appended as given, with its own leading space, and to the English line only.
    EXPECT_EQ(cli.english, QStringLiteral("Font files this text needs are missing or empty in /f: "
                                          "a (missing); nothing was sent (hint)"));
}

}  // namespace
}  // namespace tavlo
