// The equivalence corpus: what the programs send and show today, for a table of texts against a
// table of system-font typographies and of font-file styles, each with digit pairs off and on.
// Every case is one line of tests/golden/equivalence.txt: the digest of the exact frames a
// download sends (the Tavlo204 window and the CLI draw with the system fonts, Tavlo203 and the CLI
// with --glyphs files read the font files), the digest of the six cells the Tavlo204 preview
// shows (the real window on the offscreen platform), and the glyph pre-flight's verdicts written
// out. A few lines more hold the display-settings and clock frames themselves.
//
// A change of the code beneath that keeps the behaviour leaves every line as it is; one that
// changes behaviour on purpose changes the lines it names and nothing else. The test names every
// line that differs, not only the first.
//
// To rewrite the golden file from what the code does now (after such a deliberate change, or for
// a new row of the tables), run the test with TAVLO_REGENERATE_GOLDEN=1:
//   TAVLO_REGENERATE_GOLDEN=1 build/bin/test_equivalence
// and review the file's diff before committing it.
#include "dot_preview.h"
#include "glyph/clog_font.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_substitutes.h"
#include "glyph/glyph_preflight.h"
#include "glyph/system_rasteriser.h"
#include "main_form_204.h"
#include "message_panel.h"
#include "message_view.h"
#include "protocol/commands.h"
#include "protocol/download_walk.h"
#include "protocol/serial_error.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kGoldenFile = QStringLiteral(TAVLO_SOURCE_DIR "/tests/golden/equivalence.txt");
const QString kFontFolder = QStringLiteral(TAVLO_BIN_DIR);

struct CorpusText {
    const char* name;
    QString text;
};

QString unit(char16_t u) {
    return QString(QChar(u));
}

// Hanzi, Latin, digits in even and odd runs, characters only GBK (not GB2312) holds, characters
// GBK lacks, lone surrogate halves, line breaks, blanks.
const std::vector<CorpusText>& corpusTexts() {
    static const std::vector<CorpusText> texts = {
        {"empty", QString()},
        {"welcome", QStringLiteral("欢迎光临！")},
        {"hanzi-seven", QStringLiteral("中华人民共和国")},
        {"latin", QStringLiteral("Hello, World")},
        {"latin-shapes", QStringLiteral("gjpqy|W@#~")},
        {"digits-even", QStringLiteral("0123456789")},
        {"digits-odd-runs", QStringLiteral("A1B23C456")},
        {"date", QStringLiteral("2024年12月31日 12:30")},
        {"price", QStringLiteral("价格:￥12.50元")},
        {"fullwidth-punctuation", QStringLiteral("，。！？：；（）【】“”")},
        {"fullwidth-latin", QStringLiteral("ＡＢＣ１２３")},
        {"gbk-rare-hanzi", QStringLiteral("丂丄龘瓩兀")},
        {"traditional", QStringLiteral("繁體中文歡迎光臨")},
        {"no-gbk", QString::fromUcs4(U"A\u00A0B\U0001F600\U00020BB7中")},
        {"emoji-only", QString::fromUcs4(U"\U0001F600\U0001F44D")},
        {"replacement-character", QStringLiteral("\uFFFD")},
        {"lone-high", unit(0xD800)},
        {"lone-high-inside", QStringLiteral("A") + unit(0xD800) + QStringLiteral("中1")},
        {"lone-low-after-hanzi", QStringLiteral("中") + unit(0xDC00) + QStringLiteral("B")},
        {"crlf", QStringLiteral("第一行\r\n第二行\r\n")},
        {"blanks", QStringLiteral("A B\tC　D")},
    };
    return texts;
}

struct CorpusTypography {
    const char* font;
    int size;
    int vOffset;
    int hOffset;
};

// The font names of the window's list that stand for installed fonts, the sizes users pick, the
// offsets the arrow buttons step to.
const std::vector<CorpusTypography>& corpusTypographies() {
    static const std::vector<CorpusTypography> typographies = {
        {"黑体", 12, 0, 0},         {"黑体", 9, 0, 0},          {"黑体", 16, -3, 3},
        {"宋体", 12, 0, 0},         {"宋体", 14, 2, -1},        {"楷体", 12, -1, 2},
        {"楷体", 16, 3, -3},        {"Arial", 12, 0, 0},        {"Arial", 9, 1, 1},
        {"Courier New", 14, -2, 0}, {"Courier New", 12, 0, -2},
    };
    return typographies;
}

