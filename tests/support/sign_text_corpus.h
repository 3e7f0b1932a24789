#pragma once

#include "text/text_encoding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tavlo::test {

// Realistic sign texts, made from word lists of shop signs: greetings, offers, opening hours,
// prices, phone numbers, full-width and ASCII punctuation; 2 to 40 characters, in simplified
// Chinese for mainland encodings and traditional for Big5. The same seed gives the same texts,
// so a misread text can be named and read again.

inline const QStringList kSimplifiedSignWords = {
    "欢迎光临",   "欢迎光临本店", "谢谢惠顾",       "新年快乐",   "恭喜发财",       "春节快乐",
    "中秋快乐",   "国庆快乐",     "祝您购物愉快",   "欢迎再来",   "今日特价",       "全场八折",
    "买一送一",   "限时抢购",     "清仓大甩卖",     "新品上市",   "特价促销",       "满100减20",
    "会员九折",   "第二件半价",   "店面转让",       "旺铺招租",   "招聘服务员",     "急招",
    "本店装修",   "暂停营业",     "正常营业",       "开业大吉",   "火爆开业",       "优惠活动",
    "欢迎品尝",   "免费停车",     "免费WiFi",       "外卖电话",   "送货上门",       "批发零售",
    "诚信经营",   "价格实惠",     "童叟无欺",       "现烤面包",   "新鲜水果",       "蔬菜",
    "猪肉",       "牛肉面",       "麻辣烫",         "奶茶",       "咖啡",           "早餐",
    "午餐",       "晚餐",         "夜宵",           "烧烤",       "火锅",           "快餐",
    "盒饭",       "水饺",         "包子",           "豆浆",       "油条",           "理发",
    "美容美发",   "洗车",         "修车",           "手机维修",   "配钥匙",         "打印复印",
    "药店",       "超市",         "便利店",         "五金",       "服装",           "鞋帽",
    "眼镜",       "照相",         "银行",           "邮局",       "医院",           "学校",
    "停车场",     "出口",         "入口",           "小心地滑",   "请勿吸烟",       "营业时间",
    "周一至周五", "周末",         "节假日照常营业", "24小时营业", "营业中",         "休息中",
    "电话",       "联系人",       "地址",           "元",         "每斤",           "每位",
    "起",         "二楼",         "会员卡",         "充值送",     "抽奖",           "礼品",
    "赠品",       "包邮",         "营业",           "谢谢",       "十一",           "通知",
    "楼上请",     "欢迎您",       "特惠",           "热烈欢迎",   "新店开张",       "品质保证",
    "厂家直销",   "本店招工",     "年终大促",       "感恩回馈",   "祝大家身体健康", "万事如意",
};

inline const QStringList kTraditionalSignWords = {
    "歡迎光臨", "歡迎光臨本店", "謝謝惠顧",   "新年快樂",   "恭喜發財",       "今日特價",
    "全場八折", "買一送一",     "限時搶購",   "清倉大拍賣", "新品上市",       "特價促銷",
    "會員九折", "第二件半價",   "店面轉讓",   "旺鋪招租",   "誠徵服務生",     "暫停營業",
    "正常營業", "開幕誌慶",     "優惠活動",   "歡迎試吃",   "免費停車",       "免費WiFi",
    "外送電話", "送貨到府",     "批發零售",   "價格實惠",   "現烤麵包",       "新鮮水果",
    "蔬菜",     "豬肉",         "牛肉麵",     "珍珠奶茶",   "咖啡",           "早餐",
    "午餐",     "晚餐",         "宵夜",       "燒烤",       "火鍋",           "便當",
    "水餃",     "包子",         "豆漿",       "油條",       "理髮",           "美容美髮",
    "洗車",     "修車",         "手機維修",   "打鑰匙",     "影印",           "藥局",
    "超市",     "便利商店",     "五金行",     "服飾",       "鞋店",           "眼鏡行",
    "照相館",   "銀行",         "郵局",       "醫院",       "學校",           "停車場",
    "出口",     "入口",         "小心地滑",   "請勿吸菸",   "營業時間",       "週一至週五",
    "週末",     "假日照常營業", "24小時營業", "營業中",     "休息中",         "電話",
    "聯絡人",   "地址",         "元",         "每斤",       "每位",           "二樓",
    "會員卡",   "儲值送",       "抽獎",       "禮品",       "贈品",           "免運費",
    "熱烈歡迎", "新店開張",     "品質保證",   "感恩回饋",   "祝大家身體健康", "萬事如意",
    "台北",     "高雄",         "香港",       "九龍",       "茶餐廳",         "燒臘",
    "點心",     "港式奶茶",
};

