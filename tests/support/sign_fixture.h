#pragma once

#include "port/port_map.h"
#include "protocol/pacer.h"
#include "protocol/receive_handler.h"
#include "protocol/serial_link.h"
#include "protocol/transmission.h"
#include "pty_sign.h"
#include "recording_sink.h"
#include "scripted_port_map.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tavlo::test {

// Lets queued events run for a while. Only for proving that something does NOT happen (no byte
// reaches the sign, no message comes): an absence has no event to wait for. Anything a test
// expects to happen is waited for with waitUntil on that very thing.
inline void processEventsFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A host link on COM1 wired to a virtual sign on a pseudo-terminal.
class SignFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sign = std::make_unique<PtySign>();
        ASSERT_TRUE(sign->isValid()) << sign->error().toStdString();
        ports.paths[1] = sign->path();
        link = std::make_unique<SerialLink>(ports);
        link->applyStartValues();
        connectReceiveHandler(*link);
    }
    // Waits until the sign has decoded at least `count` frames.
    bool framesArrive(std::size_t count) {
        return waitUntil([&] { return sign->frames().size() >= count; });
    }
    // Gives a byte still on its way the time to arrive, so that a test can show none did: a
    // fixed time, because nothing arriving has no event to wait for.
    void quietPeriod() { processEventsFor(50); }
    CommandEnv env() { return CommandEnv{*link, pacer, sink}; }

    ScriptedPortMap ports;
    std::unique_ptr<PtySign> sign;
    std::unique_ptr<SerialLink> link;
    Pacer pacer;
    RecordingSink sink;
};

}  // namespace tavlo::test
