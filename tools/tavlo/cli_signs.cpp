#include "cli_signs.h"

#include "cli_session.h"
#include "common/user_messages.h"
#include "passphrase_prompt.h"
#include "port/port_map.h"
#include "port/signs_list.h"
#include "protocol/network_line.h"
#include "protocol/serial_error.h"
#include "protocol/sign_session.h"
#include "stderr_terminal.h"
#include "stop_signals.h"
#include "terminal_sink.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace tavlo::cli {

namespace {

const QString kSigns = QStringLiteral("signs");
const QString kPort = QStringLiteral("port");

// A signs file is a short list; anything larger is no signs file.
constexpr qint64 kLongestSignsFile = 256 * 1024;

PortChoice choiceOf(const SignEntry& sign, const NetworkOptions& options) {
    PortChoice choice;
    if (sign.port.isCom()) choice.comNumber = sign.port.comNumber;
    choice.devicePath = sign.port.devicePath;
    choice.network = sign.port.network;
    choice.networkOptions = withTlsFiles(options, sign.tls);
    return choice;
}

std::optional<int> readSignsFile(const QString& path, std::vector<SignEntry>* signs) {
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return commandFailed(
            QStringLiteral("无法读取显示屏列表 %1\r\nCannot read the signs file %1").arg(shown));
    }
    if (file.size() > kLongestSignsFile) {
        return commandFailed(
            QStringLiteral("%1 太大，不是显示屏列表\r\n%1 is too large for a signs file")
                .arg(shown));
    }
    const SignsListReading reading =
        readSignsList(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath());
    if (!reading.error.isEmpty()) {
        return commandFailed(QStringLiteral("显示屏列表 %1 无法使用：%2\r\nThe signs file %1 "
                                            "cannot be used: %2")
                                 .arg(shown, reading.error));
    }
    if (reading.signs.empty()) {
        return commandFailed(
            QStringLiteral("显示屏列表 %1 没有列出显示屏\r\nThe signs file %1 lists no sign")
                .arg(shown));
    }
    *signs = reading.signs;
    return std::nullopt;
}

std::optional<int> readMessageSigns(const MessageFile& message, std::vector<SignEntry>* signs) {
    for (const MessageSign& s : *message.signs) {
        QString why;
        const std::optional<SignEntry> sign = readSignEntry(s.name, s.port, &why);
        if (!sign) {
            return commandFailed(
                QStringLiteral("信息文件的显示屏“%1”的端口 %2 无法识别，无法发送；请用 "
                               "--port 指定端口。\r\nThe message's sign \"%1\" is at %2, which "
                               "is not a port tavlo can reach (%3): give the port with --port.")
                    .arg(s.name, s.port, why));
        }
        signs->push_back(*sign);
    }
    return std::nullopt;
}

// Where several signs are served and stderr is a terminal, one line there shows how far each
// sign's download has got ("门口 3/20  back room 5/20"), drawn again after every frame of any of
// them; a message starts below it. Every print to stderr goes through this lock.
class SharedStderr {
  public:
    static SharedStderr& instance() {
        static SharedStderr one;
        return one;
    }
    void setLabels(const QStringList& labels, bool terminal) {
        const std::lock_guard lock(m_);
        labels_ = labels;
        positions_.assign(static_cast<std::size_t>(labels.size()), {0, 0});
        terminal_ = terminal;
    }
    std::function<void(int, int)> reporter(int sign) {
        if (!terminal_) return {};
        return [this, sign](int position, int count) { progress(sign, position, count); };
    }
    void printLine(const QByteArray& line) {
        const std::lock_guard lock(m_);
        if (lineOpen_) std::fputc('\n', stderr);
        lineOpen_ = false;
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
    void endProgressLine() {
        const std::lock_guard lock(m_);
        if (lineOpen_) std::fputc('\n', stderr);
        lineOpen_ = false;
        std::fflush(stderr);
    }

  private:
    void progress(int sign, int position, int count) {
        const std::lock_guard lock(m_);
        positions_[static_cast<std::size_t>(sign)] = {position, count};
        QString line = QStringLiteral("\r");
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            if (positions_[i].second == 0) continue;
            line += QStringLiteral("%1 %2/%3  ")
                        .arg(labels_[static_cast<qsizetype>(i)])
                        .arg(positions_[i].first)
                        .arg(positions_[i].second);
        }
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fflush(stderr);
        lineOpen_ = true;
    }

    std::mutex m_;
    QStringList labels_;
    std::vector<std::pair<int, int>> positions_;
    bool terminal_ = false;
    bool lineOpen_ = false;
};

