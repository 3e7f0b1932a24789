#include "main_form_204.h"

#include "dot_preview.h"
#include "field_mark.h"
#include "file_dialog.h"
#include "font_list.h"
#include "form2.h"
#include "glyph/cell_placement.h"
#include "glyph/glyph_error.h"
#include "glyph/glyph_preflight.h"
#include "glyph/text_characters.h"
#include "icons/program_icons.h"
#include "message_panel.h"
#include "offset_step.h"
#include "preflight_ask.h"
#include "text_room.h"
#include "twips.h"
#include "typed_combo_box.h"
#include "window_font.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tavlo {

namespace {

const QColor kWindowGrey(0xE0, 0xE0, 0xE0);
const QColor kButtonCyan(0x80, 0xFF, 0xFF);

QPushButton* arrowButton(ArrowDirection direction, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(arrowIcon(direction));
    return button;
}

void setButtonColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
}

}  // namespace

MainForm204::MainForm204(const Seams& seams, QWidget* parent)
    : SharedForm(seams, parent),
      rasteriser_(typography()),
      Frame2_(new QGroupBox(QStringLiteral("文字内容Content:"), this)),
      Frame3_(new QGroupBox(QStringLiteral("字体效果预览"), this)),
      Label1_(new QLabel(kStepsLine, this)),
      Font_Name_(new QComboBox(Frame2_)),
      Font_Size_(new QComboBox(Frame2_)),
      Text3_(new QLineEdit(Frame2_)),
      Text4_(new QLineEdit(Frame2_)),
      Command3_(arrowButton(ArrowDirection::Right, Frame2_)),
      Command5_(arrowButton(ArrowDirection::Left, Frame2_)),
      Command6_(arrowButton(ArrowDirection::Right, Frame2_)),
      Command7_(arrowButton(ArrowDirection::Left, Frame2_)),
      Picture1_(new DotPreview(Frame3_)) {
    setWindowTitle(kCaption);
    setWindowIcon(programIcon(Edition::Tavlo204));

    Text1()->setParent(Frame2_);
    const QStringList captions = {QStringLiteral("字体类型:"), QStringLiteral("字体大小:"),
                                  QStringLiteral("上下偏移:"), QStringLiteral("左右偏移:")};
    for (size_t i = 0; i < Label3_.size(); ++i)
        Label3_[i] = new QLabel(captions[static_cast<int>(i)], Frame2_);

    // Both lists take typed names and sizes; typing adds no entry and picks none.
    makeTypingOnlyEditable(Font_Name_);
    makeTypingOnlyEditable(Font_Size_);
    Text3_->setText(QStringLiteral("  0"));
    Text4_->setText(QStringLiteral("  0"));

    styleControls();
    placeControls();

    connect(Text1(), &QPlainTextEdit::textChanged, this, &MainForm204::Text1_Change);
    connect(Font_Name_, &QComboBox::activated, this, &MainForm204::Font_Name_Click);
    connect(Font_Size_, &QComboBox::activated, this, &MainForm204::Font_Size_Click);
    // Every edit of a typography field shows at once: the preview is redrawn and the field
    // checked with each key, so what the preview shows is what 发送 sends.
    connect(Font_Name_, &QComboBox::editTextChanged, this, &MainForm204::typography_Edited);
    connect(Font_Size_, &QComboBox::editTextChanged, this, &MainForm204::typography_Edited);
    connect(Text3_, &QLineEdit::textEdited, this, &MainForm204::typography_Edited);
    connect(Text4_, &QLineEdit::textEdited, this, &MainForm204::typography_Edited);
    for (QLineEdit* field : {Font_Name_->lineEdit(), Font_Size_->lineEdit(), Text3_, Text4_})
        connect(field, &QLineEdit::returnPressed, this, &MainForm204::typography_Edited);
    // A font's placement measured to its end differs from its sample's: show the final one.
    connect(&PlacementSurveys::instance(), &PlacementSurveys::placementChanged, this,
            &MainForm204::redraw);
    connect(Command3_, &QPushButton::clicked, this, &MainForm204::Command3_Click);
    connect(Command5_, &QPushButton::clicked, this, &MainForm204::Command5_Click);
    connect(Command6_, &QPushButton::clicked, this, &MainForm204::Command6_Click);
    connect(Command7_, &QPushButton::clicked, this, &MainForm204::Command7_Click);

    Form_Load();
    // With the lists filled: each control gets room for what it holds.
    giveTextsRoom(this);
    addMessagePanel();
}

