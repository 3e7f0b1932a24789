#pragma once

#include "form2.h"
#include "message/message_file.h"
#include "port/port_discovery.h"
#include "port_table.h"
#include "protocol/download_walk.h"
#include "protocol/pacer.h"
#include "protocol/serial_link.h"
#include "protocol/sign_session.h"
#include "protocol/transmission.h"
#include "text/text_encoding.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTimer;

namespace tavlo {

class Clock;
class MessagePanel;
struct MessageSource;
class CommonDialog;
class DeviceList;
class DocumentOpener;
class FileDialog;
class MessageSink;
class PortMap;
class Questions;

// The parts of the main window a test replaces; a null one is the real one.
struct SharedFormSeams {
    const PortMap* ports = nullptr;
    const DeviceList* devices = nullptr;
    MessageSink* messages = nullptr;
    const Clock* clock = nullptr;
    FileDialog* fileDialog = nullptr;
    Questions* questions = nullptr;
    DocumentOpener* documents = nullptr;
    // Where the files that lie beside the program are looked for (the instructions document,
    // the font files); empty means the program's own folder.
    QString programFolder = {};
};

// What both editions' main windows share: the serial link, port discovery and the port box, the
// chooser they open, the display settings and clock controls with their commands, the clock
// line, the text box with its files, the progress label, the instructions button and shut-down.
// Each edition's MainForm derives from it, places the controls in its own layout, runs the
// start-up steps in its own order and sends the text its own way (send_Click).
class SharedForm : public QWidget {
    Q_OBJECT
  public:
    using Seams = SharedFormSeams;

    // The operating steps line both windows show: the order of work, and the name of the button
    // that opens the instructions, as that button is captioned.
    static inline const QString kStepsLine = QStringLiteral(
        "操作步骤：自动读取端口号 -> 发送 -> 显示设置 -> 校对时间    "
        "详细说明请点击\"USB驱动安装说明\"");

    explicit SharedForm(const Seams& seams = {}, QWidget* parent = nullptr);
    ~SharedForm() override;

    // The first time the window shows, it stands in the middle of its screen's free area.
    void setVisible(bool visible) override;
    // True once the window has fitted itself to the frame its window manager drew.
    bool fittedToFrame() const { return fittedToFrame_; }

    // Start-up steps.
    // Fills com_port with "COM1".."COM16" and selects the first, which makes COM1 current.
    void fill_com_port();
    // Fills display_speed with " 1".." 99" and selects the tenth (speed 10).
    void fill_display_speed();
    // Timer1 ticks every second from now until the program ends.
    void start_Timer1();
    // The clock line as start-up shows it: date and time, no weekday until the first tick.
    void show_start_time();
    // Gives the link its start values; it stays closed.
    void start_serial_link();

    // For the chooser: copies the last detection into `table` (entry 0 the number of adapters).
    void get_port(PortTable& table) const;
    // Makes `port` the current port and shows it in com_port. Checks no range.
    void set_port(const qint16& port);

    // Handlers.
    void Command1_Click();
    void Command2_Click();
    // An entry chosen from com_port's list; text typed into its edit field does not come here.
    void com_port_Click(int index);
    // Typing in com_port ended (Return, or the field lost the focus): a port the box offers
    // becomes the current port; anything else gives way to the current port again, so the box
    // always shows the port the commands use, and is marked with the reason in its tooltip.
    void com_port_TypingEnded();
    void Timer1_Timer();
    void open_Click();
    void save_Click();
    // The character download: each edition sends its glyphs its own way.
    virtual void send_Click() = 0;
    void set_display_Click();
    void check_time_Click();
    // Unloads the window, which ends the program.
    void exit_Click();
    // Stops the running download after the frame on its way (also Esc).
    void stop_Click();

    // Message files: each edition's own controls (its glyph source and look) into and from a
    // message, and the name of the open message in the whole-message panel's heading. Putting
    // throws UserError when a control holds nothing a message can keep.
    virtual void putMessageLook(MessageFile& message) const { Q_UNUSED(message); }
    virtual void takeMessageLook(const MessageFile& message) { Q_UNUSED(message); }
    void showMessageName(const QString& name);
    // The message opened or saved last, whose fields another edition wrote a save keeps.
    const std::optional<MessageFile>& openMessage() const { return openMessage_; }

    // The text box's text as the sign and the files see it: every line break is CR LF, a LF
    // alone that came from a file stays a LF.
    QString Text1_text() const;
    void setText1(const QString& text);
    // Grows with every change of the text box's text.
    quint64 Text1_revision() const { return Text1_revision_; }

    SerialLink& link() { return session_.link(); }
    Pacer& pacer() { return session_.pacer(); }
    SignSession& session() { return session_; }
    MessageSink& messages() { return *messages_; }
    Questions& questions() { return *questions_; }
    const Clock& clock() const { return *clock_; }
    const Detection& detection() const { return detection_; }
    CommonDialog& CommonDialog1() { return *CommonDialog1_; }
    // The folder the instructions document and the font files are looked for in.
    QString programFolder() const;