// What one sign's messages become when several signs are served: each under the sign's name on
// stderr as it comes, the last ones kept for the sign's outcome line.
class SignSink final : public MessageSink {
  public:
    explicit SignSink(QString label) : label_(std::move(label)) {}
    void completion(const QString& text) override { completion_ = text; }
    void warning(const QString& text) override {
        lastWarning_ = text;
        // One line at a time: the signs' threads share stderr.
        SharedStderr::instance().printLine(
            (label_ + QStringLiteral(": ") + onOneLine(text) + '\n').toUtf8());
    }
    void serialFailure(const SerialError& error, const QString& message) override {
        const QString withDevice = fixedSerialMessageWithDevice(error);
        warning(withDevice.isEmpty() ? message : withDevice);
    }
    const QString& completionText() const { return completion_; }
    const QString& lastWarning() const { return lastWarning_; }

  private:
    QString label_;
    QString completion_;
    QString lastWarning_;
};

// Several signs are served at once, each on a thread of its own. A command runs straight through
// on its thread: it opens the port, and between frames the pacer sleeps to the next deadline
// while it handles that thread's events (the line's, a stop). Two commands cannot take turns in
// one event loop without turning every one of those waits inside out; a thread each runs every
// sign's command as the very code one sign runs, paced by its own clock, so a slow or dead sign
// (a connect timing out, a line that stops taking data) holds up no other. The main thread only
// waits, takes the signals and prints the outcomes.
class SignWorker final : public QThread {
  public:
    SignWorker(SignTarget target, const SignCommand& command, SignProgress progress)
        : target_(std::move(target)),
          command_(command),
          progress_(std::move(progress)),
          sink_(label()) {}
    ~SignWorker() override { wait(); }

    QString label() const {
        const QString port = portShown();
        return target_.name == port ? port : QStringLiteral("%1 (%2)").arg(target_.name, port);
    }
    // From the main thread: the stop is handed to the sign's own thread, where its command takes
    // it in its next wait and ends at a frame boundary.
    void requestStop() {
        const std::lock_guard lock(stopping_);
        stopAsked_ = true;
        if (stopper_)
            QMetaObject::invokeMethod(
                stopper_, [this] { stopHere(); }, Qt::QueuedConnection);
    }
    CommandOutcome outcome() const { return outcome_; }
    const SignSink& sink() const { return sink_; }
    // Before the thread starts.
    void setProgress(std::function<void(int, int)> report) { progress_.report = std::move(report); }

  protected:
    void run() override {
        QObject stopper;
        SystemPortMap portMap;
        SignSession session(signPortOf(target_.port), portMap, sink_);
        session.start();
        session.link().setNetworkOptions(target_.port.networkOptions);
        {
            const std::lock_guard lock(stopping_);
            stopper_ = &stopper;
            session_ = &session;
            // Asked before the command began: it takes the stop in its first wait.
            if (stopAsked_)
                QMetaObject::invokeMethod(
                    &stopper, [this] { stopHere(); }, Qt::QueuedConnection);
        }
        try {
            outcome_ = command_(session, progress_);
        } catch (const std::exception& e) {
            sink_.warning(QString::fromLocal8Bit(e.what()));
            outcome_ = CommandOutcome::Failed;
        } catch (...) {
            outcome_ = CommandOutcome::Failed;
        }
        {
            const std::lock_guard lock(stopping_);
            stopper_ = nullptr;
            session_ = nullptr;
        }
        session.close();
    }

  private:
    QString portShown() const {
        const PortChoice& p = target_.port;
        return portText(signPortOf(p));
    }
    void stopHere() {
        if (session_) session_->stop();
    }

    SignTarget target_;
    const SignCommand& command_;
    SignProgress progress_;
    SignSink sink_;
    std::mutex stopping_;
    bool stopAsked_ = false;
    QObject* stopper_ = nullptr;
    SignSession* session_ = nullptr;
    CommandOutcome outcome_ = CommandOutcome::Failed;
};

// One passphrase prompt at a time on the terminal, and each key's passphrase asked for once in
// a run (kept in memory for the run only, never written anywhere).
std::function<std::optional<QByteArray>(const QString&)> sharedPassphrasePrompt() {
    struct Asked {
        std::mutex m;
        std::map<QString, std::optional<QByteArray>> answers;
    };
    auto asked = std::make_shared<Asked>();
    return [asked](const QString& keyFile) {
        const std::lock_guard lock(asked->m);
        const auto it = asked->answers.find(keyFile);
        if (it != asked->answers.end()) return it->second;
        return asked->answers[keyFile] = askPassphraseOnTerminal(keyFile);
    };
}