void MainForm204::addMessagePanel() {
    MessageSource source;
    source.text = [this] { return Text1_text(); };
    source.digitPairs = [this] { return Check2()->isChecked(); };
    // The view draws with a renderer slot of its own: the preview's stays as it is.
    source.glyphs = std::make_unique<SystemGlyphSource>(typography());
    source.glyphKey = [this] {
        return QStringList{fontName(), sizeText(), vOffsetText(), hOffsetText()}.join(u'\n');
    };
    source.flagged = [this](const QString& text) {
        return checkSystemGlyphs(text, readTypography(typography()));
    };
    MessagePanel* panel = makeMessagePanel(std::move(source), 120, 9855, 2300);
    for (QComboBox* list : {Font_Name_, Font_Size_})
        connect(list, &QComboBox::currentTextChanged, panel, &MessagePanel::schedule);
    for (QLineEdit* field : {Text3_, Text4_})
        connect(field, &QLineEdit::textChanged, panel, &MessagePanel::schedule);
}

void MainForm204::Form_Load() {
    fill_font_lists();       // 1
    fill_com_port();         // 2
    fill_display_speed();    // 3
    start_Timer1();          // 4
    show_start_time();       // 5
    start_serial_link();     // 6
    Picture1_->buildGrid();  // 7
    setText1(kWelcomeText);  // 8: the change of text draws the preview
}

void MainForm204::fill_font_lists() {
    Font_Name_->addItems(fontNameEntries());
    Font_Size_->addItems(fontSizeEntries());
    // A choice made by the program runs the handler as the user's would; the text is still
    // empty, so nothing is drawn.
    Font_Name_->setCurrentIndex(kStartFontNameIndex);
    Font_Name_Click();
    Font_Size_->setCurrentIndex(kStartFontSizeIndex);
    Font_Size_Click();
}

void MainForm204::styleControls() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    const QFont song = songFont(10.5);
    const QFont song12 = songFont(12);
    const QFont defaultFont = QApplication::font();
    setFont(song);

    Frame1()->setObjectName(QStringLiteral("Frame1"));
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    setStyleSheet(
        QStringLiteral("QGroupBox#Frame1::title { color: #0000FF; }"
                       "QGroupBox#Frame2::title { color: #FF0000; }"
                       "QGroupBox#Frame3::title { color: #004000; }"));
    // The text frame's caption is larger; what it holds keeps the window's font.
    Frame2_->setFont(song12);
    for (QWidget* child : Frame2_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setFont(song);
    Text1()->setFont(song12);

    for (QWidget* w : std::initializer_list<QWidget*>{Command1(), Command2(), com_port(),
                                                      display_speed(), waiting()}) {
        w->setFont(defaultFont);
    }
    setButtonColour(Command1(), kWindowGrey);
    setButtonColour(Command2(), kWindowGrey);
    for (QPushButton* b : {open(), save(), send(), set_display(), check_time(), exit(), stop()}) {
        setButtonColour(b, kButtonCyan);
    }
}

