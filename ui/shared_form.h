#pragma once

#include "port_discovery.h"
#include "serial_link.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tavlo {

class DeviceList;
class Form2;
class MessageSink;
class PortMap;

// The parts of the main window a test replaces; a null one is the real one.
struct SharedFormSeams {
    const PortMap* ports = nullptr;
    const DeviceList* devices = nullptr;
    MessageSink* messages = nullptr;
};

// What both editions' main windows share: the serial link, port discovery and the port box,
// and the chooser they open. Each edition's MainForm derives from it, places the controls in its
// own layout and runs the start-up steps in its own order.
class SharedForm : public QWidget {
    Q_OBJECT
  public:
    using Seams = SharedFormSeams;

    explicit SharedForm(const Seams& seams = {}, QWidget* parent = nullptr);
    ~SharedForm() override;

    // Start-up steps.
    // Fills com_port with "COM1".."COM16" and selects the first, which makes COM1 current.
    void fill_com_port();
    // Gives the link its start values; it stays closed.
    void start_serial_link();

    // For the chooser: copies the last detection into `table` (entry 0 the number of adapters).
    void get_port(PortTable& table) const;
    // Makes `port` the current port and shows it in com_port. Checks no range.
    void set_port(const qint16& port);

    // Handlers.
    void Command2_Click();
    // An entry chosen from com_port's list; text typed into its edit field does not come here.
    void com_port_Click(int index);

    SerialLink& link() { return MSComm1_; }
    MessageSink& messages() { return *messages_; }
    const Detection& detection() const { return detection_; }

    QGroupBox* Frame1() const { return Frame1_; }
    QPushButton* Command2() const { return Command2_; }
    QLabel* Label2() const { return Label2_; }
    QComboBox* com_port() const { return com_port_; }
    // The chooser while it is open, else null.
    Form2* chooser() const { return Form2_; }

  private:
    void showChooser();

    // Real parts, made only for the seams a caller left empty.
    std::unique_ptr<PortMap> ownPorts_;
    std::unique_ptr<DeviceList> ownDevices_;
    std::unique_ptr<MessageSink> ownMessages_;
    const PortMap* ports_;
    const DeviceList* devices_;
    MessageSink* messages_;

    SerialLink MSComm1_;
    Detection detection_;

    QGroupBox* Frame1_;
    QPushButton* Command2_;
    QLabel* Label2_;
    QComboBox* com_port_;
    QPointer<Form2> Form2_;
};

}  // namespace tavlo
