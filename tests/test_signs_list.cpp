// The signs list a command serves at once (tavlo --signs FILE): one sign a line, comments and
// blank lines, quoted names and paths, TLS files as paths; a bad line names itself.
#include "port/signs_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo {
namespace {

// Builds an expected entry. Leaving tls out gives empty TlsFiles, so a row for a sign without TLS
// also checks that the reader set no paths. The name goes through UTF-8 because one row uses 柜台.
SignEntry sign(const char* name, SignPort port, TlsFiles tls = {}) {
    return {QString::fromUtf8(name), std::move(port), std::move(tls)};
}

struct SignsRow {
    const char* name;
    const char* text;
    // What the reading must hold, in the order of the lines; empty for each row that expects an
    // error.
    std::vector<SignEntry> signs;
    const char* error;  // in the reason, with the line's number; empty when the list is read
};

TEST(SignsList, EachTextReadsAsItsSigns) {
    const SignPort shop2 = SignPort::at({NetworkScheme::Tcp, QStringLiteral("shop2"), 4001});
    const SignPort shop3 = SignPort::at({NetworkScheme::Tls, QStringLiteral("10.0.0.5"), 7000});
    const SignsRow rows[] = {
        {"empty", "", {}, ""},
        {"comments and blank lines only", "# the shop's signs\n\n  \t\n", {}, ""},
        {"one a line, a comment after one",
         "door COM3\n  window  tcp://shop2:4001   # upstairs\r\n",
         {sign("door", SignPort::com(3)), sign("window", shop2)},
         ""},
        {"a device path and a quoted name",
         "\"back room\" /dev/ttyUSB4\n",
         {sign("back room", SignPort::device(QStringLiteral("/dev/ttyUSB4")))},
         ""},
        {"TLS files, a relative one read from the list's folder",
         "柜台 tls://10.0.0.5:7000 ca-file=ca.pem cert=/etc/c.pem key=/etc/c.key\n",
         {sign("柜台", shop3, {"/lists/ca.pem", "/etc/c.pem", "/etc/c.key"})},
         ""},
        {"a name alone", "\n\ndoor\n", {}, "line 3: expected \"NAME PORT\""},
        {"a port that is none", "door COM3\nwindow tcp://shop2\n", {}, "line 2"},
        {"a quote left open", "\"door COM3\n", {}, "line 1: a quote is not closed"},
        {"an unknown field", "door tls://10.0.0.5:7000 pin=1\n", {}, "line 1: \"pin=1\""},
        {"TLS files for a sign without TLS", "door COM3 ca-file=/ca.pem\n", {}, "line 1"},
        {"a certificate without its key",
         "door tls://10.0.0.5:7000 cert=/c.pem\n",
         {},
         "cert and key go together"},
        {"a field given twice",
         "door tls://10.0.0.5:7000 ca-file=/a ca-file=/b\n",
         {},
         "ca-file is given twice"},
        {"a name given twice", "door COM3\ndoor COM4\n", {}, "line 2: the name door"},
        {"a port given twice", "door COM3\nwindow com3\n", {}, "line 2: the port COM3"},
    };
    for (const SignsRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SignsListReading reading =
            readSignsList(QString::fromUtf8(row.text), QStringLiteral("/lists"));
        // Checked for failing rows too: a bad second line must also drop the good sign read from
        // the first, so a list is taken whole or not at all.
        EXPECT_EQ(reading.signs, row.signs);
        // This check is what holds good rows to having no error, since the contains() below is
        // true of any text when row.error is empty.
        EXPECT_EQ(reading.error.isEmpty(), QByteArray(row.error).isEmpty())
            << reading.error.toStdString();
        EXPECT_TRUE(reading.error.contains(QString::fromUtf8(row.error)))
            << reading.error.toStdString();
    }
}

// A field is written so that the line's reading gives it back.
TEST(SignsList, QuotedFieldsReadBack) {
    const QString fields[] = {QStringLiteral("door"), QStringLiteral("back room"),
                              QStringLiteral("a#b"), QStringLiteral("/home/u/my keys/c.key")};
    for (const QString& f : fields) {
        SCOPED_TRACE(f.toStdString());
        // The trailing x shows where the quoted field ends. Unquoted, "back room" would come back
        // as two fields before x.
        EXPECT_EQ(splitSignLine(quoteSignField(f) + QStringLiteral(" x")).fields,
                  (QStringList{f, QStringLiteral("x")}));
    }
    const TlsFiles tls{QStringLiteral("/a b/ca.pem"), QStringLiteral("/c.pem"),
                       QStringLiteral("/c.key")};
    TlsFiles read;
    // The port has to be a TLS one, because TLS files are refused for other ports.
    const SignPort port = SignPort::at({NetworkScheme::Tls, QStringLiteral("h"), 1});
    // The paths are absolute, so the empty folder adds nothing to them. An empty string returned
    // means no error.
    EXPECT_EQ(readTlsFields(splitSignLine(printTlsFields(tls)).fields, 0, port, {}, &read),
              QString());
    EXPECT_EQ(read, tls);
}

}  // namespace
}  // namespace tavlo
