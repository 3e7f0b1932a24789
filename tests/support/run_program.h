#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace tavlo::test {

struct ProgramResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs one of the built programs while this process keeps handling its own events (a virtual
// sign in the test answers on its pseudo-terminal meanwhile).
inline ProgramResult runProgram(const QString& program, const QStringList& args,
                                int timeoutMs = 30000) {
    QProcess p;
    p.start(program, args);
    p.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(5);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace tavlo::test
