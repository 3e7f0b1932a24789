/*
 * Builds a QFont from a font description and draws text with it on a small white canvas that can
 * be read back pixel by pixel. A description becomes a LogFontRecord, which adds rotation,
 * smoothing and screen resolution, and qtFontOf turns that record into the Qt font. CLogFont owns
 * the canvas and the font separately, so either can be replaced or dropped without the other. Cell
 * text is placed by its first character's cell, while rectangle text goes through drawText, which
 * both measures and draws.
 */
#include "glyph/clog_font.h"

#include "glyph/cell_placement.h"
#include "glyph/font_substitutes.h"
#include "glyph/text_characters.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tavlo {

namespace {

// Red sits in the low byte, the reverse of QRgb: 0x000000FF gives (255, 0, 0), pure red.
QColor qtColorOf(ColorRef c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The painter of a surface set up as the text calls set a device context: background mode and
// colour, text colour, the font (the surface's default when there is none).
void prepare(QPainter& p, const QFont* font, ColorRef foreColor, ColorRef backColor, bool isTrans) {
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (font) p.setFont(*font);
    p.setPen(qtColorOf(foreColor));
    // The background colour set below shows only in opaque mode, where Qt fills it in behind the
    // text.
    p.setBackgroundMode(isTrans ? Qt::TransparentMode : Qt::OpaqueMode);
    p.setBackground(qtColorOf(backColor));
}

int alignmentOf(unsigned style) {
    int flags = Qt::TextExpandTabs;
    // Centre wins when both kCenter and kRight are set.
    flags |= (style & draw_text::kCenter)  ? Qt::AlignHCenter
             : (style & draw_text::kRight) ? Qt::AlignRight
                                           : Qt::AlignLeft;
    // Vertical alignment counts for single-line text alone; kVCenter or kBottom without
    // kSingleLine still starts at the top.
    if (style & draw_text::kSingleLine) {
        flags |= (style & draw_text::kVCenter)  ? Qt::AlignVCenter
                 : (style & draw_text::kBottom) ? Qt::AlignBottom
                                                : Qt::AlignTop;
        flags |= Qt::TextSingleLine;
    } else {
        flags |= Qt::AlignTop;
    }
    if (style & draw_text::kWordBreak) flags |= Qt::TextWordWrap;
    return flags;
}

}  // namespace

void drawCellText(QImage& canvas, const QFont* font, int x, int y, const QString& s,
                  ColorRef foreColor, ColorRef backColor, bool isTrans, int escapement) {
    if (s.isEmpty()) return;
    QPainter p(&canvas);
    prepare(p, font, foreColor, backColor, isTrans);
    // The first character alone picks the font, baseline and left offset for the whole string; the
    // empty check above guarantees there is one.
    const char32_t first = characterAt(s, 0).code;
    p.setFont(fontForCharacter(p.font(), first));
    const int baseline = cellBaseline(p.font(), first);
    const int left = cellLeft(p.font(), first);
    // Moving the origin before rotating makes (x, y) the pivot, so the baseline and left offsets
    // turn with the text. Qt's positive angles run clockwise, hence the minus: an escapement of
    // 900 becomes rotate(-90).
    p.translate(x, y);
    // Turned text turns about the top-left corner of its first cell, counter-clockwise.
    if (escapement != 0) p.rotate(-escapement / 10.0);
    p.drawText(left, baseline, s);
}

// Returns a copy, since the font behind Handle dies with the local CLogFont. No canvas is needed
// to build it.
QFont renderFont(const Typography& typography) {
    const FontObject object = fontObjectOf(typography);
    CLogFont logFont;
    logFont.setLogFont(&object);
    return *logFont.Handle();
}

ColorRef GetPixel(const DeviceContext* dc, int x, int y) {
    // kClrInvalid cannot be mistaken for a pixel: rgbColor leaves the top byte zero.
    if (!dc || !dc->bitmap.valid(x, y)) return kClrInvalid;
    const QRgb px = dc->bitmap.pixel(x, y);
    return rgbColor(qRed(px), qGreen(px), qBlue(px));
}

int screenDotsPerInchY() {
    // Without a GUI application the cast gives null, and the screen is not asked for.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 96;
    return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

QFont qtFontOf(const LogFontRecord& record) {
    QFont font(faceNameOf(record));
    // A negative height is the em height, a positive one the whole cell; both are taken as the
    // pixel size. 0 leaves the default size.
    if (record.lfHeight != 0) font.setPixelSize(std::max(1, std::abs(record.lfHeight)));
    // A weight of 0 keeps Qt's default; others are clamped to the 1..1000 range Qt 6 accepts.
    if (record.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(record.lfWeight, 1, 1000)));
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    const bool smooth = record.lfQuality == logfont::kAntialiasedQuality ||
                        record.lfQuality == logfont::kCleartypeQuality;
    // Proof quality draws every pixel in the text colour or not at all, so "not white" is exact.
    font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

bool CLogFont::Check_OS() {
    // Smoothing of the XP kind (ClearType) exists wherever Qt 6 runs, except on Windows before 5.1.
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() != QOperatingSystemVersion::Windows) return true;
    // The major version is tested alone first, so 6.0 passes although its minor is below 1; 5.0
    // fails.
    return os.majorVersion() > 5 || (os.majorVersion() == 5 && os.minorVersion() >= 1);
}

CLogFont::CLogFont() : xpOrLater_(Check_OS()) {}

// The canvas goes with the object too: nothing else could release it afterwards.
CLogFont::~CLogFont() = default;

// Needs logFont_ to hold a value. The record is kept beside the font so that TextOutXP can take
// its escapement from it.
void CLogFont::Create_Font(bool smooth) {
    handleRecord_ =
        makeLogFontRecord(*logFont_, rotation_, smooth, xpOrLater_, screenDotsPerInchY());
    handle_ = std::make_unique<QFont>(qtFontOf(handleRecord_));
}

// The rotation survives a change of font, or null, and goes into the next font built.
void CLogFont::setLogFont(const FontObject* newFont) {
    handle_.reset();
    if (!newFont) {
        logFont_.reset();
        return;
    }
    logFont_ = *newFont;
    Create_Font(highQuality_);
}

void CLogFont::setRotation(float newVal) {
    if (newVal == rotation_) return;
    rotation_ = newVal;
    handle_.reset();
    // A turned font is always asked for smoothed, whatever HighQuality holds.
    if (logFont_) Create_Font(true);
}

// A second call discards the earlier canvas, so a pointer taken from mDC before it is no longer
// valid.
void CLogFont::Text_Init() {
    canvas_ = std::make_unique<DeviceContext>();
    canvas_->bitmap = QImage(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    canvas_->bitmap.fill(Qt::white);
}

void CLogFont::TextOutXP(int x, int y, const QString& s, ColorRef foreColor, ColorRef backColor,
                         bool isTrans) {
    if (!canvas_) return;
    // handleRecord_ outlives a dropped font, so its escapement counts only while handle_ is set.
    const int escapement = handle_ ? handleRecord_.lfEscapement : 0;
    drawCellText(canvas_->bitmap, handle_.get(), x, y, s, foreColor, backColor, isTrans,
                 escapement);
}

void CLogFont::Del_DC() {
    canvas_.reset();
}

int CLogFont::drawText(DeviceContext* hdc, const QString& s, int left, int top, int& width,
                       int& height, unsigned style, ColorRef foreColor, ColorRef backColor,
                       bool isTrans, int tabLength, int leftMargin, int rightMargin) {
    const QFont font = handle_ ? *handle_ : QFont();
    const QFontMetrics fm(font);
    const int average = fm.averageCharWidth();
    const bool measureOnly = (style & draw_text::kCalcRect) != 0;
    QRect rect = measureOnly ? QRect() : QRect(left, top, width, height);
    // Margins are in average character widths: with an average of 8, a left margin of 2 moves the
    // left edge 16 pixels inwards.
    rect.adjust(leftMargin * average, 0, -rightMargin * average, 0);
    const int flags = alignmentOf(style);
    // Measuring returns before the surface is looked at, so hdc may be null here. The incoming
    // width is the wrapping limit, and the margins are added to the result: 40 pixels of text with
    // margins 1 and 2 at an average of 8 give 64.
    if (measureOnly) {
        const QRect used =
            fm.boundingRect(QRect(0, 0, std::max(width, 0), 0), flags, s, tabLength * average);
        width = used.width() + (leftMargin + rightMargin) * average;
        height = used.height();
        return height;
    }
    if (!hdc || hdc->bitmap.isNull()) return 0;
    QPainter p(&hdc->bitmap);
    prepare(p, &font, foreColor, backColor, isTrans);
    QRect used;
    // Qt reports the bounds of the text in `used`; width and height stay as the caller passed
    // them.
    p.drawText(rect, flags, s, &used);
    return used.height();
}

int CLogFont::DrawTextXP(DeviceContext* hdc, const QString& s, int left, int top, int& width,
                         int& height, unsigned style, ColorRef foreColor, ColorRef backColor,
                         bool isTrans) {
    return drawText(hdc, s, left, top, width, height, style, foreColor, backColor, isTrans, 8, 0,
                    0);
}

int CLogFont::DrawTextVista(DeviceContext* hdc, const QString& s, int left, int top, int& width,
                            int& height, unsigned style, ColorRef foreColor, ColorRef backColor,
                            bool isTrans, int nTabLength, int nLeftMargin, int nRightMargin,
                            int& nLengthDrawn) {
    const int result =
        drawText(hdc, s, left, top, width, height, style, foreColor, backColor, isTrans,
                 nTabLength > 0 ? nTabLength : 8, nLeftMargin, nRightMargin);
    // Counts UTF-16 units, so a character outside the Basic Multilingual Plane adds two.
    nLengthDrawn = static_cast<int>(s.size());
    return result;
}

}  // namespace tavlo
