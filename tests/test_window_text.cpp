// Every control of both windows and of the port chooser shows its texts whole, at the logical
// resolution this run's screen has (96 and 120 dpi runs are registered, each in the C locale and
// in zh_CN.UTF-8, where the window's own font is the wider WenQuanYi Zen Hei): Linux fonts are
// wider than the ones the windows' places were laid out for.
#include "form2.h"
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "text_cuts.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

class WindowText : public WindowFixture {
  protected:
    void SetUp() override { installFontSubstitutes(); }

    QTemporaryDir folder;
};

TEST_F(WindowText, TheScreenHasTheResolutionOfThisRun) {
    const int dpi = qEnvironmentVariableIntValue("TAVLO_TEST_DPI");
    ASSERT_GT(dpi, 0);
    EXPECT_EQ(qRound(QApplication::primaryScreen()->logicalDotsPerInchX()), dpi);
}

TEST_F(WindowText, EveryControlOfTavlo204ShowsItsTextWhole) {
    MainForm204 form(seams(folder.path()));
    form.show();
    Cuts cuts;
    // The longest font names are wider than the room beside the list: its drop-down shows them.
    cuts.checkAll(&form, {form.Font_Name()});
    cuts.checkChangingTexts(form);
    EXPECT_TRUE(cuts.found.isEmpty()) << cuts.found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowText, EveryControlOfTavlo203ShowsItsTextWhole) {
    MainForm203 form(seams(folder.path()));
    form.show();
    Cuts cuts;
    cuts.checkAll(&form);
    cuts.checkChangingTexts(form);
    EXPECT_TRUE(cuts.found.isEmpty()) << cuts.found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowText, EveryEntryOfTheChooserShowsWhole) {
    // Five adapters, one past the ports the chooser offers: the longest captions.
    devices.setAdapters({3, 12, 16, 20, 99});
    MainForm204 form(seams(folder.path()));
    form.show();
    form.Command2_Click();
    ASSERT_NE(form.chooser(), nullptr);
    Cuts cuts;
    cuts.checkAll(form.chooser());
    EXPECT_TRUE(cuts.found.isEmpty()) << cuts.found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// The screen of this run has the logical resolution TAVLO_TEST_DPI names.
int main(int argc, char** argv) {
    const QByteArray dpi =
        qgetenv("TAVLO_TEST_DPI").isEmpty() ? QByteArray("96") : qgetenv("TAVLO_TEST_DPI");
    qputenv("TAVLO_TEST_DPI", dpi);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QByteArray(R"({"screens": [{"name": "tavlo", "x": 0, "y": 0, "width": 1280,
        "height": 1024, "logicalDpi": )") +
               dpi + QByteArray(R"(, "logicalBaseDpi": 96, "dpr": 1}]})"));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    // The resolution reaches the windows as it is, as fonts and twips see it; with scaling on,
    // Qt would turn it into a device pixel ratio over 96 dpi instead.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
