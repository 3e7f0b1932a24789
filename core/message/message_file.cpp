/*
 * Reads a message file's JSON into a MessageFile and writes one back. parseMessageFile checks the
 * size, parses, strips U+FEFF and passes the root object to readObject. The helpers there check
 * one field each and throw Refused at the first problem, which parseMessageFile catches and
 * returns as a refusal in Chinese and English. Top-level keys the reader does not know are carried
 * in rest, and formatMessageFile lays the known fields over them, so they survive a read followed
 * by a write.
 */
#include "message/message_file.h"

#include "common/sign_geometry.h"
#include "glyph/font_file_glyph_source.h"
#include "glyph/typography.h"
#include "message/json_position.h"
#include "protocol/cell_list.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace tavlo {

namespace {

// The keys of a message object.
const QString kFormat = QStringLiteral("format");
const QString kVersion = QStringLiteral("version");
const QString kText = QStringLiteral("text");
const QString kGlyphs = QStringLiteral("glyphs");
const QString kSavedBy = QStringLiteral("savedBy");
const QString kTypography = QStringLiteral("typography");
const QString kFont = QStringLiteral("font");
const QString kSize = QStringLiteral("size");
const QString kVOffset = QStringLiteral("vOffset");
const QString kHOffset = QStringLiteral("hOffset");
const QString kStyle = QStringLiteral("style");
const QString kDigitPairs = QStringLiteral("digitPairs");
const QString kSpeed = QStringLiteral("speed");
const QString kClockDisplay = QStringLiteral("clockDisplay");
const QString kSigns = QStringLiteral("signs");
const QString kName = QStringLiteral("name");
const QString kPort = QStringLiteral("port");

// The speeds the display settings frame carries (its byte 6).
constexpr WholeRange kSpeedRange{kSignGeometry.slowestSpeed, kSignGeometry.fastestSpeed};

// Keys listed here stay out of rest. A new field must be added here too: otherwise its old value
// would also sit in rest, and formatMessageFile would write that value again after the field was
// cleared. The list copies the strings above, so it has to be defined after them.
const QStringList kKnownKeys{kFormat, kVersion,    kText,  kGlyphs,       kSavedBy, kTypography,
                             kStyle,  kDigitPairs, kSpeed, kClockDisplay, kSigns};

// A refusal raised inside the reader and caught at its top.
struct Refused {
    MessageRefusal refusal;
};

[[noreturn]] void refuse(QString chinese, QString english) {
    throw Refused{{std::move(chinese), std::move(english)}};
}

// The Chinese wording is joined directly to 应为, so callers begin it with a space where it opens
// with a Latin word, as in " JSON 对象".
[[noreturn]] void wrongType(const QString& field, const char* chinese, const char* english) {
    refuse(QStringLiteral("字段 %1 应为%2").arg(field, QString::fromUtf8(chinese)),
           QStringLiteral("the field %1 must be %2").arg(field, QString::fromUtf8(english)));
}

[[noreturn]] void missing(const QString& field) {
    refuse(QStringLiteral("缺少字段 %1").arg(field),
           QStringLiteral("the field %1 is missing").arg(field));
}

QString numberText(double v) {
    // With 17 significant digits 1234567890 is shown in full; the default of 6 would give
    // 1.23457e+09.
    return QString::number(v, 'g', 17);
}

QString requireString(const QJsonValue& v, const QString& field) {
    if (!v.isString()) wrongType(field, "文字（JSON 字符串）", "a text (a JSON string)");
    return v.toString();
}

bool requireBool(const QJsonValue& v, const QString& field) {
    if (!v.isBool()) wrongType(field, " true 或 false", "true or false");
    return v.toBool();
}

int requireWhole(const QJsonValue& v, const QString& field, WholeRange range) {
    const QString rangeText = QStringLiteral("%1..%2").arg(range.low).arg(range.high);
    // JSON numbers arrive as doubles, so 12.0 counts as 12 and 12.5 is refused. An absent key
    // gives an undefined value, which fails isDouble and gets this same message.
    if (!v.isDouble() || std::floor(v.toDouble()) != v.toDouble()) {
        refuse(QStringLiteral("字段 %1 应为 %2 之间的整数").arg(field, rangeText),
               QStringLiteral("the field %1 must be a whole number in %2").arg(field, rangeText));
    }
    const double d = v.toDouble();
    // The range is compared as a double before the cast, because converting a double that does not
    // fit an int is undefined behaviour.
    if (d < range.low || d > range.high) {
        refuse(
            QStringLiteral("字段 %1 为 %2，超出范围 %3").arg(field, numberText(d), rangeText),
            QStringLiteral("the field %1 is %2, outside %3").arg(field, numberText(d), rangeText));
    }
    return static_cast<int>(d);
}

QString requireOneOf(const QJsonValue& v, const QString& field, const QStringList& choices) {
    const QString s = requireString(v, field);
    // The match is exact, letter case included.
    if (!choices.contains(s)) {
        refuse(QStringLiteral("字段 %1 为 \"%2\"，应为 %3 之一")
                   .arg(field, s, choices.join(QStringLiteral("、"))),
               QStringLiteral("the field %1 is \"%2\", not one of %3")
                   .arg(field, s, choices.join(QStringLiteral(", "))));
    }
    return s;
}

QString requireNonEmpty(const QJsonValue& v, const QString& field) {
    const QString s = requireString(v, field);
    // Only a text of no characters is refused; one made of blanks passes.
    if (s.isEmpty()) wrongType(field, "非空的文字", "a text that is not empty");
    return s;
}

QJsonObject requireObject(const QJsonValue& v, const QString& field) {
    if (!v.isObject()) wrongType(field, " JSON 对象", "a JSON object");
    return v.toObject();
}

MessageTypography readTypographyObject(const QJsonValue& v) {
    const QJsonObject o = requireObject(v, kTypography);
    const auto field = [](const QString& key) { return kTypography + QLatin1Char('.') + key; };
    // Once the typography object is there, all four of its keys are required. The contains test
    // comes first so that an absent key is reported as missing and not as having the wrong type.
    // Extra keys inside the object are not kept, since rest holds top-level keys only.
    const auto need = [&](const QString& key) {
        if (!o.contains(key)) missing(field(key));
        return o.value(key);
    };
    MessageTypography t;
    t.font = requireString(need(kFont), field(kFont));
    t.size = requireWhole(need(kSize), field(kSize), kFontSizeRange);
    t.vOffset = requireWhole(need(kVOffset), field(kVOffset), kOffsetRange);
    t.hOffset = requireWhole(need(kHOffset), field(kHOffset), kOffsetRange);
    return t;
}

QList<MessageSign> readSigns(const QJsonValue& v) {
    if (!v.isArray()) wrongType(kSigns, " JSON 数组", "a JSON array");
    QList<MessageSign> signs;
    const QJsonArray array = v.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Gives each entry a path, so that a bad port in the second sign is reported as
        // signs[1].port. An empty array gives an empty list, which differs from a file without the
        // key: the writer puts an empty array back for the first and nothing for the second.
        const QString at = QStringLiteral("%1[%2]").arg(kSigns).arg(i);
        const QJsonObject o = requireObject(array.at(i), at);
        MessageSign sign;
        sign.name = requireNonEmpty(o.value(kName), at + QLatin1Char('.') + kName);
        sign.port = requireNonEmpty(o.value(kPort), at + QLatin1Char('.') + kPort);
        signs << sign;
    }
    return signs;
}