    QGroupBox* Frame1() const { return Frame1_; }
    QPushButton* Command1() const { return Command1_; }
    QPushButton* Command2() const { return Command2_; }
    QLabel* Label2() const { return Label2_; }
    QComboBox* com_port() const { return com_port_; }
    QLabel* Label4() const { return Label4_; }
    QComboBox* display_speed() const { return display_speed_; }
    // The speed display_speed shows, and showing one: the list holds the speeds in order from
    // the slowest, so the position tells the speed.
    int displaySpeed() const;
    void showDisplaySpeed(int speed);
    QCheckBox* Check1() const { return Check1_; }
    QCheckBox* Check2() const { return Check2_; }
    QLabel* Label5() const { return Label5_; }
    QLineEdit* system_time() const { return system_time_; }
    // The same controls by what they are, for code and tests that are no fixed interface.
    QPushButton* driverInstructionsButton() const { return Command1_; }
    QPushButton* findPortButton() const { return Command2_; }
    QCheckBox* clockShownBox() const { return Check1_; }
    QCheckBox* digitPairsBox() const { return Check2_; }
    QTimer* Timer1() const { return Timer1_; }
    QPlainTextEdit* Text1() const { return Text1_; }
    QLabel* waiting() const { return waiting_; }
    // Cells sent of all, under the progress caption; empty when the caption is.
    QProgressBar* waiting_bar() const { return waiting_bar_; }
    QPushButton* open() const { return open_; }
    QPushButton* save() const { return save_; }
    QPushButton* send() const { return send_; }
    QPushButton* set_display() const { return set_display_; }
    QPushButton* check_time() const { return check_time_; }
    QPushButton* exit() const { return exit_; }
    // Shown only while a download runs.
    QPushButton* stop() const { return stop_; }
    // The chooser while it is open, else null.
    Form2* chooser() const { return Form2_; }
    // The whole message and the store meter, under the window's controls; null until an edition
    // makes it.
    MessagePanel* messagePanel() const { return messagePanel_; }

  protected:
    // Makes the whole-message panel with the edition's glyphs, at `leftTwips` under the controls,
    // `widthTwips` wide and `heightTwips` high, following the text box and Check2, and draws it.
    // The edition has it follow its own controls as well.
    MessagePanel* makeMessagePanel(MessageSource source, int leftTwips, int widthTwips,
                                   int heightTwips);
    // Unload: every window closes, a running command stops, the link is released.
    void closeEvent(QCloseEvent* event) override;

    // The download's ties to the window: Check2 for digit pairs.
    DownloadHooks downloadHooks();
    // Runs the character download with the window's link, messages and progress, the Stop button
    // and Esc offered while it runs.
    CommandOutcome download(DownloadText& text, GlyphSource& glyphs);
    // The progress caption and bar as the session's download progress has them.
    void showProgress(const DownloadProgress& progress);

  private:
    void showChooser();
    // Marks com_port with the reason a typed port was refused; an empty reason clears the mark.
    void showPortRefusal(const QString& reason);
    void showClockLine(bool withWeekday);
    void Form_Unload();

    // Real parts, made only for the seams a caller left empty.
    std::unique_ptr<PortMap> ownPorts_;
    std::unique_ptr<DeviceList> ownDevices_;
    std::unique_ptr<MessageSink> ownMessages_;
    std::unique_ptr<Clock> ownClock_;
    std::unique_ptr<FileDialog> ownFileDialog_;
    std::unique_ptr<Questions> ownQuestions_;
    std::unique_ptr<DocumentOpener> ownDocuments_;
    const PortMap* ports_;
    const DeviceList* devices_;
    MessageSink* messages_;
    const Clock* clock_;
    FileDialog* fileDialog_;
    Questions* questions_;
    DocumentOpener* documents_;
    QString programFolder_;
    bool placed_ = false;
    bool fittedToFrame_ = false;
    quint64 Text1_revision_ = 0;

    // The sign behind the window: its link (the serial control MSComm1), pacing and commands.
    SignSession session_;
    Detection detection_;
    std::unique_ptr<CommonDialog> CommonDialog1_;

    QGroupBox* Frame1_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QLabel* Label2_;
    QComboBox* com_port_;
    QLabel* Label4_;
    QComboBox* display_speed_;
    QCheckBox* Check1_;
    QCheckBox* Check2_;
    QLabel* Label5_;
    QLineEdit* system_time_;
    QTimer* Timer1_;
    QPlainTextEdit* Text1_;
    QLabel* waiting_;
    QProgressBar* waiting_bar_;
    QPushButton* open_;
    QPushButton* save_;
    QPushButton* send_;
    QPushButton* set_display_;
    QPushButton* check_time_;
    QPushButton* exit_;
    QPushButton* stop_;
    QShortcut* stopKey_;
    QPointer<Form2> Form2_;
    MessagePanel* messagePanel_ = nullptr;
    // The encoding of the file the text came from, which saving keeps; GBK for a new text.
    FileEncoding textFileEncoding_;
    std::optional<MessageFile> openMessage_;
};

}  // namespace tavlo
