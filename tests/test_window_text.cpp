// Every control of both windows and of the port chooser shows its texts whole, at the logical
// resolution this run's screen has (96 and 120 dpi runs are registered): Linux fonts are wider
// than the ones the windows' places were laid out for.
#include "clock_line.h"
#include "form2.h"
#include "glyph/font_substitutes.h"
#include "main_form_203.h"
#include "main_form_204.h"
#include "protocol/download_walk.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

QString oneLineBreak(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Each text of a control that it cuts, described; empty when all show whole.
class Cuts {
  public:
    void check(const QWidget* w, const QString& text) {
        if (text.isEmpty()) return;
        const QFontMetrics fm(w->font());
        const int advance = fm.horizontalAdvance(text);
        QStyle* style = w->style();
        bool whole = true;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QRect area = label->contentsRect();
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            whole = area.contains(fm.boundingRect(area, flags, oneLineBreak(text)));
        } else if (qobject_cast<const QCheckBox*>(w)) {
            whole = advance + style->pixelMetric(QStyle::PM_IndicatorWidth) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) <=
                    w->width();
        } else if (qobject_cast<const QRadioButton*>(w)) {
            whole = advance + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) <=
                    w->width();
        } else if (qobject_cast<const QPushButton*>(w)) {
            // The buttons break a long caption over lines; each line must show whole.
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 2 + 1;
            const QRect area = w->rect().adjusted(margin, 0, -margin, 0);
            whole = area.contains(fm.boundingRect(
                area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, text));
        } else if (qobject_cast<const QLineEdit*>(w)) {
            whole =
                advance + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4 <= w->width();
        } else if (qobject_cast<const QGroupBox*>(w)) {
            whole = advance + 16 <= w->width();
        }
        if (!whole) found << nameOf(w) + QStringLiteral(": \"") + text + QStringLiteral("\"");
    }

    // The closed box shows `text` whole.
    void checkClosedBox(const QComboBox* box, const QString& text) {
        const QFontMetrics fm(box->font());
        int room = 0;
        if (box->isEditable()) {
            room = box->lineEdit()->width() - 4;
        } else {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            option.frame = true;
            room = box->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        box)
                       .width() -
                   4;
        }
        if (fm.horizontalAdvance(text) > room)
            found << nameOf(box) + QStringLiteral(" (closed): \"") + text + QStringLiteral("\"");
    }

    // The open list shows every entry whole.
    void checkDropDown(QComboBox* box) {
        box->showPopup();
        const QAbstractItemView* view = box->view();
        const QFontMetrics fm(view->font());
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            if (fm.horizontalAdvance(text) + 8 > view->viewport()->width())
                found << nameOf(box) + QStringLiteral(" (list): \"") + text + QStringLiteral("\"");
        }
        box->hidePopup();
    }

    // The progress caption's lines lie clear of the buttons below it, which would hide them.
    void checkClearOfButtons(const SharedForm& form) {
        const QRect label = form.waiting()->geometry();
        for (const QPushButton* b : {form.open(), form.save(), form.send(), form.set_display(),
                                     form.check_time(), form.exit()}) {
            if (label.intersects(b->geometry()))
                found << QStringLiteral("waiting under ") + b->text();
        }
    }

    // Every control under `root` with the text it shows now; lists with their entries.
    void checkAll(QWidget* root, const QList<const QComboBox*>& closedShowsCurrentOnly = {}) {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisibleTo(root)) continue;
            if (auto* box = qobject_cast<QComboBox*>(w)) {
                checkDropDown(box);
                if (closedShowsCurrentOnly.contains(box)) {
                    checkClosedBox(box, box->currentText());
                } else {
                    for (int i = 0; i < box->count(); ++i) checkClosedBox(box, box->itemText(i));
                }
                continue;
            }
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            if (const auto* label = qobject_cast<const QLabel*>(w)) check(w, label->text());
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                check(w, button->text());
            if (const auto* edit = qobject_cast<const QLineEdit*>(w)) check(w, edit->text());
            if (const auto* group = qobject_cast<const QGroupBox*>(w)) check(w, group->title());
        }
    }

    QStringList found;
};

class WindowText : public WindowFixture {
  protected:
    void SetUp() override { installFontSubstitutes(); }

    // The texts that change as the window runs, at their widest.
    void checkChangingTexts(SharedForm& form, Cuts& cuts) {
        cuts.checkClearOfButtons(form);
        for (const QString& line : widestClockLines()) {
            form.system_time()->setText(line);
            cuts.check(form.system_time(), line);
        }
        for (const QString& caption :
             {downloadProgressCaption(kMaxDownloadCharacters),
              downloadStoppedCaption(kMaxDownloadCharacters, kMaxDownloadCharacters - 1)}) {
            form.waiting()->setText(caption);
            cuts.check(form.waiting(), caption);
        }
    }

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
    checkChangingTexts(form, cuts);
    EXPECT_TRUE(cuts.found.isEmpty()) << cuts.found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowText, EveryControlOfTavlo203ShowsItsTextWhole) {
    MainForm203 form(seams(folder.path()));
    form.show();
    Cuts cuts;
    cuts.checkAll(&form);
    checkChangingTexts(form, cuts);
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