// Qt's JSON writer leaves out U+FEFF wherever it stands in a string, so a message could not be
// written back as read: the reader drops it from every string and key first.
QString withoutMarks(QString s) {
    return s.remove(QChar(0xFEFF));
}

QJsonValue withoutMarks(const QJsonValue& v) {
    // Strings go to the QString overload, which ends the recursion; numbers, booleans and null
    // fall through to the last return unchanged.
    if (v.isString()) return withoutMarks(v.toString());
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : v.toArray()) out.append(withoutMarks(item));
        return out;
    }
    if (v.isObject()) {
        // The object is rebuilt because keys are stripped as well. Two keys that differ only in
        // U+FEFF become one, and the value inserted last stays.
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(withoutMarks(it.key()), withoutMarks(it.value()));
        return out;
    }
    return v;
}

MessageFile readObject(const QJsonObject& o) {
    // The format is tested before anything else, so that unrelated JSON is called not a message
    // file instead of being faulted for some missing field.
    const QJsonValue format = o.value(kFormat);
    if (!format.isString() || format.toString() != kMessageFormatName) {
        refuse(
            QStringLiteral("它不是 Tavlo 信息文件（format 不是 \"%1\"）").arg(kMessageFormatName),
            QStringLiteral("it is not a Tavlo message file (its format is not \"%1\")")
                .arg(kMessageFormatName));
    }
    const QJsonValue version = o.value(kVersion);
    constexpr WholeRange kAnyVersion{1, 1 << 30};
    // A newer version is refused before any other field is read, with the advice to use a newer
    // program. It has to precede the general check below, which would accept such a number as a
    // valid version.
    if (version.isDouble() && std::floor(version.toDouble()) == version.toDouble() &&
        version.toDouble() > kMessageFormatVersion) {
        const QString newer = numberText(version.toDouble());
        refuse(QStringLiteral("它是第 %1 版的信息文件，本程序读取第 %2 版；请用更新的 Tavlo 打开")
                   .arg(newer)
                   .arg(kMessageFormatVersion),
               QStringLiteral("it is a version %1 message file and this program reads version "
                              "%2; open it with a newer Tavlo")
                   .arg(newer)
                   .arg(kMessageFormatVersion));
    }
    // Refuses what the test above let by: a version that is absent, not a number, fractional or
    // below 1. The number itself is not stored, and the writer puts in its own.
    requireWhole(version, kVersion, kAnyVersion);

    MessageFile m;
    // The text is the one field required besides format and version; an empty string is accepted.
    if (!o.contains(kText)) missing(kText);
    m.text = requireString(o.value(kText), kText);
    if (const auto past = textPastTheStore(m.text)) throw Refused{*past};
    // From here on the keys are optional, and an absent one leaves its member at the default. A
    // key holding null still counts as present and is refused by its type check.
    if (o.contains(kGlyphs))
        m.glyphs = requireOneOf(o.value(kGlyphs), kGlyphs, {kGlyphsSystem, kGlyphsFiles});
    if (o.contains(kSavedBy)) m.savedBy = requireString(o.value(kSavedBy), kSavedBy);
    if (o.contains(kTypography)) m.typography = readTypographyObject(o.value(kTypography));
    if (o.contains(kStyle)) m.style = requireOneOf(o.value(kStyle), kStyle, kFontFileStyles);
    if (o.contains(kDigitPairs)) m.digitPairs = requireBool(o.value(kDigitPairs), kDigitPairs);
    if (o.contains(kSpeed)) m.speed = requireWhole(o.value(kSpeed), kSpeed, kSpeedRange);
    if (o.contains(kClockDisplay))
        m.clockDisplay = requireBool(o.value(kClockDisplay), kClockDisplay);
    if (o.contains(kSigns)) m.signs = readSigns(o.value(kSigns));
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!kKnownKeys.contains(it.key())) m.rest.insert(it.key(), it.value());
    }
    return m;
}

}  // namespace

