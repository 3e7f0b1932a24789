// Text files in the windows, on the offscreen platform:
// - opening a file until the window is usable again (the open handled, the text laid out and
//   painted, the preview drawn): one line of a million characters (refused: far beyond any sign
//   text, and a 50 MB file), the longest single lines accepted in the worst structures Qt lays out,
//   and 100 000 lines; Tavlo204 (it also draws its preview), and one keystroke after opening,
// - Tavlo203's download start with 4080 and 32767 characters in the text box: the longest time
//   the event loop is blocked from the click until the first frames went out (or the refusal),
//   and the same start reading the whole text box for every character as it did before.
#include "glyph/font_file_glyph_source.h"
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "protocol/download_walk.h"
#include "pty_sign.h"
#include "recording_sink.h"
#include "scripted_dialogs.h"
#include "scripted_port_map.h"
#include "text/text_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace tavlo;

namespace {

const QString kBinFolder = QStringLiteral(TAVLO_BIN_DIR);

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
}

// Lets every pending event run: the window is usable when a zero timer fires.
void settle() {
    bool idle = false;
    QTimer::singleShot(0, [&] { idle = true; });
    while (!idle) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double openMillis(const QString& path, QString* outcome, bool wordWrapAsBefore = false) {
    test::RecordingSink sink;
    test::ScriptedFileDialog files;
    SharedFormSeams seams;
    seams.messages = &sink;
    seams.fileDialog = &files;
    MainForm204 form(seams);
    if (wordWrapAsBefore) form.Text1()->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::abort();
    settle();
    files.answers = {path};
    QElapsedTimer t;
    t.start();
    form.open_Click();
    settle();
    form.repaint();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (!sink.messages.empty()) {
        *outcome = QStringLiteral("refused");
        return ms;
    }
    // A keystroke at the end of the text, until it is painted.
    form.Text1()->moveCursor(QTextCursor::End);
    t.restart();
    QTest::keyClick(form.Text1(), Qt::Key_B);
    settle();
    form.repaint();
    *outcome = QStringLiteral("opened, %1 characters; a keystroke then takes %2 ms")
                   .arg(form.Text1_text().size())
                   .arg(static_cast<double>(t.nsecsElapsed()) / 1e6, 0, 'f', 1);
    return ms;
}

// The longest gap between ticks of a 1 ms timer: how long the event loop was kept from running.
class BlockMeter {
  public:
    BlockMeter() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, static_cast<double>(since_.nsecsElapsed()) / 1e6);
            since_.restart();
        });
    }
    void start() {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    double stop() {
        timer_.stop();
        return std::max(longest_, static_cast<double>(since_.nsecsElapsed()) / 1e6);
    }

  private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

// Tavlo203's send from the click: stopped by closing the window after the first frames.
double downloadStartBlock(int characters, QString* outcome) {
    PtySign sign;
    test::ScriptedPortMap ports;
    ports.paths[1] = sign.path();
    test::RecordingSink sink;
    SharedFormSeams seams;
    seams.ports = &ports;
    seams.messages = &sink;
    seams.programFolder = kBinFolder;
    MainForm203 form(seams);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::abort();
    form.setText1(QString(characters, QLatin1Char('A')));
    settle();
    BlockMeter meter;
    // The event loop runs from the first pacing wait on; the meter starts with the click.
    QTimer::singleShot(0, [&] {
        meter.start();
        QTimer::singleShot(350, &form, [&] { form.close(); });
        form.send_Click();
    });
    settle();
    const double ms = meter.stop();
    *outcome =
        sink.messages.empty()
            ? QStringLiteral("%1 frames, then stopped").arg(sign.frames().size())
            : QStringLiteral("refused: %1").arg(sink.messages.front().text.section('\n', 0, 0));
    return ms;
}

// The start's check as it was: the whole text box read and converted once per character.
double startReadingPerCharacter(int characters, bool withRevision) {
    QPlainTextEdit box;
    box.setPlainText(QString(characters, QLatin1Char('A')));
    quint64 revision = 0;
    LiveText text([&] { return box.toPlainText(); },
                  withRevision ? std::function<std::uint64_t()>([&] { return revision; })
                               : std::function<std::uint64_t()>());
    FontFileGlyphSource glyphs(kBinFolder, [] { return 1; });
    QElapsedTimer t;
    t.start();
    const int count = text.start();
    charactersThatFit(text, count, glyphs, false);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    QTemporaryDir dir;

    struct File {
        const char* name;
        QByteArray bytes;
    };
    QByteArray mixed;  // Latin and hanzi alternating: the most script runs Qt shapes one by one
    while (mixed.size() + 3 <= kMaxTextFileBytes) mixed += "a\xD6\xD0";
    const File files[] = {
        {"1 M characters, one line", QByteArray(1000000, 'a')},
        {"50 MB", QByteArray(50000000, 'a')},
        {"128 KiB (the largest accepted), one line of letters", QByteArray(kMaxTextFileBytes, 'a')},
        {"128 KiB, one line, Latin and hanzi alternating", mixed},
        {"100 000 lines (empty, CR line ends)", QByteArray(100000, '\r')},
        {"100 000 lines of one character", QByteArray(100000, '\r').replace("\r", "1\r")},
        {"100 000 empty lines (CR LF)", QByteArray("\r\n").repeated(100000)},
    };
    for (const File& f : files) {
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        writeBytes(path, f.bytes);
        QString outcome;
        const double ms = openMillis(path, &outcome);
        std::printf("open %s (%lld bytes): %.1f ms to a usable window, %s\n", f.name,
                    static_cast<long long>(f.bytes.size()), ms, outcome.toUtf8().constData());
    }

    // The text box as it was: lines broken only between words, quadratic in a longer word.
    for (int n : {30000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        writeBytes(path, QByteArray(n, 'a'));
        QString outcome;
        const double ms = openMillis(path, &outcome, true);
        std::printf("open one line of %d letters with word-boundary wrap (as before): %.1f ms\n", n,
                    ms);
    }

    for (int n : {4080, 32767}) {
        QString outcome;
        const double ms = downloadStartBlock(n, &outcome);
        std::printf(
            "Tavlo203 download start, %d characters: longest event-loop block %.1f ms (%s)\n", n,
            ms, outcome.toUtf8().constData());
        std::printf(
            "  its check of the text alone: %.1f ms; reading the text box per character "
            "as before: %.1f ms\n",
            startReadingPerCharacter(n, true), startReadingPerCharacter(n, false));
    }
    return 0;
}