QString outcomeLine(const SignWorker& w) {
    switch (w.outcome()) {
        case CommandOutcome::Completed:
            return QStringLiteral("%1: 完成 done: %2")
                .arg(w.label(), onOneLine(w.sink().completionText()));
        case CommandOutcome::Stopped:
        case CommandOutcome::Closing:
            return QStringLiteral("%1: 已停止 stopped: %2")
                .arg(w.label(), onOneLine(w.sink().lastWarning()));
        case CommandOutcome::Failed:
            break;
    }
    return QStringLiteral("%1: 失败 failed: %2").arg(w.label(), onOneLine(w.sink().lastWarning()));
}

}  // namespace

void addSignsOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        kSigns,
        QStringLiteral("Serve every sign listed in FILE at once: one sign a line, \"NAME PORT "
                       "[ca-file=F] [cert=F] [key=F]\", # comments. In place of --port, which "
                       "may be given more than once as well."),
        QStringLiteral("FILE")));
}

std::optional<int> readSignTargets(const QCommandLineParser& parser, const MessageFile* message,
                                   std::vector<SignTarget>* targets) {
    NetworkOptions options;
    if (!readNetworkOptions(parser, &options)) return kExitUsage;
    const bool portsGiven = parser.isSet(kPort);
    if (portsGiven && parser.isSet(kSigns))
        return usageError(QStringLiteral("give the signs with --port or with --signs, not both"));
    std::vector<SignEntry> signs;
    if (portsGiven ||
        !(parser.isSet(kSigns) || (message && message->signs && !message->signs->isEmpty()))) {
        std::set<QString> seen;
        // Without --port, the default (COM1).
        const QStringList ports =
            portsGiven ? parser.values(kPort) : QStringList{parser.value(kPort)};
        for (const QString& text : ports) {
            QString why;
            const std::optional<SignEntry> sign = readSignEntry(text, text, &why);
            if (!sign) return portUsageError(why);
            if (!seen.insert(portText(sign->port).toUpper()).second)
                return usageError(QStringLiteral("--port %1 is given twice").arg(text));
            signs.push_back(*sign);
        }
    } else if (parser.isSet(kSigns)) {
        if (const auto failed = readSignsFile(parser.value(kSigns), &signs)) return *failed;
    } else if (const auto failed = readMessageSigns(*message, &signs)) {
        return *failed;
    }
    targets->clear();
    for (const SignEntry& s : signs) targets->push_back({s.name, choiceOf(s, options)});
    return std::nullopt;
}

int runOnEverySign(const std::vector<SignTarget>& targets, const SignCommand& command) {
    if (targets.size() == 1) {
        CliSession session(targets.front().port);
        SignProgress alone;
        alone.alone = &session.sink();
        return session.exitStatus(command(session.session(), alone));
    }
    const auto prompt = sharedPassphrasePrompt();
    std::vector<std::unique_ptr<SignWorker>> workers;
    for (SignTarget t : targets) {
        t.port.networkOptions.askPassphrase = prompt;
        workers.push_back(std::make_unique<SignWorker>(std::move(t), command, SignProgress{}));
    }
    QStringList labels;
    for (const auto& w : workers) labels << w->label();
    SharedStderr::instance().setLabels(labels, stderrIsTerminal());
    for (std::size_t i = 0; i < workers.size(); ++i)
        workers[i]->setProgress(SharedStderr::instance().reporter(static_cast<int>(i)));
    int exitStatus = kExitDone;
    {
        // Every way out of here has waited for every thread: a worker's destructor waits.
        StopSignals interrupts([&workers] {
            for (const auto& w : workers) w->requestStop();
        });
        QEventLoop loop;
        std::size_t running = workers.size();
        for (const auto& w : workers) {
            QObject::connect(w.get(), &QThread::finished, &loop, [&running, &loop] {
                if (--running == 0) loop.quit();
            });
        }
        for (const auto& w : workers) w->start();
        loop.exec();
        for (const auto& w : workers) w->wait();
        bool allDone = true;
        for (const auto& w : workers)
            allDone = allDone && w->outcome() == CommandOutcome::Completed;
        if (!allDone) exitStatus = interrupts.exitStatus() ? interrupts.exitStatus() : kExitFailed;
    }
    SharedStderr::instance().endProgressLine();
    QString lines;
    for (const auto& w : workers) lines += outcomeLine(*w) + QLatin1Char('\n');
    const QByteArray bytes = lines.toUtf8();
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
            static_cast<size_t>(bytes.size()) ||
        std::fflush(stdout) != 0) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    }
    return exitStatus;
}

}  // namespace tavlo::cli
