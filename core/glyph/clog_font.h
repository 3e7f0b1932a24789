#pragma once

#include "common/sign_geometry.h"
#include "glyph/font_object.h"
#include "glyph/log_font_record.h"
#include "glyph/typography.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace tavlo {

// Colour values laid out 0x00BBGGRR, as the drawing calls take and give them.
using ColorRef = std::uint32_t;
constexpr ColorRef kClrInvalid = 0xFFFFFFFF;
constexpr ColorRef kWhite = 0x00FFFFFF;
constexpr ColorRef rgbColor(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A drawing surface: the 16 x 16 canvas of a CLogFont, or any image a caller draws text on.
struct DeviceContext {
    QImage bitmap;
};

// One pixel of a surface; kClrInvalid for a point outside it or for no surface at all.
ColorRef GetPixel(const DeviceContext* dc, int x, int y);

// Format flags of DrawTextXP / DrawTextVista (the subset this system's drawing honours).
namespace draw_text {
constexpr unsigned kCenter = 0x1;
constexpr unsigned kRight = 0x2;
constexpr unsigned kVCenter = 0x4;
constexpr unsigned kBottom = 0x8;
constexpr unsigned kWordBreak = 0x10;
constexpr unsigned kSingleLine = 0x20;
constexpr unsigned kCalcRect = 0x400;
}  // namespace draw_text

// A font built from a font description, and a canvas one full cell of the sign in size (16 x 16)
// to draw one character on and read back pixel by pixel. Every render makes a fresh one: construct,
// Text_Init, setLogFont, TextOutXP, read through mDC, Del_DC.
class CLogFont {
  public:
    static constexpr int kCanvasWidth = kSignGeometry.fullCellWidth;
    static constexpr int kCanvasHeight = kSignGeometry.cellHeight;

    CLogFont();
    ~CLogFont();
    CLogFont(const CLogFont&) = delete;
    CLogFont& operator=(const CLogFont&) = delete;

    // What every render uses: construct, Text_Init, setLogFont, TextOutXP, read through mDC,
    // Del_DC. Handle also gives the pre-flight the font a render asks for.

    // The canvas; null until Text_Init and again after Del_DC.
    DeviceContext* mDC() const { return canvas_.get(); }
    // A private copy of `newFont` and the font built from it; null drops both.
    void setLogFont(const FontObject* newFont);
    // The built font; null when there is none.
    const QFont* Handle() const { return handle_.get(); }
    // A fresh canvas of the window colour (white).
    void Text_Init();
    // Draws `s` with the top-left corner of its first character cell at (x, y).
    void TextOutXP(int x, int y, const QString& s, ColorRef foreColor, ColorRef backColor,
                   bool isTrans);
    // Releases the canvas; the font stays.
    void Del_DC();

    // Kept for the fixed interface: the rest of the class as its users have always known it.
    // Nothing in the programs calls these members today (renders never smooth, rotate or draw
    // into a rectangle); they keep their behaviour, and the tests hold them to it, so that the
    // class stays whole for code that relies on it. Do not remove them as unused.
    bool HighQuality() const { return highQuality_; }
    // Takes effect at the next setLogFont.
    void setHighQuality(bool b) { highQuality_ = b; }
    const std::optional<FontObject>& LogFont() const { return logFont_; }
    float Rotation() const { return rotation_; }
    void setRotation(float newVal);
    // Text in a rectangle of any surface; with kCalcRect only measures, writing the size back.
    // Returns the height of the text drawn (0 when nothing ran).
    int DrawTextXP(DeviceContext* hdc, const QString& s, int left, int top, int& width, int& height,
                   unsigned style, ColorRef foreColor, ColorRef backColor, bool isTrans);
    // As DrawTextXP, with tab length and margins in average character widths; nLengthDrawn
    // receives the number of characters handled.
    int DrawTextVista(DeviceContext* hdc, const QString& s, int left, int top, int& width,
                      int& height, unsigned style, ColorRef foreColor, ColorRef backColor,
                      bool isTrans, int nTabLength, int nLeftMargin, int nRightMargin,
                      int& nLengthDrawn);

    // For inspection (the tests): the record the current font was built from, null when there
    // is none, and what the platform check found at construction.
    const LogFontRecord* handleRecord() const { return handle_ ? &handleRecord_ : nullptr; }
    bool xpOrLater() const { return xpOrLater_; }

  private:
    static bool Check_OS();
    void Create_Font(bool smooth);
    int drawText(DeviceContext* hdc, const QString& s, int left, int top, int& width, int& height,
                 unsigned style, ColorRef foreColor, ColorRef backColor, bool isTrans,
                 int tabLength, int leftMargin, int rightMargin);

    std::unique_ptr<DeviceContext> canvas_;
    std::optional<FontObject> logFont_;
    std::unique_ptr<QFont> handle_;
    LogFontRecord handleRecord_;
    float rotation_ = 0.0f;
    bool xpOrLater_ = false;
    bool highQuality_ = false;
};

// Draws `s` on `canvas` as a character cell places it: the top-left corner of its first
// character's cell at (x, y), turned by `escapement` tenths of a degree; with `font` null, the
// canvas's default font. TextOutXP is this on a CLogFont's canvas; the value API draws with it
// on a QImage of its own.
void drawCellText(QImage& canvas, const QFont* font, int x, int y, const QString& s,
                  ColorRef foreColor, ColorRef backColor, bool isTrans, int escapement);

// The font object a render of `typography` asks for, and the Qt font built from it exactly as a
// CLogFont builds its own: the one place a render's font is made (the download, the preview, the
// pre-flight and its wait for the placement all use it).
inline FontObject fontObjectOf(const Typography& typography) {
    FontObject object;
    object.Size = FontSize::points(typography.size);
    object.Name = typography.fontName;
    return object;
}
QFont renderFont(const Typography& typography);

// The Qt font a record asks for: face name, pixel height, weight, style flags, smoothing.
QFont qtFontOf(const LogFontRecord& record);

// The screen's vertical resolution in dots per inch (96 where there is no screen).
int screenDotsPerInchY();

}  // namespace tavlo