QString typographyLabel(const CorpusTypography& t) {
    return QStringLiteral("sys:%1-%2-v%3-h%4")
        .arg(QString::fromUtf8(t.font).remove(QLatin1Char(' ')))
        .arg(t.size)
        .arg(t.vOffset)
        .arg(t.hOffset);
}

// The characters of a flagged character's text as code points; a lone surrogate half shows as
// the unit it is.
QString codePoints(const QString& s) {
    QStringList out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            ++i;
        }
        out << QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out.join(QLatin1Char('+'));
}

const char* flagName(GlyphFlag f) {
    switch (f) {
        case GlyphFlag::NotInFont:
            return "NotInFont";
        case GlyphFlag::LosesInk:
            return "LosesInk";
        case GlyphFlag::NotInCodePage:
            return "NotInCodePage";
        case GlyphFlag::BlankWideCell:
            return "BlankWideCell";
        case GlyphFlag::EmptyRecord:
            return "EmptyRecord";
        case GlyphFlag::FontFileMissing:
            return "FontFileMissing";
        case GlyphFlag::FontFileEmpty:
            return "FontFileEmpty";
        case GlyphFlag::FontFileUnreadable:
            return "FontFileUnreadable";
    }
    return "?";
}

// The pre-flight's verdicts, readable: position:character:reason(detail), in order.
QString verdicts(const QList<FlaggedCharacter>& flags) {
    if (flags.isEmpty()) return QStringLiteral("none");
    QStringList out;
    for (const FlaggedCharacter& f : flags) {
        QString v = QStringLiteral("%1:%2:%3")
                        .arg(f.position)
                        .arg(codePoints(f.character), QString::fromLatin1(flagName(f.flag)));
        if (!f.detail.isEmpty()) v += QStringLiteral("(%1)").arg(f.detail);
        // The system's own words depend on the locale; only that there are some is recorded.
        if (!f.systemMessage.isEmpty()) v += QStringLiteral("+system");
        out << v;
    }
    return out.join(QLatin1Char(','));
}

// Every frame of a download of `text`, in order, with the position each reports: the digest,
// how many frames and bytes, and the refusal when the walk throws.
QString framesOf(DownloadText& text, GlyphSource& glyphs, bool digitPairs) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int frames = 0;
    qsizetype bytes = 0;
    QString refusal;
    try {
        const int count = text.start();
        walkDownload(
            text, count, glyphs, [digitPairs] { return digitPairs; },
            [&](const CommandPacket& frame, int position) {
                hash.addData(frame);
                hash.addData(QByteArray::number(position) + ';');
                ++frames;
                bytes += frame.size();
            });
    } catch (const UserError& e) {
        refusal = QStringLiteral(" refused=") + e.english();
    }
    return QStringLiteral("a=%1 frames=%2 bytes=%3%4")
        .arg(QString::fromLatin1(hash.result().toHex()))
        .arg(frames)
        .arg(bytes)
        .arg(refusal);
}

// The six preview cells as the window shows them: every dot, and which cells are framed as
// flagged (the reason's wording is the pre-flight's, recorded there).
QString previewOf(const DotPreview& preview) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList flagged;
    for (int k = 0; k < DotPreview::kCells; ++k) {
        QByteArray dots(DotPreview::kDotsPerCell / 8, '\0');
        for (int r = 0; r < DotPreview::kCellSide; ++r) {
            for (int c = 0; c < DotPreview::kCellSide; ++c) {
                const int i = r * DotPreview::kCellSide + c;
                if (preview.lit(k, r, c))
                    dots[i / 8] = static_cast<char>(dots[i / 8] | (1 << (i % 8)));
            }
        }
        hash.addData(dots);
        if (!preview.cellFlag(k).isEmpty()) flagged << QString::number(k + 1);
    }
    return QStringLiteral("b=%1 flagged=%2")
        .arg(QString::fromLatin1(hash.result().toHex()),
             flagged.isEmpty() ? QStringLiteral("none") : flagged.join(QLatin1Char(',')));
}

QString hexOf(const QByteArray& frame) {
    return QString::fromLatin1(frame.toHex(' ')).toUpper();
}

class Equivalence : public WindowFixture {
  protected:
    void SetUp() override {
        installFontSubstitutes();
        ASSERT_TRUE(folder.isValid());
        form = std::make_unique<MainForm204>(seams(folder.path()));
        form->show();
    }

