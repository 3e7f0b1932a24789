#include "main_form_203.h"

#include "file_dialog.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_lookup.h"
#include "glyph/glyph_preflight.h"
#include "icons/program_icons.h"
#include "message_panel.h"
#include "preflight_ask.h"
#include "protocol/message_sink.h"
#include "protocol/serial_error.h"
#include "text_room.h"
#include "twips.h"
#include "window_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tavlo {

MainForm203::MainForm203(const Seams& seams, QWidget* parent)
    : SharedForm(seams, parent),
      Label1_(new QLabel(kStepsLine, this)),
      Label7_(new QLabel(QStringLiteral("文字内容Content:"), this)),
      Label3_(new QLabel(QStringLiteral("字体(Font):"), Frame1())),
      display_font_(new QComboBox(Frame1())) {
    setWindowTitle(kCaption);
    setWindowIcon(programIcon(Edition::Tavlo203));

    // A drop-down list: a style is always chosen, none is typed. It has no handler: the
    // download asks it at every block A character.
    display_font_->setEditable(false);
    display_font_->addItems(kFontFileStyles);

    styleControls();
    placeControls();
    Form_Load();
    // With the lists filled: each control gets room for what it holds.
    giveTextsRoom(this);
    addMessagePanel();
}

void MainForm203::addMessagePanel() {
    MessageSource source;
    source.text = [this] { return Text1_text(); };
    source.digitPairs = [this] { return Check2()->isChecked(); };
    source.glyphs = std::make_unique<FontFileGlyphSource>(
        programFolder(), [this] { return display_font_->currentIndex(); });
    source.glyphKey = [this] { return QString::number(display_font_->currentIndex()); };
    source.flagged = [this](const QString& text) {
        return checkFontFileGlyphs(text, programFolder(), display_font_->currentIndex());
    };
    MessagePanel* panel = makeMessagePanel(std::move(source), 360, 9615, 2300);
    connect(display_font_, &QComboBox::currentIndexChanged, panel, &MessagePanel::schedule);
}

void MainForm203::Form_Load() {
    fill_com_port();         // 1
    fill_display_font();     // 2
    fill_display_speed();    // 3
    setText1(kWelcomeText);  // 4: nothing is previewed, so nothing follows the text
    start_Timer1();          // 5
    show_start_time();       // 6
    start_serial_link();     // 7
}

void MainForm203::fill_display_font() {
    display_font_->setCurrentIndex(kStartStyleIndex);
}

void MainForm203::styleControls() {
    // The system's own colours: only the steps line, the text caption and the frame caption
    // have colours of their own.
    const QFont song = songFont(10.5);
    QFont song12Bold = songFont(12);
    song12Bold.setBold(true);
    const QFont defaultFont = QApplication::font();
    setFont(song);

    Frame1()->setObjectName(QStringLiteral("Frame1"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label7_->setObjectName(QStringLiteral("Label7"));
    setStyleSheet(
        QStringLiteral("QGroupBox#Frame1::title { color: #004000; }"
                       "QLabel#Label1 { background-color: #E0E0E0; }"
                       "QLabel#Label7 { color: #C00000; }"));
    Label7_->setFont(song12Bold);

    for (QWidget* w : std::initializer_list<QWidget*>{Command1(), Command2(), com_port(),
                                                      display_font_, display_speed(), waiting()}) {
        w->setFont(defaultFont);
    }
}

void MainForm203::placeControls() {
    resize(twipsSize(*this, 10200, 6525));

    placeTwips(Label1_, 360, 90, 9615, 255);
    placeTwips(Label7_, 360, 360, 2535, 255);
    placeTwips(Text1(), 360, 720, 5295, 4455);
    placeTwips(waiting(), 480, 5280, 4935, 375);
    // The bar stands under the parameter frame, level with the caption, above the buttons.
    placeTwips(waiting_bar(), 6120, 5480, 3735, 200);

    placeTwips(Frame1(), 6120, 720, 3735, 4695);
    placeTwips(Command1(), 120, 360, 1575, 310);
    placeTwips(Command2(), 2160, 360, 1455, 310);
    placeTwips(Label2(), 240, 1000, 1215, 255);
    placeTwips(com_port(), 1680, 960, 855, 300);
    placeTwips(Label3_, 240, 1600, 1215, 255);
    placeTwips(display_font_, 1680, 1560, 855, 300);
    placeTwips(Label4(), 240, 2200, 1695, 255);
    placeTwips(display_speed(), 2040, 2160, 855, 300);
    placeTwips(Check1(), 240, 2760, 2655, 375);
    placeTwips(Check2(), 240, 3360, 2655, 255);
    placeTwips(Label5(), 240, 3960, 1575, 255);
    placeTwips(system_time(), 240, 4320, 3255, 270);

    placeTwips(open(), 360, 5760, 1335, 615);
    placeTwips(save(), 2040, 5760, 1335, 615);
    placeTwips(send(), 3720, 5760, 1335, 615);
    placeTwips(set_display(), 5400, 5760, 1335, 615);
    placeTwips(check_time(), 7080, 5760, 1335, 615);
    placeTwips(exit(), 8640, 5760, 1335, 615);
    // Over the right end of the progress bar, only while a download runs: no control moves.
    placeTwips(stop(), 8640, 5430, 1335, 315);
}

void MainForm203::send_Click() {
    // Before anything is sent: a font file that cannot be read stops the command with the
    // system's reason; dark files, characters that will not show as typed and a closing line
    // break are asked about.
    const QList<FlaggedCharacter> flags =
        checkFontFileGlyphs(Text1_text(), programFolder(), display_font_->currentIndex());
    if (const FlaggedCharacter* unreadable = unreadableFontFile(flags)) {
        const QString path = QDir(programFolder()).filePath(unreadable->detail);
        const FontFileError error(path, fontFileFailure(path, unreadable->systemMessage));
        messages().warning(stoppedMessage(error.chinese(), error.english()));
        return;
    }
    if (!goOnAfterPreflight(*this, flags)) return;
    LiveText text([this] { return Text1_text(); }, [this] { return Text1_revision(); });
    FontFileGlyphSource glyphs(programFolder(), [this] { return display_font_->currentIndex(); });
    download(text, glyphs);
}

// Message files: the style chosen in display_font; Tavlo204's typography stays in the message.
void MainForm203::putMessageLook(MessageFile& message) const {
    message.savedBy = QStringLiteral("Tavlo203");
    message.glyphs = kGlyphsFiles;
    message.style = display_font_->currentText();
}

void MainForm203::takeMessageLook(const MessageFile& message) {
    if (message.style) display_font_->setCurrentIndex(fontFileStyleIndex(*message.style));
}

}  // namespace tavlo
