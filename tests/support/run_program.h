#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace tavlo::test {

struct ProgramResult {
    int exitCode = -1;
    QString out;
    QString err;
    // Killed because it ran longer than it was given.
    bool timedOut = false;
    // What went wrong, for a test's failure message: the exit, then what the program said.
    QString failure() const {
        const QString how = timedOut       ? QStringLiteral("ran out of time and was killed")
                            : exitCode < 0 ? QStringLiteral("crashed or did not start")
                                           : QStringLiteral("exited %1").arg(exitCode);
        return how + QLatin1Char('\n') + err + out;
    }
};

// Long enough for a program that does real work (the font writer rasterises every GBK code) when
// it runs under the sanitizers on a loaded machine, where it takes close to a minute.
constexpr int kSlowProgramTimeoutMs = 300000;

// Runs one of the built programs while this process keeps handling its own events (a virtual
// sign in the test answers on its pseudo-terminal meanwhile).
inline ProgramResult runProgram(
    const QString& program, const QStringList& args, int timeoutMs = 30000,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    p.closeWriteChannel();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(5);
    }
    bool timedOut = false;
    if (p.state() != QProcess::NotRunning) {
        timedOut = true;
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit && !timedOut ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()), timedOut};
}

// This process's environment with every locale variable set to `locale` (LC_ALL too: it is the
// one that holds against a tool that sets LC_CTYPE), for a program that reads the locale at its
// start, as Qt does.
inline QProcessEnvironment environmentIn(const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.remove(QStringLiteral("LANGUAGE"));
    return environment;
}

// The locales the programs must behave the same in: the bare ones, the users' own and English.
inline const QStringList kLocales{QStringLiteral("C"), QStringLiteral("C.UTF-8"),
                                  QStringLiteral("zh_CN.UTF-8"), QStringLiteral("zh_TW.UTF-8"),
                                  QStringLiteral("en_US.UTF-8")};

}  // namespace tavlo::test
