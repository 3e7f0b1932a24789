#pragma once

#include <QString>

#include <vector>

namespace tavlo {

// Virtual signs registered for the current user as COM ports, so that the windows reach a
// tavlo-sign-sim without a link under /dev and without root. A registration is a symbolic link
// named "COMn" in a folder of the user's own runtime directory ($XDG_RUNTIME_DIR/tavlo on Linux,
// /tmp/tavlo-UID without one),
// pointing at the sign's pseudo-terminal. Only a folder that is the user's own and that nobody
// else may write to is read. Windows has no pseudo-terminals: nothing is ever registered there.
struct VirtualPort {
    int comNumber = 0;
    QString devicePath;  // the registration, opened like any device
};

// The folder registrations live in; empty when the platform has none.
QString virtualPortFolder();

// The registration of COMn, or empty when no live virtual sign is registered as COMn.
QString registeredVirtualPort(int comNumber);

// Every live registration, by COM number.
std::vector<VirtualPort> registeredVirtualPorts();

// One registration, held for as long as the object lives: COMn made to lead to `device`.
class VirtualPortRegistration {
  public:
    // Registers `device` as COMn. Refused (error() says why) when another running sign holds
    // COMn; a registration left behind by a sign that was killed is replaced.
    VirtualPortRegistration(int comNumber, const QString& device);
    ~VirtualPortRegistration();
    VirtualPortRegistration(const VirtualPortRegistration&) = delete;
    VirtualPortRegistration& operator=(const VirtualPortRegistration&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    const QString& error() const { return error_; }
    // The registration's own path.
    const QString& path() const { return path_; }

  private:
    QString path_;
    QString error_;
    int lock_ = -1;
};

}  // namespace tavlo
