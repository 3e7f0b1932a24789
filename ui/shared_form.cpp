#include "shared_form.h"

#include "device_list.h"
#include "form2.h"
#include "message_box_sink.h"
#include "port_map.h"
#include "receive_handler.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
}  // namespace

SharedForm::SharedForm(const Seams& seams, QWidget* parent)
    : QWidget(parent),
      ports_(chooseSeam<const PortMap, SystemPortMap>(seams.ports, ownPorts_)),
      devices_(chooseSeam<const DeviceList, SystemDeviceList>(seams.devices, ownDevices_)),
      messages_(chooseSeam<MessageSink, MessageBoxSink>(seams.messages, ownMessages_, this)),
      MSComm1_(*ports_),
      Frame1_(new QGroupBox(QStringLiteral("基本参数Parameter"), this)),
      Command2_(new QPushButton(QStringLiteral("自动读取端口号"), Frame1_)),
      Label2_(new QLabel(QStringLiteral("端口(Port):"), Frame1_)),
      com_port_(new QComboBox(Frame1_)) {
    connectReceiveHandler(MSComm1_);

    // Typing into the edit field only edits text: the port changes when an entry is chosen from
    // the list. Qt would take finished typing that matches an entry ("COM9" and Return, or
    // leaving the field) as a choice of that entry, and a completer would pick entries too.
    com_port_->setEditable(true);
    com_port_->setInsertPolicy(QComboBox::NoInsert);
    com_port_->setCompleter(nullptr);
    QLineEdit* edit = com_port_->lineEdit();
    disconnect(edit, &QLineEdit::editingFinished, com_port_, nullptr);
    disconnect(edit, &QLineEdit::returnPressed, com_port_, nullptr);
    connect(com_port_, &QComboBox::activated, this, &SharedForm::com_port_Click);
    connect(Command2_, &QPushButton::clicked, this, &SharedForm::Command2_Click);
}

// The chooser is a child window: it closes with this one.
SharedForm::~SharedForm() = default;

void SharedForm::fill_com_port() {
    com_port_->clear();
    for (int n = 1; n <= kHighestPort; ++n) com_port_->addItem(comName(n));
    com_port_->setCurrentIndex(0);
    // A choice made by the program runs the handler as the user's would.
    com_port_Click(0);
}

void SharedForm::start_serial_link() {
    MSComm1_.applyStartValues();
}

void SharedForm::get_port(PortTable& table) const {
    for (int i = 1; i <= detection_.found_count; ++i) {
        table[static_cast<size_t>(i)] = detection_.found_ports[static_cast<size_t>(i)];
    }
    table[0] = detection_.found_count;
}

void SharedForm::set_port(const qint16& port) {
    MSComm1_.setCommPort(port);
    com_port_->setEditText(comName(port));
}

void SharedForm::com_port_Click(int index) {
    bool ok = false;
    const int port = com_port_->itemText(index).mid(3).toInt(&ok);
    if (ok && port >= 1) MSComm1_.setCommPort(port);
}

void SharedForm::Command2_Click() {
    QStringList names;
    for (const SerialDevice& device : devices_->presentDevices()) names << device.friendlyName;
    detect(names, detection_);

    const DiscoveryDecision decision = decide(detection_);
    switch (decision.outcome) {
        case DiscoveryOutcome::OneAdapter:
            com_port_->setEditText(comName(decision.port));
            MSComm1_.setCommPort(decision.port);
            messages_->warning(decision.message);
            break;
        case DiscoveryOutcome::NoAdapter:
            messages_->warning(withDiagnosis(decision.message, devices_->diagnoseAdapters()));
            break;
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

}  // namespace tavlo
