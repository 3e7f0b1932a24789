// Message files in the real windows and the real CLI: what a window saves reopens as itself in
// both editions, the CLI sends exactly the cells and settings the window sends for the same
// message (the virtual sign on a pseudo-terminal), and a refused file changes nothing.
#include "cli_glyphs.h"
#include "cli_message.h"
#include "file_dialog.h"
#include "glyph/code_page.h"
#include "glyph/font_substitutes.h"
#include "glyph/typography.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "message/message_file_io.h"
#include "message_panel.h"
#include "run_program.h"
#include "sign_fixture.h"
#include "sign_frames.h"
#include "test_files.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

const QString kBinFolder = QStringLiteral(TAVLO_BIN_DIR);
const QString kTavlo = QStringLiteral(TAVLO_BIN_DIR "/tavlo");

// One look of a message, as the window's controls show it.
struct Look {
    const char* name;
    QString text;
    QString font;
    int size;
    int vOffset;
    int hOffset;
    // Set only in Tavlo203; font, size and the two offsets are set only in Tavlo204.
    QString style;
    bool digitPairs;
    int speed;
    bool clock;
};

// Tests pick rows by index, so the order matters. Rows 0 and 1 differ in every field, which lets
// one overwrite the other visibly. Row 2 has the font with the trailing blank and the offsets at
// both limits, and EachEditionKeepsTheOthersFields spells its typography out again. Rows 1 and 2
// hold the lowest and highest speed, 1 and 99.
const Look kLooks[] = {
    {"welcome", QStringLiteral("欢迎光临！"), QStringLiteral("黑体"), 12, 0, 0,
     QStringLiteral("黑体"), false, 10, true},
    {"hours in two lines", QStringLiteral("营业时间\r\n9:00-21:00"), QStringLiteral("宋体"), 11, 1,
     -2, QStringLiteral("宋体"), true, 1, false},
    {"font with a trailing blank", QStringLiteral("OPEN 2楼"), QStringLiteral("Elephant "), 9, -16,
     16, QStringLiteral("繁体"), false, 99, true},
    {"typed font, LF kept", QStringLiteral("a\nb"), QStringLiteral("No Such Face"), 8, 3, 0,
     QStringLiteral("黑体"), true, 55, false},
};