int maxMessageCharacters() {
    // A half cell is the least a character takes.
    return kStoreBytes / kSignGeometry.halfCellBytes();
}

std::optional<MessageRefusal> textPastTheStore(const QString& text) {
    // Counted in code points, so a surrogate pair is one character; text.size() would count it as
    // two. A text exactly at the limit passes.
    const auto characters = text.toUcs4().size();
    if (characters <= maxMessageCharacters()) return std::nullopt;
    return MessageRefusal{
        QStringLiteral("文字有 %1 个字符，显示屏的存储最多容纳 %2 个")
            .arg(characters)
            .arg(maxMessageCharacters()),
        QStringLiteral("its text has %1 characters; the sign's store holds at most %2")
            .arg(characters)
            .arg(maxMessageCharacters())};
}

std::optional<MessageRefusal> fileOverTheBound(qint64 bytes) {
    // Takes a count and not the bytes, so a size can be tested before the file is loaded. The
    // bound itself is allowed.
    if (bytes <= kMaxMessageFileBytes) return std::nullopt;
    return MessageRefusal{QStringLiteral("文件有 %1 字节，超过信息文件的上限 %2 字节")
                              .arg(bytes)
                              .arg(kMaxMessageFileBytes),
                          QStringLiteral("it has %1 bytes, more than a message file's bound of %2")
                              .arg(bytes)
                              .arg(kMaxMessageFileBytes)};
}