void MainForm204::placeControls() {
    resize(twipsSize(*this, 10065, 7920));

    placeTwips(Frame2_, 120, 120, 6135, 4095);
    placeTwips(Text1(), 120, 360, 5895, 2415);
    placeTwips(Label3_[0], 240, 3050, 1095, 255);
    placeTwips(Font_Name_, 1320, 3000, 1575, 330);
    placeTwips(Label3_[1], 240, 3650, 975, 255);
    placeTwips(Font_Size_, 1320, 3600, 1575, 330);
    placeTwips(Label3_[2], 3240, 3050, 1095, 255);
    placeTwips(Command5_, 4320, 3000, 500, 350);
    placeTwips(Text3_, 4800, 3000, 650, 330);
    placeTwips(Command3_, 5400, 3000, 500, 330);
    placeTwips(Label3_[3], 3240, 3650, 975, 255);
    placeTwips(Command7_, 4320, 3600, 500, 330);
    placeTwips(Text4_, 4800, 3600, 650, 330);
    placeTwips(Command6_, 5400, 3600, 500, 330);
    // The arrows are 32 x 32 pictures; a button smaller than that shows them scaled down.
    for (QPushButton* b : {Command3_, Command5_, Command6_, Command7_}) {
        const int side = std::min({32, b->width() - 4, b->height() - 4});
        b->setIconSize(QSize(side, side));
    }

    // 90 twips shorter than laid out (the dots end 155 twips above its foot), so that the
    // progress caption below has the height of its two lines in a Chinese desktop's wider font.
    placeTwips(Frame3_, 120, 4250, 9855, 1965);
    placeTwips(Picture1_, 120, 300,
               DotPreview::kCells * DotPreview::kCellSide * DotPreview::kDotTwips,
               DotPreview::kCellSide * DotPreview::kDotTwips);

    placeTwips(Frame1(), 6360, 120, 3615, 4095);
    placeTwips(Command1(), 120, 360, 1575, 310);
    placeTwips(Command2(), 2040, 360, 1455, 310);
    placeTwips(Label2(), 240, 1000, 1215, 255);
    placeTwips(com_port(), 2040, 960, 855, 300);
    placeTwips(Label4(), 240, 1560, 1695, 255);
    placeTwips(display_speed(), 2040, 1500, 855, 300);
    placeTwips(Check1(), 240, 2040, 2655, 375);
    placeTwips(Check2(), 240, 2640, 2655, 255);
    placeTwips(Label5(), 240, 3200, 1575, 255);
    placeTwips(system_time(), 240, 3600, 3255, 270);

    // Taller than laid out, upward into the room the preview frame gave: in a Chinese locale
    // the window's own font is WenQuanYi Zen Hei, whose two lines need 33 pixels at 96 dpi. Its
    // foot ends where the buttons begin, or they would hide the caption's English line.
    placeTwips(waiting(), 240, 6240, 4935, 480);
    // The bar stands beside the caption: below it the buttons begin.
    placeTwips(waiting_bar(), 5280, 6420, 4575, 240);
    placeTwips(open(), 120, 6720, 1335, 615);
    placeTwips(save(), 1800, 6720, 1335, 615);
    placeTwips(send(), 3480, 6720, 1335, 615);
    placeTwips(set_display(), 5160, 6720, 1335, 615);
    placeTwips(check_time(), 6840, 6720, 1335, 615);
    placeTwips(exit(), 8520, 6720, 1335, 615);
    // Over the right end of the progress bar, only while a download runs: no control moves.
    placeTwips(stop(), 8520, 6330, 1335, 370);
    placeTwips(Label1_, 120, 7560, 9615, 255);
}

QString MainForm204::fontName() const {
    return Font_Name_->currentText();
}
QString MainForm204::sizeText() const {
    return Font_Size_->currentText();
}
QString MainForm204::vOffsetText() const {
    return Text3_->text();
}
QString MainForm204::hOffsetText() const {
    return Text4_->text();
}

void MainForm204::showword(qint16 k, char32_t character) {
    const PreviewCell cell = previewCell(character, typography(), rasteriser_.rendererSlot());
    Picture1_->darkenCell(k);
    if (!cell.valid) return;
    for (int r = 0; r < DotPreview::kCellSide; ++r) {
        for (int c = 0; c < DotPreview::kCellSide; ++c) {
            if (cell.lit(r, c)) Picture1_->lightDot(DotPreview::dotIndex(k, r, c));
        }
    }
}

void MainForm204::redraw() {
    markFields();
    const QString text = Text1_text();
    if (text.isEmpty()) return;
    // The first characters as the download counts them: a character outside the Basic
    // Multilingual Plane is one cell.
    int shown = 0;
    for (const TextCharacter c : TextCharacters(text)) {
        if (shown == DotPreview::kCells) break;
        showword(static_cast<qint16>(shown++), c.code);
    }
    for (int k = shown; k < DotPreview::kCells; ++k) Picture1_->darkenCell(k);
    markFlaggedCells(text.left(utf16Length(text, shown)));
}

