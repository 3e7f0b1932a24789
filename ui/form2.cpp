#include "form2.h"

#include "shared_form.h"
#include "text_room.h"
#include "twips.h"
#include "window_fit.h"
#include "window_font.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace tavlo {

namespace {
// Top of each entry inside the frame, in twips; entries 3..5 are a little wider.
constexpr int kEntryTop[kChooserEntries + 1] = {0, 360, 840, 1320, 1800, 2280};
constexpr int kEntryWidth[kChooserEntries + 1] = {0, 5895, 5895, 6015, 6015, 6015};
}  // namespace

Form2::Form2(SharedForm& main)
    : QWidget(&main, Qt::Window),
      main_(main),
      Label1_(new QLabel(kChooserHeading, this)),
      Label2_(new QLabel(QStringLiteral("或者拔出其它USB端口，再按自动读取端口"), this)),
      Frame1_(new QGroupBox(QStringLiteral("选择与显示屏连接的端口"), this)) {
    // Closing it unloads it: the next detection with several adapters loads it afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("端口选择"));
    setFont(songFont());
    setFixedSize(twipsSize(*this, 6840, 3885));
    placeTwips(Label1_, 360, 120, 6255, 255);
    placeTwips(Label2_, 360, 480, 6375, 255);
    placeTwips(Frame1_, 240, 960, 6375, 2775);
    // One group: the entries share the frame, so at most one is selected.
    for (int i = 1; i <= kChooserEntries; ++i) {
        auto* entry = new QRadioButton(Frame1_);
        placeTwips(entry, 240, kEntryTop[i], kEntryWidth[i], 375);
        connect(entry, &QRadioButton::clicked, this, &Form2::Option1_Click);
        Option1_[static_cast<size_t>(i)] = entry;
    }
    Form_Load();
    giveTextsRoom(this);
    // The window manager places it; where that leaves part of its frame off the screen's free
    // area, it moves inside.
    whenFramed(this, [this](const QMargins& frame) {
        if (!availableArea(*this).contains(frameGeometry())) placeOnScreen(this, frame);
    });
}

void Form2::Form_Load() {
    main_.get_port(chooser_ports_);
    // More adapters than entries: the first ones the platform listed are offered.
    const int used = std::min<int>(chooser_ports_[0], kChooserEntries);
    for (int i = 1; i <= used; ++i) {
        const int port = chooser_ports_[static_cast<size_t>(i)];
        Option1(i)->setText(chooserCaption(port));
        Option1(i)->setEnabled(chooserOffers(port));
    }
    for (int i = used + 1; i <= kChooserEntries; ++i) {
        Option1(i)->setEnabled(false);
        Option1(i)->setVisible(false);
    }
}

void Form2::Option1_Click() {
    for (int i = 1; i <= kChooserEntries; ++i) {
        if (Option1(i)->isChecked()) {
            main_.set_port(chooser_ports_[static_cast<size_t>(i)]);
            return;
        }
    }
}

}  // namespace tavlo