MessageRead parseMessageFile(const QByteArray& bytes) {
    MessageRead read;
    // The size is judged before parsing and with any byte-order mark included, so an oversized
    // file does not reach the JSON parser.
    if (const auto tooBig = fileOverTheBound(bytes.size())) {
        read.refusal = *tooBig;
        return read;
    }
    // Windows editors start a UTF-8 file with a byte-order mark, which JSON does not take.
    const QByteArray json = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // The offset counts from the start of json, so the position must be looked up there; in
        // bytes it would be three off after a byte-order mark.
        const TextPosition at = textPositionAt(json, error.offset);
        read.refusal = {QStringLiteral("第 %1 行第 %2 列不是有效的 JSON（%3）")
                            .arg(at.line)
                            .arg(at.column)
                            .arg(error.errorString()),
                        QStringLiteral("it is not valid JSON at line %1, column %2 (%3)")
                            .arg(at.line)
                            .arg(at.column)
                            .arg(error.errorString())};
        return read;
    }
    try {
        // For a root that is not an object, such as an array, this call does not return: the empty
        // object fails the format test and throws, giving the "not a message file" refusal.
        if (!doc.isObject()) readObject(QJsonObject());
        // Marks are stripped before the checks, so the length limit and the lists of choices apply
        // to the text that is kept.
        read.message = readObject(withoutMarks(doc.object()).toObject());
    } catch (const Refused& r) {
        read.refusal = r.refusal;
    }
    return read;
}

QByteArray formatMessageFile(const MessageFile& m) {
    // Starts from the unknown keys; insert replaces an existing key, so a known field wins over an
    // entry of the same name in rest.
    QJsonObject o = m.rest;
    o.insert(kFormat, kMessageFormatName);
    o.insert(kVersion, kMessageFormatVersion);
    o.insert(kText, m.text);
    // For glyphs and savedBy an empty string stands for absent, so neither is written empty.
    if (!m.glyphs.isEmpty()) o.insert(kGlyphs, m.glyphs);
    if (!m.savedBy.isEmpty()) o.insert(kSavedBy, m.savedBy);
    if (m.typography) {
        o.insert(kTypography, QJsonObject{{kFont, m.typography->font},
                                          {kSize, m.typography->size},
                                          {kVOffset, m.typography->vOffset},
                                          {kHOffset, m.typography->hOffset}});
    }
    if (m.style) o.insert(kStyle, *m.style);
    // Tests whether a value is present, not what it is: a digitPairs of false is written as false,
    // and only an unset one is left out. The same holds for clockDisplay.
    if (m.digitPairs) o.insert(kDigitPairs, *m.digitPairs);
    if (m.speed) o.insert(kSpeed, *m.speed);
    if (m.clockDisplay) o.insert(kClockDisplay, *m.clockDisplay);
    if (m.signs) {
        QJsonArray signs;
        for (const MessageSign& s : *m.signs)
            signs.append(QJsonObject{{kName, s.name}, {kPort, s.port}});
        o.insert(kSigns, signs);
    }
    // The order of the inserts does not show in the file, as QJsonObject keeps its keys sorted.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString messageReadFailure(const QString& path, const MessageRefusal& refusal) {
    const QString shown = QDir::toNativeSeparators(path);
    // One arg call fills all three places at once, so a "%2" inside the path stays as it is. The
    // full stops are added here, so refusal texts come without one.
    return QStringLiteral("无法打开信息文件 %1：%2。\r\nThe message file %1 cannot be opened: %3.")
        .arg(shown, refusal.chinese, refusal.english);
}

}  // namespace tavlo
