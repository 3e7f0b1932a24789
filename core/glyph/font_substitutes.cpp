#include "glyph/font_substitutes.h"

#include "glyph/cell_encoding.h"
#include "glyph/code_page.h"
#include "glyph/installed_fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QStringList>

namespace tavlo {

namespace {

// Installed stand-ins, best first. Qt takes the first one present and uses a substitute only
// for a family it cannot find, so on a system that has the real fonts nothing changes.
const QStringList kHei{QStringLiteral("WenQuanYi Zen Hei Sharp"),
                       QStringLiteral("WenQuanYi Zen Hei")};
const QStringList kSong{QStringLiteral("AR PL UMing CN"),
                        QStringLiteral("WenQuanYi Zen Hei Sharp")};
const QStringList kKai{QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN"),
                       QStringLiteral("WenQuanYi Zen Hei Sharp")};
const QStringList kSans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
const QStringList kSerif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
const QStringList kMono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};

// Faces for the half-width characters of a stand-in, best first. A half cell keeps 8 columns, so
// these are faces whose printable ASCII is 8 dots wide or less at 16 pixels (the default size 12)
// and fits the 16 rows: measured, Zen Hei Sharp draws 9-13 dots wide, Liberation and DejaVu
// (Mono included, 10 dots) wider still, while Zen Hei Mono, UMing, UKai and Unifont keep to 8.
const QStringList kHalfSans{QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("Unifont"),
                            QStringLiteral("AR PL UMing CN")};
const QStringList kHalfSerif{QStringLiteral("AR PL UMing CN"), QStringLiteral("Unifont"),
                             QStringLiteral("WenQuanYi Zen Hei Mono")};
const QStringList kHalfKai{QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UMing CN"),
                           QStringLiteral("Unifont"), QStringLiteral("WenQuanYi Zen Hei Mono")};

struct Substitute {
    const char16_t* family;
    const QStringList& by;
    const QStringList& halfWidthBy;
};

// The names of the font list and their usual English names. Qt drops trailing blanks of a
// family before it looks for a substitute, so "Bell MT " finds "Bell MT".
const Substitute kSubstitutes[] = {
    // Hei (sans) and the display faces nearest to it. 黑体 at 16 pixels is a bitmap font here.
    {u"黑体", kHei, kHalfSans},
    {u"SimHei", kHei, kHalfSans},
    {u"微软雅黑", kHei, kHalfSans},
    {u"Microsoft YaHei", kHei, kHalfSans},
    {u"华文细黑", kHei, kHalfSans},
    {u"STXihei", kHei, kHalfSans},
    {u"幼圆", kHei, kHalfSans},
    {u"YouYuan", kHei, kHalfSans},
    {u"方正姚体", kHei, kHalfSans},
    {u"华文彩云", kHei, kHalfSans},
    {u"华文琥珀", kHei, kHalfSans},
    {u"Gulim", kHei, kHalfSans},
    {u"GulimChe", kHei, kHalfSans},
    // Song (Ming) and Fangsong.
    {u"宋体", kSong, kHalfSerif},
    {u"SimSun", kSong, kHalfSerif},
    {u"新宋体", kSong, kHalfSerif},
    {u"NSimSun", kSong, kHalfSerif},
    {u"华文宋体", kSong, kHalfSerif},
    {u"华文中宋", kSong, kHalfSerif},
    {u"宋体-方正超大字符集", kSong, kHalfSerif},
    {u"仿宋体", kSong, kHalfSerif},
    {u"仿宋", kSong, kHalfSerif},
    {u"FangSong", kSong, kHalfSerif},
    {u"华文仿宋", kSong, kHalfSerif},
    {u"Batang", kSong, kHalfSerif},
    {u"BatangChe", kSong, kHalfSerif},
    // Kai and the brush faces.
    {u"楷体", kKai, kHalfKai},
    {u"KaiTi", kKai, kHalfKai},
    {u"华文楷体", kKai, kHalfKai},
    {u"华文行楷", kKai, kHalfKai},
    {u"华文新魏", kKai, kHalfKai},
    {u"方正舒体", kKai, kHalfKai},
    {u"隶书", kKai, kHalfKai},
    {u"LiSu", kKai, kHalfKai},
    {u"华文隶书", kKai, kHalfKai},
    // Latin sans.
    {u"Arial", kSans, kHalfSans},
    {u"Verdana", kSans, kHalfSans},
    {u"Tahoma", kSans, kHalfSans},
    {u"Impact", kSans, kHalfSans},
    {u"System", kSans, kHalfSans},
    {u"MS Sans Serif", kSans, kHalfSans},
    {u"Latha", kSans, kHalfSans},
    {u"Mangal", kSans, kHalfSans},
    {u"Kartika", kSans, kHalfSans},
    {u"Synbol", kSans, kHalfSans},
    {u"Symbol", kSans, kHalfSans},
    // Latin serif and the display faces.
    {u"Times New Roman", kSerif, kHalfSerif},
    {u"Bell MT", kSerif, kHalfSerif},
    {u"Californian FB", kSerif, kHalfSerif},
    {u"Elephant", kSerif, kHalfSerif},
    {u"Forte", kSerif, kHalfSerif},
    {u"Garamond", kSerif, kHalfSerif},
    {u"Heallenschweiler", kSerif, kHalfSerif},
    {u"Jokerman", kSerif, kHalfSerif},
    {u"Niagara Solid", kSerif, kHalfSerif},
    {u"Onyx", kSerif, kHalfSerif},
    {u"Papyrus", kSerif, kHalfSerif},
    {u"Roman", kSerif, kHalfSerif},
    {u"Tunqa", kSerif, kHalfSerif},
    {u"Wide Latin", kSerif, kHalfSerif},
    // Latin monospace.
    {u"Courier New", kMono, kHalfSerif},
    {u"Courier", kMono, kHalfSerif},
};

QString firstInstalled(const QStringList& faces) {
    for (const QString& face : faces)
        if (isInstalledFamily(face)) return face;
    return {};
}

// Whether one of `standIns` draws `font`. Fontconfig names a face in the locale's language first
// (文泉驿点阵正黑 under zh_CN, WenQuanYi Zen Hei Sharp under C), and Qt reports that name, so the
// face that draws `font` is compared with the face each stand-in resolves to here and now, never
// with the English names of the list.
bool drawnByStandIn(const QFont& font, const QStringList& standIns) {
    const QString drawnBy = QFontInfo(font).family();
    for (const QString& standIn : standIns) {
        if (!isInstalledFamily(standIn)) continue;  // else Qt would name its own fallback
        QFont face(font);
        face.setFamilies({standIn});
        if (QFontInfo(face).family().compare(drawnBy, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Family name -> the installed face for its half-width characters, filled at installation.
QHash<QString, QString>& halfWidthFaces() {
    static QHash<QString, QString> faces;
    return faces;
}

}  // namespace

void installFontSubstitutes() {
    QHash<QString, QString>& half = halfWidthFaces();
    half.clear();
    for (const Substitute& s : kSubstitutes) {
        const QString family = QString::fromUtf16(s.family);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, s.by);
        const QString face = firstInstalled(s.halfWidthBy);
        if (!face.isEmpty()) half.insert(family, face);
    }
}

QFont fontForCharacter(const QFont& font, char32_t ch) {
    if (isDoubleByteOrQuestionMark(ansiCode(ch))) return font;
    const QString family = font.family().trimmed();
    const auto face = halfWidthFaces().constFind(family);
    if (face == halfWidthFaces().cend()) return font;
    // Only where a stand-in draws the font: a system that has the real family keeps it whole.
    static QHash<QString, bool> standsIn;
    auto known = standsIn.constFind(font.key());
    if (known == standsIn.cend())
        known = standsIn.insert(font.key(), drawnByStandIn(font, QFont::substitutes(family)));
    if (!*known) return font;
    QFont half(font);
    half.setFamilies({*face});
    return half;
}

}  // namespace tavlo