    // The preview of `text` with the typography typed into the window's fields.
    QString preview(const QString& text, const CorpusTypography& t) {
        form->Font_Name()->setEditText(QString::fromUtf8(t.font));
        form->Font_Size()->setEditText(QString::number(t.size));
        form->verticalOffsetField()->setText(QString::number(t.vOffset));
        form->horizontalOffsetField()->setText(QString::number(t.hOffset));
        form->setText1(text);
        form->redraw();
        return previewOf(*form->Picture1());
    }

    QStringList systemFontLines() {
        QStringList lines;
        for (const CorpusTypography& t : corpusTypographies()) {
            FixedTypography controls;
            controls.name = QString::fromUtf8(t.font);
            controls.size = QString::number(t.size);
            controls.vOffset = QString::number(t.vOffset);
            controls.hOffset = QString::number(t.hOffset);
            const Typography typography{controls.name, t.size, t.vOffset, t.hOffset};
            for (const CorpusText& c : corpusTexts()) {
                const QString shown = preview(c.text, t);
                const QString checked =
                    QStringLiteral("c=") + verdicts(checkSystemGlyphs(c.text, typography));
                for (const bool pairs : {false, true}) {
                    // The CLI's source over a copy of the text, as Tavlo204 sends it too.
                    SystemGlyphSource glyphs(controls);
                    CopiedText copy([&c] { return c.text; });
                    lines << QStringLiteral("%1/%2/%3\t%4\t%5\t%6")
                                 .arg(QString::fromLatin1(c.name), typographyLabel(t),
                                      pairs ? QStringLiteral("pairs") : QStringLiteral("single"),
                                      framesOf(copy, glyphs, pairs), shown, checked);
                }
            }
        }
        return lines;
    }

    static QStringList fontFileLines() {
        QStringList lines;
        for (int style = 0; style < kFontFileStyles.size(); ++style) {
            for (const CorpusText& c : corpusTexts()) {
                const QString checked = QStringLiteral("c=") +
                                        verdicts(checkFontFileGlyphs(c.text, kFontFolder, style));
                for (const bool pairs : {false, true}) {
                    // Tavlo203 reads its text box live; the font-file source reads each record.
                    FontFileGlyphSource glyphs(kFontFolder, [style] { return style; });
                    LiveText live([&c] { return c.text; });
                    lines << QStringLiteral("%1/files:%2/%3\t%4\tb=-\t%5")
                                 .arg(QString::fromLatin1(c.name), kFontFileStyles.at(style),
                                      pairs ? QStringLiteral("pairs") : QStringLiteral("single"),
                                      framesOf(live, glyphs, pairs), checked);
                }
            }
        }
        return lines;
    }

    static QStringList commandLines() {
        QStringList lines;
        for (const int speed : {1, 10, 99}) {
            for (const bool clock : {true, false}) {
                lines << QStringLiteral("cmd:settings/speed%1/%2\t%3")
                             .arg(speed)
                             .arg(clock ? QStringLiteral("clock-shown")
                                        : QStringLiteral("clock-hidden"),
                                  hexOf(displaySettingsPacket({speed, clock})));
            }
        }
        const QDateTime times[] = {
            QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)),
            QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)),
            QDateTime(QDate(2099, 12, 31), QTime(12, 34, 56)),
        };
        for (const QDateTime& t : times) {
            lines << QStringLiteral("cmd:clock/%1\t%2")
                         .arg(t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                              hexOf(clockSetPacket(signDateTimeOf(t))));
        }
        return lines;
    }

    QTemporaryDir folder;
    std::unique_ptr<MainForm204> form;
};

QString caseName(const QString& line) {
    return line.section(QLatin1Char('\t'), 0, 0);
}