void MainForm204::markFlaggedCells(const QString& shown) {
    QList<FlaggedCharacter> flags;
    try {
        flags = checkSystemGlyphs(shown, readTypography(typography()));
    } catch (const GlyphError&) {
        // Fields that cannot be rendered are marked themselves; their cells are dark.
    }
    for (int k = 0; k < DotPreview::kCells; ++k) Picture1_->setCellFlag(k, {});
    for (const FlaggedCharacter& f : flags) {
        if (f.position <= DotPreview::kCells)
            Picture1_->setCellFlag(f.position - 1,
                                   chineseReason(f) + QStringLiteral(" / ") + englishReason(f));
    }
}

bool MainForm204::goOnDespiteFlags() {
    Typography set;
    try {
        set = readTypography(typography());
    } catch (const GlyphError&) {
        return true;  // the download refuses with its own message
    }
    return goOnAfterPreflight(*this, checkSystemGlyphs(Text1_text(), set));
}

void MainForm204::markFields() {
    // A marked field: the preview shows its cells dark because of this text.
    setFieldMarked(Font_Size_, !isFontSizeText(sizeText()));
    setFieldMarked(Text3_, !isOffsetText(vOffsetText()));
    setFieldMarked(Text4_, !isOffsetText(hOffsetText()));
}

bool MainForm204::fieldMarked(const QWidget* field) {
    return fieldIsMarked(field);
}

void MainForm204::Text1_Change() {
    if (Text1()->document()->isEmpty()) {
        markFields();
        for (int k = 0; k < DotPreview::kCells; ++k) Picture1_->darkenCell(k);
        markFlaggedCells({});
        return;
    }
    redraw();
}

void MainForm204::Font_Name_Click() {
    redraw();
}
void MainForm204::Font_Size_Click() {
    redraw();
}

void MainForm204::typography_Edited() {
    redraw();
}

void MainForm204::stepOffset(QLineEdit* box, bool up) {
    // A text that is no number stays as it is: the field is marked and its cells stay dark.
    if (const std::optional<int> v = readWholeNumber(box->text())) {
        box->setText(up ? offsetStepUpText(*v) : offsetStepDownText(*v));
    }
    redraw();
}

void MainForm204::Command3_Click() {
    stepOffset(Text3_, true);
}
void MainForm204::Command5_Click() {
    stepOffset(Text3_, false);
}
void MainForm204::Command6_Click() {
    stepOffset(Text4_, true);
}
void MainForm204::Command7_Click() {
    stepOffset(Text4_, false);
}

void MainForm204::send_Click() {
    if (!goOnDespiteFlags()) return;
    CopiedText text([this] { return Text1_text(); });
    SystemGlyphSource glyphs(typography(), rasteriser_.rendererSlot());
    download(text, glyphs);
}

// Message files: the typography controls as numbers, the font name exactly as the list or the
// field holds it. A size or offset that does not read is refused as a download refuses it.
void MainForm204::putMessageLook(MessageFile& message) const {
    const Typography t = readTypography(typography());
    message.savedBy = QStringLiteral("Tavlo204");
    message.glyphs = kGlyphsSystem;
    message.typography = MessageTypography{t.fontName, t.size, t.vOffset, t.hOffset};
}

void MainForm204::takeMessageLook(const MessageFile& message) {
    if (!message.typography) return;
    const MessageTypography& t = *message.typography;
    // A name or size the list holds is chosen from it; any other is typed into the field.
    const auto choose = [](QComboBox* box, const QString& text) {
        const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) box->setCurrentIndex(index);
        box->setEditText(text);
    };
    choose(Font_Name_, t.font);
    choose(Font_Size_, QString::number(t.size));
    // The offsets as the arrows write them.
    const auto offsetText = [](int v) {
        return v < 0 ? offsetStepDownText(v + 1) : offsetStepUpText(v - 1);
    };
    Text3_->setText(offsetText(t.vOffset));
    Text4_->setText(offsetText(t.hOffset));
    redraw();
}

}  // namespace tavlo