class MessageWindows : public WindowFixture {
  protected:
    // Runs before a test builds its forms, so the font substitutes are in place by then. If the
    // ASSERT fails, GoogleTest does not run the test body.
    void SetUp() override {
        installFontSubstitutes();
        startSign();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Sets the controls both editions have. The index is the speed less one: speed 99 selects
    // index 98.
    static void setShared(SharedForm& form, const Look& l) {
        form.display_speed()->setCurrentIndex(l.speed - 1);
        form.Check1()->setChecked(l.clock);
        form.Check2()->setChecked(l.digitPairs);
        form.setText1(l.text);
    }
    // Font and size go in as typed text, so a name that is in no list can be used and a trailing
    // blank is handed over with it. The look's style is ignored.
    static void setLook(MainForm204& form, const Look& l) {
        setShared(form, l);
        form.Font_Name()->setEditText(l.font);
        form.Font_Size()->setEditText(QString::number(l.size));
        form.Text3()->setText(QString::number(l.vOffset));
        form.Text4()->setText(QString::number(l.hOffset));
    }
    // The type of the form selects this overload, so saveAndReopen can call setLook for either
    // edition. The look's font, size and offsets are ignored.
    static void setLook(MainForm203& form, const Look& l) {
        setShared(form, l);
        form.display_font()->setCurrentText(l.style);
    }
    static void expectShared(SharedForm& form, const Look& l) {
        EXPECT_EQ(form.Text1_text(), l.text);
        EXPECT_EQ(form.display_speed()->currentIndex() + 1, l.speed);
        EXPECT_EQ(form.Check1()->isChecked(), l.clock);
        EXPECT_EQ(form.Check2()->isChecked(), l.digitPairs);
    }
    // Saves the window under the message filter and opens it again after the controls changed.
    template <typename Form>
    void saveAndReopen(Form& form, const Look& l, const Look& other, const QString& file) {
        setLook(form, l);
        files.answers = {file};
        files.filterAnswers = {CommonDialog::kMessageFilter};
        click(form.save());
        // Without a different look in between, an open that did nothing would pass.
        setLook(form, other);
        files.answers = {file};
        // The dialog now reports the text filter, so the message must be recognised without help
        // from the filter.
        files.filterAnswers = {CommonDialog::kTextFilter};
        click(form.open());
    }

    QTemporaryDir dir;
};

TEST_F(MessageWindows, WhatEitherWindowSavesReopensAsItselfAndTheCliReadsIt) {
    MainForm204 form204(seams(kBinFolder));
    MainForm203 form203(seams(kBinFolder));
    for (const Look& l : kLooks) {
        SCOPED_TRACE(l.name);
        // Row 0 is paired with row 1, the others with row 0. The addresses can be compared because
        // l is a reference into kLooks; with a copy, row 0 would be paired with itself.
        const Look& other = kLooks[&l == &kLooks[0] ? 1 : 0];
        const QString file = path("look.tavlo");
        saveAndReopen(form204, l, other, file);
        expectShared(form204, l);
        EXPECT_EQ(form204.Font_Name()->currentText(), l.font);
        EXPECT_EQ(form204.Font_Size()->currentText(), QString::number(l.size));
        EXPECT_EQ(readWholeNumber(form204.Text3()->text()), l.vOffset);
        EXPECT_EQ(readWholeNumber(form204.Text4()->text()), l.hOffset);
        EXPECT_EQ(form204.messagePanel()->title(),
                  MessagePanel::kTitle + QStringLiteral(" — look.tavlo"));

        // The CLI takes the same look from the file, unless an option says otherwise.
        QCommandLineParser parser;
        cli::addGlyphOptions(parser);
        cli::addMessageOption(parser);
        // No look has the horizontal offset 5, so finding it below proves that it came from the
        // command line.
        ASSERT_TRUE(parser.parse({"tavlo", "--message", file, "--hoffset", "5"}));
        std::optional<MessageFile> message;
        ASSERT_FALSE(cli::readMessageOption(parser, &message));
        // The command line is read first; the message then fills in what was not given there. The
        // parser is passed again so that the two can be told apart.
        cli::GlyphOptions options = cli::readGlyphOptions(parser);
        cli::takeGlyphOptionsFrom(*message, parser, &options);
        EXPECT_EQ(options.glyphs, kGlyphsSystem);
        EXPECT_EQ(options.font, l.font);
        EXPECT_EQ(options.size, QString::number(l.size));
        EXPECT_EQ(options.vOffset, QString::number(l.vOffset));
        EXPECT_EQ(options.hOffset, QStringLiteral("5"));
        EXPECT_EQ(options.digitPairs, l.digitPairs);

        const QString file203 = path("look203.tavlo");
        saveAndReopen(form203, l, other, file203);
        expectShared(form203, l);
        EXPECT_EQ(form203.display_font()->currentText(), l.style);
        EXPECT_EQ(form203.messagePanel()->title(),
                  MessagePanel::kTitle + QStringLiteral(" — look203.tavlo"));
    }
    // The text after << is evaluated only when the check fails, and then there is a messages[0] to
    // show.
    EXPECT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
}

// Each edition keeps what the other wrote: Tavlo203 saves its style back into a message with
// Tavlo204's typography, and Tavlo204 keeps the style in turn.
TEST_F(MessageWindows, EachEditionKeepsTheOthersFields) {
    MainForm204 form204(seams(kBinFolder));
    MainForm203 form203(seams(kBinFolder));
    const QString file = path("shared.tavlo");
    setLook(form204, kLooks[2]);
    files.answers = {file};
    click(form204.save());  // the extension decides, whatever the filter
    // Two dialogs follow, one to open and one to save, and each takes one answer.
    files.answers = {file, file};
    click(form203.open());
    form203.display_font()->setCurrentText(QStringLiteral("宋体"));
    click(form203.save());
    QString failure;
    std::optional<MessageFile> saved = readMessageFile(file, &failure);
    ASSERT_TRUE(saved) << failure.toStdString();
    EXPECT_EQ(saved->savedBy, QStringLiteral("Tavlo203"));
    // The field follows the edition that saved last: system after Tavlo204, files after Tavlo203.
    EXPECT_EQ(saved->glyphs, kGlyphsFiles);
    EXPECT_EQ(saved->style, QStringLiteral("宋体"));
    EXPECT_EQ(saved->typography, (MessageTypography{QStringLiteral("Elephant "), 9, -16, 16}));

    form204.setText1(QStringLiteral("x"));
    files.answers = {file, file};
    click(form204.open());
    EXPECT_EQ(form204.Font_Name()->currentText(), QStringLiteral("Elephant "));
    click(form204.save());
    saved = readMessageFile(file, &failure);
    ASSERT_TRUE(saved) << failure.toStdString();
    // This test sets no style in Tavlo204, so the value can only come from the message it opened.
    EXPECT_EQ(saved->style, QStringLiteral("宋体"));
    EXPECT_EQ(saved->savedBy, QStringLiteral("Tavlo204"));
    EXPECT_TRUE(sink.messages.empty()) << sink.messages[0].text.toStdString();
}

// The window's download and display settings for a message, and the CLI's for the same file,
// are the same frames.
TEST_F(MessageWindows, TheCliSendsTheCellsAndSettingsTheWindowSends) {
    struct Case {
        const char* name;
        bool fontFiles;
        Look look;
    };
    const Case cases[] = {{"Tavlo204", false, kLooks[1]},
                          {"Tavlo204 blank-ended font", false, kLooks[2]},
                          {"Tavlo203", true, kLooks[1]},
                          {"Tavlo203 繁体", true, kLooks[2]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSign();  // a fresh store for each case
        std::unique_ptr<SharedForm> form;
        if (c.fontFiles) {
            // setLook needs the concrete form, so the look is set before the pointer moves into
            // the shared base type.
            auto f = std::make_unique<MainForm203>(seams(kBinFolder));
            setLook(*f, c.look);
            form = std::move(f);
        } else {
            auto f = std::make_unique<MainForm204>(seams(kBinFolder));
            setLook(*f, c.look);
            form = std::move(f);
        }
        form->show();
        const QString file = path("send.tavlo");
        files.answers = {file};
        click(form->save());
        // Drops any box from the save, so the count below covers just the two clicks.
        sink.messages.clear();
        // Text first, then the settings. The CLI runs below keep this order, because the frames
        // are compared in sequence.
        click(form->send());
        click(form->set_display());
        ASSERT_EQ(sink.messages.size(), 2u) << sink.messages[0].text.toStdString();

        PtySign cliSign;
        // No option names the source of the glyphs, so the message has to decide it. The program
        // has ended when runProgram returns, so the settings cannot overtake the text.
        const ProgramResult sent = runProgram(
            kTavlo,
            {"send", "--port", cliSign.path(), "--font-dir", kBinFolder, "--message", file});
        EXPECT_EQ(sent.exitCode, 0) << sent.failure().toStdString();
        const ProgramResult set =
            runProgram(kTavlo, {"settings", "--port", cliSign.path(), "--message", file});
        EXPECT_EQ(set.exitCode, 0) << set.failure().toStdString();
        // Both programs have ended; their sign reads the frames they wrote.
        EXPECT_TRUE(waitUntil([&] { return cliSign.frames().size() >= sign->frames().size(); }));
        // The wait is content with enough frames; comparing all of them also catches an extra one
        // that has arrived.
        EXPECT_EQ(rawFrames(cliSign), rawFrames(*sign));
        EXPECT_EQ(cliSign.model().cells(), sign->model().cells());
        sink.messages.clear();
    }
}

// A message that names signs: the window keeps its port and says so; the CLI sends to every sign
// the message names, and refuses a port that is none.
TEST_F(MessageWindows, NamedSignsLeaveTheWindowsPortAndLeadTheCli) {
    PtySign named, second;
    MessageFile m;
    m.text = QStringLiteral("AB");
    m.signs = QList<MessageSign>{{QStringLiteral("门口"), named.path()}};
    const QString file = path("signs.tavlo");
    ASSERT_FALSE(writeMessageFile(file, m));
    MainForm204 form(seams(kBinFolder));
    files.answers = {file};
    click(form.open());
    EXPECT_EQ(form.com_port()->currentText(), QStringLiteral("COM1"));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("keeps its port, COM1")))
        << sink.messages[0].text.toStdString();