TEST_F(Equivalence, EveryCaseAsRecorded) {
    QStringList lines = systemFontLines() + fontFileLines() + commandLines();

    if (qEnvironmentVariable("TAVLO_REGENERATE_GOLDEN") == QStringLiteral("1")) {
        QSaveFile out(kGoldenFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << kGoldenFile.toStdString();
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
        std::printf("rewrote %s: %d lines\n", qPrintable(kGoldenFile),
                    static_cast<int>(lines.size()));
        return;
    }

    QFile in(kGoldenFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kGoldenFile.toStdString();
    std::map<QString, QString> golden;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty()) golden.emplace(caseName(line), line);
    }
    ASSERT_FALSE(golden.empty()) << kGoldenFile.toStdString();

    int differing = 0;
    for (const QString& line : lines) {
        const QString name = caseName(line);
        const auto recorded = golden.find(name);
        if (recorded == golden.end()) {
            ADD_FAILURE() << "case not in the golden file: " << line.toStdString();
            ++differing;
            continue;
        }
        if (recorded->second != line) {
            ADD_FAILURE() << "case " << name.toStdString()
                          << " differs\n  recorded: " << recorded->second.toStdString()
                          << "\n  now:      " << line.toStdString();
            ++differing;
        }
        golden.erase(recorded);
    }
    for (const auto& [name, line] : golden) {
        ADD_FAILURE() << "case no longer computed: " << line.toStdString();
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "of " << lines.size() << " cases";
}

// A surrogate half without its partner is U+FFFD on every path: what the download sends, the
// preview draws, the pre-flight judges (both editions), the whole-message panel shows and marks,
// and the one-character canvas draws are those of the text with U+FFFD in its place.
TEST_F(Equivalence, LoneSurrogateIsTheReplacementCharacterOnEveryPath) {
    const CorpusTypography t{"黑体", 12, 0, 0};
    FixedTypography controls;
    controls.name = QString::fromUtf8(t.font);
    const Typography typography{controls.name, t.size, 0, 0};
    const QString fffd = unit(0xFFFD);
    const struct {
        const char* name;
        QString lone;
        QString replaced;
    } rows[] = {
        {"high alone", unit(0xD800), fffd},
        {"high inside", QStringLiteral("A") + unit(0xD800) + QStringLiteral("中1"),
         QStringLiteral("A") + fffd + QStringLiteral("中1")},
        {"low after hanzi", QStringLiteral("中") + unit(0xDC00) + QStringLiteral("B"),
         QStringLiteral("中") + fffd + QStringLiteral("B")},
        {"two highs", unit(0xD83D) + unit(0xD83D), fffd + fffd},
    };
    const auto panelOf = [&](const QString& text) {
        form->setText1(text);
        form->messagePanel()->refreshNow();
        const MessageView& view = *form->messagePanel()->view();
        QStringList cells;
        for (int i = 0; i < view.cellCount(); ++i) {
            const PictureCell cell = view.pictureCell(i);
            cells << QString::fromLatin1(
                         QByteArray(reinterpret_cast<const char*>(cell.glyph.bytes.data()),
                                    cell.glyph.size)
                             .toHex()) +
                         (cell.flagged ? QStringLiteral("!") : QString());
        }
        return cells.join(QLatin1Char(' '));
    };
    const auto canvasOf = [&](const QString& text) {
        FontObject object;
        object.Name = controls.name;
        object.Size = FontSize::points(t.size);
        CLogFont logFont;
        logFont.Text_Init();
        logFont.setLogFont(&object);
        logFont.TextOutXP(0, 0, text, rgbColor(1, 0, 0), rgbColor(0, 0, 0), true);
        return logFont.mDC()->bitmap;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool pairs : {false, true}) {
            SystemGlyphSource a(controls), b(controls);
            CopiedText lone([&] { return row.lone; }), replaced([&] { return row.replaced; });
            EXPECT_EQ(framesOf(lone, a, pairs), framesOf(replaced, b, pairs)) << "system download";
            FontFileGlyphSource fa(kFontFolder, [] { return 0; }),
                fb(kFontFolder, [] { return 0; });
            LiveText liveLone([&] { return row.lone; }), liveReplaced([&] { return row.replaced; });
            EXPECT_EQ(framesOf(liveLone, fa, pairs), framesOf(liveReplaced, fb, pairs))
                << "font-file download";
        }
        EXPECT_EQ(preview(row.lone, t), preview(row.replaced, t)) << "preview";
        EXPECT_EQ(verdicts(checkSystemGlyphs(row.lone, typography)),
                  verdicts(checkSystemGlyphs(row.replaced, typography)))
            << "system pre-flight";
        EXPECT_EQ(verdicts(checkFontFileGlyphs(row.lone, kFontFolder, 0)),
                  verdicts(checkFontFileGlyphs(row.replaced, kFontFolder, 0)))
            << "font-file pre-flight";
        EXPECT_EQ(panelOf(row.lone), panelOf(row.replaced)) << "whole-message panel";
        EXPECT_EQ(canvasOf(row.lone), canvasOf(row.replaced)) << "TextOutXP";
        EXPECT_EQ(utf16Length(row.lone, 9), row.lone.size()) << "text box positions";
    }
}

}  // namespace
