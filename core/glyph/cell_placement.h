#pragma once

#include <QFont>
#include <QObject>

#include <functional>

namespace tavlo {

// How far below the top of a character cell a font puts its baseline, in pixels.
//
// The font's reported ascent is not enough: WenQuanYi Zen Hei Sharp reports 12 at 16 pixels while
// its hanzi bitmaps reach 14 rows above the baseline, so drawing at the ascent loses their top
// rows. The placement is therefore measured from what the font really draws, once per font and
// kind of character: the ink of a probe set (every GB2312 hanzi for wide characters, the ASCII
// letters and digits for the others) is kept inside the 16-row cell when it fits, as close to the
// reported ascent as that allows; when it cannot fit, its top is kept.
//
// Drawing the 6763 hanzi takes 0.2 to 0.4 s per font and size, too long for a window to wait
// on a keystroke. The probe is drawn in slices of a few milliseconds each: first a sample spread
// over the whole set, then the rest in order. By default the first call draws them all. With
// surveyPlacementInBackground(true) (the windows) it returns the sample's placement at once and
// the rest is drawn one slice per turn of the event loop; PlacementSurveys tells when that
// changed a placement already used.
int cellBaseline(const QFont& font, char32_t first);

void surveyPlacementInBackground(bool on);

// Whether both placements of `font` (wide and narrow characters) are measured to the end.
bool placementSettled(const QFont& font);
// Measures what is left of both placements of `font`, running `between` after every slice (the
// window passes its event processing), so that what follows uses the final placement.
void settlePlacement(const QFont& font, const std::function<void()>& between = {});

class PlacementSurveys final : public QObject {
    Q_OBJECT
  public:
    static PlacementSurveys& instance();
  signals:
    // A survey ended in a placement other than the one its sample gave.
    void placementChanged();

  private:
    PlacementSurveys() = default;
};

// How far right of the cell's left edge a character's origin goes: a glyph that overhangs its
// origin to the left (the hooks of J and j) is moved in so that its ink starts in column 0, and
// the ink of a half-width character that would pass column 7 of its 8-column cell is moved left.
int cellLeft(const QFont& font, char32_t ch);

// Whether a character is placed as an ideograph (double-byte in the code page, or of a CJK or
// Hangul script) rather than as Latin text.
bool placedAsWide(char32_t ch);

}  // namespace tavlo
