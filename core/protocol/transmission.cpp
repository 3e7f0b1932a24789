#include "protocol/transmission.h"

#include "protocol/message_sink.h"
#include "protocol/pacer.h"
#include "protocol/serial_error.h"
#include "protocol/serial_link.h"

#include <QElapsedTimer>

namespace tavlo {

namespace {

// Thrown at a frame boundary when the command is to stop or the program closes.
struct StopRequested {};

// A start bit, the data bits and the stop bit of the sign's line: 10 for 8N1.
constexpr int kBitsPerByte = 1 + kSignGeometry.dataBits + kSignGeometry.stopBits;
constexpr int kDefaultBaud = kSignGeometry.baudRate;

int remainingMs(int bound, const QElapsedTimer& since) {
    return bound - static_cast<int>(since.elapsed());
}

}  // namespace

int frameSendBoundMs(qsizetype bytes, int baudRate) {
    const qint64 baud = baudRate > 0 ? baudRate : kDefaultBaud;
    const qint64 bits = static_cast<qint64>(bytes) * kBitsPerByte;
    const qint64 lineMs = (bits * 1000 + baud - 1) / baud;  // rounded up
    return static_cast<int>(lineMs) + kLineMarginMs;
}

QString stoppedAfterFramesMessage(int framesSent) {
    if (framesSent == 0)
        return QStringLiteral("已停止，未发送任何内容\r\nStopped: nothing was sent.");
    return QStringLiteral("已停止，已发送 %1 帧\r\nStopped: %1 frames were sent whole.")
        .arg(framesSent);
}

void FrameWriter::waitForGap(qint64 lessNs) {
    if (env_.pacer.stopRequested()) throw StopRequested{};
    if (!sinceHandOff_.isValid()) return;
    const qint64 gapNs = static_cast<qint64>(Pacer::kFrameGapMs) * 1000000 + kGapGuardNs - lessNs;
    if (!env_.pacer.waitUntilElapsed(sinceHandOff_, gapNs)) throw StopRequested{};
}

void FrameWriter::awaitTurn() {
    waitForGap(static_cast<qint64>(kBuildLeadMs) * 1000000);
}

void FrameWriter::finish() {
    waitForGap(0);
}

void FrameWriter::write(const CommandPacket& frame) {
    waitForGap(0);
    SerialLink& link = env_.link;
    // The line's rate as it was opened: the Settings text is read once, at the open.
    const int bound = link.frameSendBoundMs(frame.size(), link.openBaudRate());

    QElapsedTimer sinceWrite;
    sinceWrite.start();
    link.Output(frame);
    // The frame goes whole: a stop asked for meanwhile waits until it is handed over.
    const bool handedOff = env_.pacer.waitUntil(
        [&link] {
            link.handOff();
            return link.bytesNotHandedOff() == 0;
        },
        remainingMs(bound, sinceWrite));
    if (!handedOff) throw SerialError(serial_error::kLineStalled, link.portLabel());
    // The gap is counted from the moment the device has the bytes.
    sinceHandOff_.start();
    // And the frame is reported sent only once the driver has put it on the wire (a pseudo-
    // terminal and most drivers say so at once; a USB adapter within its line time).
    // A network connection lost meanwhile ends the wait at once: it is reported as the loss it
    // is (its address and the system's reason), not as a stall once the bound has passed.
    const auto lost = [&link] { return link.onNetwork() && !link.PortOpen(); };
    const bool left =
        env_.pacer.waitUntil([&link, &lost] { return link.bytesNotSent() == 0 || lost(); },
                             remainingMs(bound, sinceHandOff_));
    const bool unsent = link.bytesNotSent() != 0;
    // Closing the lost connection throws its loss.
    if (left && unsent) link.setPortOpen(false);
    if (!left || unsent) throw SerialError(serial_error::kLineStalled, link.portLabel());
    ++framesSent_;
}

CommandOutcome runTransmission(CommandEnv& env, const CommandSteps& steps) {
    bool opened = false;
    // A command started inside another one's wait (it fails at its open) leaves that one's stop
    // request alone.
    if (!env.pacer.waiting()) env.pacer.clearStop();
    auto placeTexts = [&]() -> std::pair<QString, QString> {
        return steps.place ? steps.place() : std::pair<QString, QString>{};
    };
    auto closeIfOurs = [&]() {
        if (!opened) return;
        opened = false;
        try {
            env.link.setPortOpen(false);
        } catch (...) {
            // Already failing: the first failure is the one to report.
        }
    };
    FrameWriter writer(env);
    try {
        if (steps.prepare) steps.prepare();
        env.link.setPortOpen(true);
        opened = true;
        if (steps.frames) steps.frames(writer);
        try {
            writer.finish();
        } catch (const StopRequested&) {
            // Every frame went whole: a stop now only cuts the last gap short, and the command
            // is done (the setting reached the sign). Closing the program still closes.
            if (env.pacer.closing()) throw;
        }
        opened = false;
        env.link.setPortOpen(false);
        if (steps.completion) {
            QString done = steps.completion();
            // On the network the outcome says how far the frames provably got.
            if (const auto reach = env.link.networkReach())
                done += QStringLiteral("\r\n") + networkReachText(*reach);
            env.messages.completion(done);
        }
        if (steps.cleanUp) steps.cleanUp();
        return CommandOutcome::Completed;
    } catch (const StopRequested&) {
        closeIfOurs();
        if (env.pacer.closing()) return CommandOutcome::Closing;
        const int sent = writer.framesSent();
        env.messages.warning(steps.stopped ? steps.stopped(sent) : stoppedAfterFramesMessage(sent));
        return CommandOutcome::Stopped;
    } catch (const SerialError& e) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        env.messages.serialFailure(e, serialErrorMessage(e, zh, en));
    } catch (const UserError& e) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        env.messages.warning(stoppedMessage(e.chinese(), e.english(), zh, en));
    } catch (const std::exception& e) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        const QString why = QString::fromLocal8Bit(e.what());
        env.messages.warning(stoppedMessage(why, why, zh, en));
    } catch (...) {
        closeIfOurs();
        const auto [zh, en] = placeTexts();
        env.messages.warning(
            stoppedMessage(QStringLiteral("未知错误"), QStringLiteral("unknown error"), zh, en));
    }
    return CommandOutcome::Failed;
}

}  // namespace tavlo
