#pragma once

#include "port/port_discovery.h"
#include "port_table.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace tavlo {

class SharedForm;

// The port chooser: opened by port discovery when it finds several adapters, it offers up to
// five of them and makes the one the user clicks the current port. Non-modal; it stays open
// until its close box, which unloads it.
class Form2 final : public QWidget {
    Q_OBJECT
  public:
    // Loads the chooser: reads the last detection through main.get_port and fills the entries.
    explicit Form2(SharedForm& main);

    // Entries 1..5.
    QRadioButton* Option1(int index) const { return Option1_.at(static_cast<size_t>(index)); }
    const PortTable& chooser_ports() const { return chooser_ports_; }

    // Click of any entry.
    void Option1_Click();

  private:
    void Form_Load();

    SharedForm& main_;
    PortTable chooser_ports_{};
    QLabel* Label1_;
    QLabel* Label2_;
    QGroupBox* Frame1_;
    std::array<QRadioButton*, kChooserEntries + 1> Option1_{};  // entry 0 unused
};

}  // namespace tavlo