    // No --port is given, so the port can only come from the signs in the message.
    const ProgramResult sent = runProgram(kTavlo, {"send", "--message", file});
    EXPECT_EQ(sent.exitCode, 0) << sent.failure().toStdString();
    EXPECT_TRUE(waitUntil([&] { return named.frames().size() >= 2u; }));
    EXPECT_EQ(named.frames().size(), 2u);

    // Two signs: each gets the text, and each has its outcome line under its name.
    m.signs = QList<MessageSign>{{QStringLiteral("门口"), named.path()},
                                 {QStringLiteral("柜台"), second.path()}};
    ASSERT_FALSE(writeMessageFile(file, m));
    const ProgramResult both = runProgram(kTavlo, {"send", "--message", file});
    EXPECT_EQ(both.exitCode, 0) << both.failure().toStdString();
    // Frames add up over the runs: the first sign already has 2 and reaches 4, while the second
    // goes from none to 2.
    EXPECT_TRUE(
        waitUntil([&] { return named.frames().size() >= 4u && second.frames().size() >= 2u; }));
    EXPECT_EQ(named.frames().size(), 4u);
    EXPECT_EQ(second.frames().size(), 2u);
    EXPECT_TRUE(both.out.contains(QStringLiteral("门口 (%1): 完成 done").arg(named.path())))
        << both.out.toStdString();
    EXPECT_TRUE(both.out.contains(QStringLiteral("柜台 (%1): 完成 done").arg(second.path())))
        << both.out.toStdString();

