#include "font_substitutes.h"

#include <QFont>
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

struct Substitute {
    const char16_t* family;
    const QStringList& by;
};

// The names of the font list and their usual English names. Qt drops trailing blanks of a
// family before it looks for a substitute, so "Bell MT " finds "Bell MT".
const Substitute kSubstitutes[] = {
    // Hei (sans) and the display faces nearest to it. 黑体 at 16 pixels is a bitmap font here.
    {u"黑体", kHei},
    {u"SimHei", kHei},
    {u"微软雅黑", kHei},
    {u"Microsoft YaHei", kHei},
    {u"华文细黑", kHei},
    {u"STXihei", kHei},
    {u"幼圆", kHei},
    {u"YouYuan", kHei},
    {u"方正姚体", kHei},
    {u"华文彩云", kHei},
    {u"华文琥珀", kHei},
    {u"Gulim", kHei},
    {u"GulimChe", kHei},
    // Song (Ming) and Fangsong.
    {u"宋体", kSong},
    {u"SimSun", kSong},
    {u"新宋体", kSong},
    {u"NSimSun", kSong},
    {u"华文宋体", kSong},
    {u"华文中宋", kSong},
    {u"宋体-方正超大字符集", kSong},
    {u"仿宋体", kSong},
    {u"仿宋", kSong},
    {u"FangSong", kSong},
    {u"华文仿宋", kSong},
    {u"Batang", kSong},
    {u"BatangChe", kSong},
    // Kai and the brush faces.
    {u"楷体", kKai},
    {u"KaiTi", kKai},
    {u"华文楷体", kKai},
    {u"华文行楷", kKai},
    {u"华文新魏", kKai},
    {u"方正舒体", kKai},
    {u"隶书", kKai},
    {u"LiSu", kKai},
    {u"华文隶书", kKai},
    // Latin sans.
    {u"Arial", kSans},
    {u"Verdana", kSans},
    {u"Tahoma", kSans},
    {u"Impact", kSans},
    {u"System", kSans},
    {u"MS Sans Serif", kSans},
    {u"Latha", kSans},
    {u"Mangal", kSans},
    {u"Kartika", kSans},
    {u"Synbol", kSans},
    {u"Symbol", kSans},
    // Latin serif and the display faces.
    {u"Times New Roman", kSerif},
    {u"Bell MT", kSerif},
    {u"Californian FB", kSerif},
    {u"Elephant", kSerif},
    {u"Forte", kSerif},
    {u"Garamond", kSerif},
    {u"Heallenschweiler", kSerif},
    {u"Jokerman", kSerif},
    {u"Niagara Solid", kSerif},
    {u"Onyx", kSerif},
    {u"Papyrus", kSerif},
    {u"Roman", kSerif},
    {u"Tunqa", kSerif},
    {u"Wide Latin", kSerif},
    // Latin monospace.
    {u"Courier New", kMono},
    {u"Courier", kMono},
};

}  // namespace

void installFontSubstitutes() {
    for (const Substitute& s : kSubstitutes) {
        const QString family = QString::fromUtf16(s.family);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, s.by);
    }
}

}  // namespace tavlo