// Numbers, times, prices and the punctuation around them, in both scripts.
inline const QStringList kSignFragments = {
    "8:00-22:00",
    "9:30",
    "138-1234-5678",
    "0912-345-678",
    "9.9元",
    "20%",
    "OPEN",
    "SALE",
    "WiFi",
    "VIP",
    "NO.1",
    "TEL:",
    "100",
    "2",
    "6.5",
    "！",
    "！！",
    "，",
    "。",
    "：",
    "、",
    "～",
    "（",
    "）",
    "【",
    "】",
    "“",
    "”",
    "…",
    "·",
    "￥",
    "!",
    "!!",
    ":",
    "-",
    " ",
    ",",
    " ",
};

// Characters GBK lacks, which a GB18030 file holds in four bytes: emoji pasted from a chat,
// a hanzi outside GBK.
inline const QStringList kBeyondGbk = {"😀", "👍", "🎉", "🔥", "𠮷", "鿏"};

// A small deterministic generator (splitmix64), so that the corpus is the same everywhere.
class CorpusRandom {
  public:
    explicit CorpusRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_;
};

// One text of `length` characters (counting code points): words and fragments drawn in turn
// until it is long enough, then cut to length without splitting a surrogate pair.
inline QString signText(CorpusRandom& random, int length, bool traditional, bool beyondGbk) {
    const QStringList& words = traditional ? kTraditionalSignWords : kSimplifiedSignWords;
    QList<uint> characters;
    bool addedBeyond = false;
    while (characters.size() < length) {
        const int pick = random.below(10);
        QString piece;
        if (beyondGbk && !addedBeyond && (pick == 0 || characters.size() + 2 >= length)) {
            piece = kBeyondGbk[random.below(kBeyondGbk.size())];
            addedBeyond = true;
        } else if (pick < 6) {
            piece = words[random.below(words.size())];
        } else {
            piece = kSignFragments[random.below(kSignFragments.size())];
        }
        characters += piece.toUcs4();
    }
    characters.resize(length);
    QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                     characters.size());
    return text;
}

struct CorpusText {
    QString text;
    QByteArray bytes;
};

// `count` texts in `encoding` (no byte-order mark; UTF-16 little-endian), 2 to 40 characters,
// each one that the encoding holds exactly. GB18030 texts each carry one character GBK lacks, so
// they are GB18030's own files and not GBK ones.
inline QList<CorpusText> signTextCorpus(const FileEncoding& encoding, int count,
                                        std::uint64_t seed = 19) {
    CorpusRandom random(seed);
    const bool traditional = encoding.encoding == TextEncoding::Big5;
    const bool beyondGbk = encoding.encoding == TextEncoding::Gb18030;
    QList<CorpusText> corpus;
    while (corpus.size() < count) {
        const int length = 2 + random.below(39);
        const QString text = signText(random, length, traditional, beyondGbk);
        if (beyondGbk && encodeTextBytes(text, {TextEncoding::Gbk, false, false})) continue;
        const std::optional<QByteArray> bytes = encodeTextBytes(text, encoding);
        if (!bytes) continue;
        corpus.append({text, *bytes});
    }
    return corpus;
}

}  // namespace tavlo::test