    // This address has a host but no port number. Writing the file still succeeds; it is the send
    // that must refuse it.
    m.signs = QList<MessageSign>{{QStringLiteral("far"), QStringLiteral("tcp://shop2")}};
    ASSERT_FALSE(writeMessageFile(file, m));
    const ProgramResult refused = runProgram(kTavlo, {"send", "--message", file});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("give the port with --port")))
        << refused.err.toStdString();
}

// A .txt save of an opened message says that the look is not kept; a message saved under a name
// without an extension gets .tavlo; the dialog offers text files first.
TEST_F(MessageWindows, TheFilterOrExtensionDecidesWhatASaveWrites) {
    MainForm203 form(seams(kBinFolder));
    form.setText1(QStringLiteral("今日特价"));
    // The name has no extension, so the message filter decides and .tavlo is added.
    files.answers = {path("offer")};
    files.filterAnswers = {CommonDialog::kMessageFilter};
    click(form.save());
    EXPECT_TRUE(QFile::exists(path("offer.tavlo")));
    EXPECT_TRUE(files.lastFilter.startsWith(CommonDialog::kTextFilter + QStringLiteral(";;")));
    EXPECT_TRUE(sink.messages.empty());

    files.answers = {path("offer.txt")};
    click(form.save());
    // The text file holds code page bytes and ends in a CR LF that the control's text lacks.
    EXPECT_EQ(readFile(path("offer.txt")), toCodePage(QStringLiteral("今日特价\r\n")));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("the look (font")));

    // A name without an extension under the text filter stays a text file.
    sink.messages.clear();
    files.answers = {path("plain")};
    files.filterAnswers = {CommonDialog::kTextFilter};
    click(form.save());
    EXPECT_EQ(readFile(path("plain")), toCodePage(QStringLiteral("今日特价\r\n")));
}

// Every refusal: the window shows it and changes no control; the CLI exits 1 with it.
TEST_F(MessageWindows, BadFilesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* english;
    };
    const Case cases[] = {
        {"malformed", "{\n \"format\": \"tavlo-message\",\n \"text\" \"x\"}", "line 3, column 10"},
        {"unknown format", R"({"format": "tavlo-project", "version": 1, "text": "x"})",
         "not a Tavlo message file"},
        {"newer version", R"({"format": "tavlo-message", "version": 7, "text": "x"})",
         "version 7 message file and this program reads version 1"},
        {"wrong type", R"({"format": "tavlo-message", "version": 1, "text": "x", "speed": "9"})",
         "the field speed must be a whole number in 1..99"},
        {"out of range",
         R"({"format": "tavlo-message", "version": 1, "text": "x", "typography": {"font": "黑体", "size": 12, "vOffset": 0, "hOffset": -17}})",
         "the field typography.hOffset is -17, outside -16..16"},
        {"past the store",
         R"({"format": "tavlo-message", "version": 1, "text": ")" + QByteArray(5000, '1') + "\"}",
         "holds at most 4080"},
        {"too big", QByteArray(kMaxMessageFileBytes + 1, '\n'), "more than a message file's"},
    };
    // One form, set once, serves all rows, so a control that a bad file changed shows up in that
    // round's checks.
    MainForm204 form(seams(kBinFolder));
    setLook(form, kLooks[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("bad.tavlo");
        writeFile(file, c.bytes);
        sink.messages.clear();
        files.answers = {file};
        click(form.open());
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].title, kWarningTitle);
        EXPECT_TRUE(sink.messages[0].text.contains(QString::fromUtf8(c.english)))
            << sink.messages[0].text.toStdString();
        expectShared(form, kLooks[1]);
        EXPECT_EQ(form.Font_Name()->currentText(), kLooks[1].font);
        EXPECT_EQ(form.Text4()->text(), QString::number(kLooks[1].hOffset));

        // send and settings get no --port here, and the reason they give must still be the one
        // about the file.
        for (const char* command : {"send", "check", "render", "settings"}) {
            QStringList args{QString::fromLatin1(command), "--message", file};
            // render gets an output file, so that its failure cannot be put down to a missing
            // --png.
            if (QLatin1String(command) == QLatin1String("render")) args << "--png" << path("x.png");
            const ProgramResult r = runProgram(kTavlo, args);
            EXPECT_EQ(r.exitCode, 1) << command;
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.english)))
                << command << ": " << r.err.toStdString();
        }
    }
}

}  // namespace
