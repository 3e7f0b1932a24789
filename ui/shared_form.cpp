#include "shared_form.h"

#include "caption_button.h"
#include "clock_line.h"
#include "common/sign_geometry.h"
#include "field_mark.h"
#include "file_dialog.h"
#include "form2.h"
#include "glyph/glyph_source.h"
#include "instructions.h"
#include "message_box_sink.h"
#include "message_file_commands.h"
#include "message_panel.h"
#include "port/device_list.h"
#include "port/port_map.h"
#include "port_box.h"
#include "protocol/clock.h"
#include "protocol/commands.h"
#include "text/text_box.h"
#include "text_file_commands.h"
#include "text_room.h"
#include "typed_combo_box.h"
#include "window_fit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <type_traits>
#include <utility>

namespace tavlo {

namespace {
template <typename Seam, typename Real, typename... Args>
Seam* chooseSeam(Seam* given, std::unique_ptr<std::remove_const_t<Seam>>& own, Args&&... args) {
    if (given) return given;
    own = std::make_unique<Real>(std::forward<Args>(args)...);
    return own.get();
}

// A check box whose box stands right of its caption.
QCheckBox* boxRightOfCaption(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

constexpr int kStartSpeed = 10;
constexpr int kClockTickMs = 1000;
}  // namespace

SharedForm::SharedForm(const Seams& seams, QWidget* parent)
    : QWidget(parent),
      ports_(chooseSeam<const PortMap, SystemPortMap>(seams.ports, ownPorts_)),
      devices_(chooseSeam<const DeviceList, SystemDeviceList>(seams.devices, ownDevices_)),
      messages_(chooseSeam<MessageSink, MessageBoxSink>(seams.messages, ownMessages_, this)),
      clock_(chooseSeam<const Clock, SystemClock>(seams.clock, ownClock_)),
      fileDialog_(chooseSeam<FileDialog, QtFileDialog>(seams.fileDialog, ownFileDialog_)),
      questions_(chooseSeam<Questions, MessageBoxQuestions>(seams.questions, ownQuestions_)),
      documents_(chooseSeam<DocumentOpener, DesktopDocumentOpener>(seams.documents, ownDocuments_)),
      programFolder_(seams.programFolder),
      session_(SignPort::com(1), *ports_, *messages_),
      CommonDialog1_(std::make_unique<CommonDialog>(*fileDialog_)),
      Frame1_(new QGroupBox(QStringLiteral("基本参数Parameter"), this)),
      Command1_(new CaptionButton(QStringLiteral("USB驱动安装说明"), Frame1_)),
      Command2_(new CaptionButton(QStringLiteral("自动读取端口号"), Frame1_)),
      Label2_(new QLabel(QStringLiteral("端口(Port):"), Frame1_)),
      com_port_(new QComboBox(Frame1_)),
      Label4_(new QLabel(QStringLiteral("显示速度(Speed):"), Frame1_)),
      display_speed_(new QComboBox(Frame1_)),
      Check1_(boxRightOfCaption(QStringLiteral("是否显示时间(Display):"), Frame1_)),
      Check2_(boxRightOfCaption(QStringLiteral("数字是否纵向"), Frame1_)),
      Label5_(new QLabel(QStringLiteral("系统时间(Time):"), Frame1_)),
      system_time_(new QLineEdit(Frame1_)),
      Timer1_(new QTimer(this)),
      Text1_(new QPlainTextEdit(this)),
      waiting_(new QLabel(this)),
      waiting_bar_(new QProgressBar(this)),
      open_(new CaptionButton(QStringLiteral("打开(Open)"), this)),
      save_(new CaptionButton(QStringLiteral("保存(Save)"), this)),
      send_(new CaptionButton(QStringLiteral("发送(Send)"), this)),
      set_display_(new CaptionButton(QStringLiteral("显示设置(Setting)"), this)),
      check_time_(new CaptionButton(QStringLiteral("校对时间(CheckTime)"), this)),
      exit_(new CaptionButton(QStringLiteral("退出(Exit)"), this)),
      stop_(new CaptionButton(QStringLiteral("停止(Stop)"), this)),
      stopKey_(new QShortcut(QKeySequence(Qt::Key_Escape), this)) {
    session_.progressChanged = [this](const DownloadProgress& progress) { showProgress(progress); };
    session_.downloadRunning = [this](bool running) {
        stop_->setVisible(running);
        if (running) stop_->raise();
        stopKey_->setEnabled(running);
    };

    // Typing adds no entry and picks none; when it ends, the typed port is taken or the current
    // one shown again.
    makeTypingOnlyEditable(com_port_);
    connect(com_port_, &QComboBox::activated, this, &SharedForm::com_port_Click);
    connect(com_port_->lineEdit(), &QLineEdit::editingFinished, this,
            &SharedForm::com_port_TypingEnded);
    connect(Command2_, &QPushButton::clicked, this, &SharedForm::Command2_Click);

    // A drop-down list: a speed is always chosen, none is typed.
    display_speed_->setEditable(false);
    Check1_->setChecked(true);
    Check2_->setChecked(false);

    Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in every other field: a tab character would be a
    // blank cell on the sign that nothing marks.
    Text1_->setTabChangesFocus(true);
    // Breaking a line only between words makes Qt's layout quadratic in a word longer than the
    // box is wide (one line of 300 000 letters took 12 s); a sign text breaks anywhere.
    Text1_->setWordWrapMode(QTextOption::WrapAnywhere);
    // Counts every change of the text, so that a reader can tell whether it must read it again.
    connect(Text1_->document(), &QTextDocument::contentsChanged, this,
            [this] { ++Text1_revision_; });
    waiting_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    waiting_bar_->setTextVisible(false);
    waiting_bar_->setRange(0, 1);
    waiting_bar_->setValue(0);
    // The clock line and the progress caption change as they run: each must hold its widest.
    setWidestTexts(system_time_, widestClockLines());
    setWidestTexts(waiting_, widestProgressCaptions());

    connect(Timer1_, &QTimer::timeout, this, &SharedForm::Timer1_Timer);
    connect(Command1_, &QPushButton::clicked, this, &SharedForm::Command1_Click);
    connect(open_, &QPushButton::clicked, this, &SharedForm::open_Click);
    connect(save_, &QPushButton::clicked, this, &SharedForm::save_Click);
    // Through a lambda, so that the edition's own download runs.
    connect(send_, &QPushButton::clicked, this, [this] { send_Click(); });
    connect(set_display_, &QPushButton::clicked, this, &SharedForm::set_display_Click);
    connect(check_time_, &QPushButton::clicked, this, &SharedForm::check_time_Click);
    connect(exit_, &QPushButton::clicked, this, &SharedForm::exit_Click);
    stop_->hide();
    stopKey_->setEnabled(false);
    connect(stop_, &QPushButton::clicked, this, &SharedForm::stop_Click);
    connect(stopKey_, &QShortcut::activated, this, &SharedForm::stop_Click);
}

// The chooser is a child window: it closes with this one. The port box's field loses its focus
// while the window is taken down: that ends no typing.
SharedForm::~SharedForm() {
    disconnect(com_port_->lineEdit(), nullptr, this, nullptr);
}

void SharedForm::fill_com_port() {
    com_port_->clear();
    for (int n = 1; n <= kHighestPort; ++n) com_port_->addItem(comName(n));
    com_port_->setCurrentIndex(0);
    com_port_->lineEdit()->setCursorPosition(0);
    // A choice made by the program runs the handler as the user's would.
    com_port_Click(0);
}

void SharedForm::fill_display_speed() {
    display_speed_->clear();
    for (int speed = kSignGeometry.slowestSpeed; speed <= kSignGeometry.fastestSpeed; ++speed) {
        display_speed_->addItem(QLatin1Char(' ') + QString::number(speed));
    }
    showDisplaySpeed(kStartSpeed);
}

int SharedForm::displaySpeed() const {
    return display_speed_->currentIndex() + kSignGeometry.slowestSpeed;
}

void SharedForm::showDisplaySpeed(int speed) {
    display_speed_->setCurrentIndex(speed - kSignGeometry.slowestSpeed);
}

void SharedForm::start_Timer1() {
    Timer1_->setInterval(kClockTickMs);
    Timer1_->start();
}

void SharedForm::show_start_time() {
    showClockLine(false);
}

void SharedForm::showClockLine(bool withWeekday) {
    system_time_->setText(clockLineText(clock_->now(), withWeekday));
    // The line is read from its start: the date first.
    system_time_->setCursorPosition(0);
}

void SharedForm::start_serial_link() {
    session_.start();
    // A COM number registered for a TLS sign with a locked key: its passphrase is asked for at
    // each connection, never kept.
    NetworkOptions network;
    network.askPassphrase = [this](const QString& keyFile) {
        return questions_->passphrase(this, keyFile);
    };
    session_.link().setNetworkOptions(std::move(network));
}

void SharedForm::get_port(PortTable& table) const {
    for (int i = 1; i <= detection_.found_count; ++i) {
        table[static_cast<size_t>(i)] = detection_.found_ports[static_cast<size_t>(i)];
    }
    table[0] = detection_.found_count;
}

void SharedForm::set_port(const qint16& port) {
    session_.setComPort(port);
    com_port_->setEditText(comName(port));
    com_port_->lineEdit()->setCursorPosition(0);
    showPortRefusal({});
}

void SharedForm::com_port_Click(int index) {
    // The list's entries are read as a typed port is: one rule for what "COMn" means.
    if (const std::optional<int> port = typedPort(com_port_->itemText(index)))
        session_.setComPort(*port);
    showPortRefusal({});
}

void SharedForm::com_port_TypingEnded() {
    // Leaving the box without typing in it changes nothing, a mark included.
    if (!com_port_->lineEdit()->isModified()) return;
    const QString text = com_port_->currentText();
    const std::optional<int> typed = typedPort(text);
    const int current = session_.link().CommPort();
    set_port(static_cast<qint16>(typed ? *typed : current));
    showPortRefusal(portBoxRefusal(text, current));
}

// The box keeps no message box of its own: a refused port is told in its mark and tooltip, until
// a port is taken.
void SharedForm::showPortRefusal(const QString& reason) {
    setFieldMarked(com_port_, !reason.isEmpty());
    com_port_->setToolTip(reason);
}

void SharedForm::Command2_Click() {
    const PortDetection& detected = session_.detectPort(*devices_);
    recordDetection(detected.found, detection_);

    const DiscoveryDecision& decision = detected.decision;
    switch (decision.outcome) {
        case DiscoveryOutcome::OneAdapter:
            // The session took the port already; the box shows it before the message does.
            com_port_->setEditText(comName(decision.port));
            showPortRefusal({});
            messages_->warning(decision.message);
            break;
        case DiscoveryOutcome::NoAdapter:
        case DiscoveryOutcome::OutOfRange:
            messages_->warning(decision.message);
            break;
        case DiscoveryOutcome::Several:
            showChooser();
            break;
    }
}

void SharedForm::showChooser() {
    // An open chooser keeps the entries of its load and only comes to the front.
    if (!Form2_) Form2_ = new Form2(*this);
    Form2_->show();
    Form2_->raise();
    Form2_->activateWindow();
}

QString SharedForm::programFolder() const {
    return programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
}

void SharedForm::Command1_Click() {
    openInstructions(programFolder(), *documents_, *messages_);
}

void SharedForm::Timer1_Timer() {
    showClockLine(true);
}

// The text box's line rules live with the text files' (text_box.h), so that the CLI reads a file
// into the very text this box gives the download.
QString SharedForm::Text1_text() const {
    return textFromTextBoxContent(Text1_->document()->toRawText());
}

void SharedForm::setText1(const QString& text) {
    Text1_->setPlainText(textBoxContentFor(text));
}

// The chosen filter or the typed extension decides between a text file and a message file
// (message_file_commands.h).
void SharedForm::open_Click() {
    const QString path = CommonDialog1_->showOpen(this);
    if (path.isEmpty()) return;
    if (fileKindFor(path, CommonDialog1_->chosenFilter()) == FileKind::Message) {
        // A message's text is new to the text files: a later .txt save writes GBK.
        if (openMessageCommand(*this, path, *messages_, openMessage_)) textFileEncoding_ = {};
        return;
    }
    openTextFileAt(this, path, *messages_, *questions_,
                   [this](const QString& text, const FileEncoding& encoding) {
                       setText1(text);
                       textFileEncoding_ = encoding;
                       openMessage_.reset();
                       showMessageName(QString());
                   });
}

void SharedForm::save_Click() {
    const QString chosen = CommonDialog1_->showSave(this);
    if (chosen.isEmpty()) return;
    const FileKind kind = fileKindFor(chosen, CommonDialog1_->chosenFilter());
    const QString path = savePathFor(chosen, kind);
    if (kind == FileKind::Message) {
        saveMessageCommand(*this, path, *messages_, openMessage_);
        return;
    }
    if (saveTextFileAt(this, path, *messages_, *questions_, Text1_text(), textFileEncoding_) &&
        openMessage_)
        messages_->completion(lookNotKeptNotice());
}

void SharedForm::set_display_Click() {
    session_.displaySettings([this] {
        return DisplaySettings{displaySpeed(), Check1_->isChecked()};
    });
}

void SharedForm::check_time_Click() {
    session_.clockSet(*clock_);
}

// The progress caption and bar follow the session's progress (progressChanged).
DownloadHooks SharedForm::downloadHooks() {
    DownloadHooks hooks;
    hooks.digitPairs = [this] { return Check2_->isChecked(); };
    return hooks;
}

CommandOutcome SharedForm::download(DownloadText& text, GlyphSource& glyphs) {
    return session_.download(text, glyphs, downloadHooks());
}

void SharedForm::stop_Click() {
    session_.stop();
}

void SharedForm::showProgress(const DownloadProgress& progress) {
    const QString caption = progressCaption(progress);
    if (caption.isEmpty()) {
        waiting_->clear();
    } else {
        waiting_->setText(caption);
    }
    const ProgressBarValue bar = progressBar(progress);
    waiting_bar_->setRange(0, bar.maximum);
    waiting_bar_->setValue(bar.value);
}

void SharedForm::setVisible(bool visible) {
    // The first time the window shows it stands in the middle of its screen's free area, with its
    // frame: first with room for any frame, placed before the window is made, while its position
    // is still taken for its frame's; then, once the window manager has framed it, with the frame
    // it drew, so that the title bar is never above the screen.
    if (visible && !placed_) {
        placed_ = true;
        placeOnScreen(this, frameAllowance(*this));
        whenFramed(this, [this](const QMargins& frame) {
            // The whole-message panel gives way first.
            if (messagePanel_) messagePanel_->fit(frame);
            placeOnScreen(this, frame);
            fittedToFrame_ = true;
        });
    }
    QWidget::setVisible(visible);
}

MessagePanel* SharedForm::makeMessagePanel(MessageSource source, int leftTwips, int widthTwips,
                                           int heightTwips) {
    messagePanel_ = new MessagePanel(Text1_, std::move(source), this);
    messagePanel_->attach(this, leftTwips, widthTwips, heightTwips);
    connect(Text1_, &QPlainTextEdit::textChanged, messagePanel_, &MessagePanel::schedule);
    connect(Check2_, &QCheckBox::toggled, messagePanel_, &MessagePanel::schedule);
    messagePanel_->refreshNow();
    return messagePanel_;
}

void SharedForm::showMessageName(const QString& name) {
    if (messagePanel_) messagePanel_->setMessageName(name);
}

void SharedForm::exit_Click() {
    close();
}

void SharedForm::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void SharedForm::Form_Unload() {
    // A command waiting between frames stops at once and closes its link.
    session_.close();
    Timer1_->stop();
    if (Form2_) Form2_->close();
    QCoreApplication::quit();
}

}  // namespace tavlo
