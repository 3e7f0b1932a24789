#pragma once

#include "pty_sign.h"
#include "recording_sink.h"
#include "scripted_device_list.h"
#include "scripted_dialogs.h"
#include "scripted_port_map.h"
#include "shared_form.h"
#include "wait_until.h"
#include "window_seams.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace tavlo::test {

// What every window test gives the window in place of the parts it cannot drive, and the
// virtual sign that COM1 leads to.
class WindowFixture : public ::testing::Test {
  protected:
    // Starts the virtual sign behind COM1. Call from SetUp, before the window is made.
    void startSign() {
        sign = std::make_unique<PtySign>();
        ASSERT_TRUE(sign->isValid()) << sign->error().toStdString();
        ports.paths[1] = sign->path();
    }
    // The seams for a window that looks for its documents and font files in `programFolder`.
    SharedFormSeams seams(const QString& programFolder) {
        return SharedFormSeams{&ports, &devices,   &sink,   &clock,
                               &files, &questions, &opener, programFolder};
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Clicks Send and waits until the sign has read every frame the download handed to the
    // line: the progress bar moves once for each of them.
    bool sendAndWait(SharedForm& form) {
        const std::size_t before = sign->frames().size();
        std::size_t taken = 0;
        const QMetaObject::Connection counting = QObject::connect(
            form.waiting_bar(), &QProgressBar::valueChanged, [&](int sent) { taken += sent > 0; });
        click(form.send());
        QObject::disconnect(counting);
        return waitUntil([&] { return sign->frames().size() >= before + taken; });
    }
    // Scripts the answer to the next question, and forgets what was asked, offered and told
    // before it.
    void answerNextQuestion(Questions::Answer answer) {
        questions.asked.clear();
        questions.offered.clear();
        questions.choice = answer;
        sink.messages.clear();
    }
    // Expects the first question asked to hold each of `parts`; a missing part is named beside
    // the whole question. The caller has made sure that a question was asked.
    void expectAskedAbout(std::initializer_list<QString> parts) const {
        const QString& asked = questions.asked.front();
        for (const QString& part : parts)
            EXPECT_TRUE(asked.contains(part)) << part.toStdString() << "\n" << asked.toStdString();
    }

    ScriptedPortMap ports;
    ScriptedDeviceList devices;
    RecordingSink sink;
    SettableClock clock;
    ScriptedFileDialog files;
    ScriptedQuestions questions;
    RecordingOpener opener;
    std::unique_ptr<PtySign> sign;
};

}  // namespace tavlo::test
