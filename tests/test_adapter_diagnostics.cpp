/*
 * Checks how CH340-type USB adapters are found and explained to the user. FakeSystem writes a
 * sysfs and /dev tree, the survey turns it into a UsbSurvey, and diagnoseAdapters turns that into
 * a finding and a message. In the tree cases root runs the survey through a separate program and
 * parses its output back, so both routes end in the same struct. The later tests take shorter
 * paths: one inspects the survey itself, one has no sysfs, and one feeds hand-made adapters to the
 * diagnosis.
 */
#include "port/adapter_diagnostics.h"
#include "run_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace tavlo;

namespace {

// A sysfs and /dev tree in a temporary folder, laid out as the kernel lays it out: devices live
// under devices/..., bus/usb/devices holds links to them (to the interfaces too), and the ch341
// driver's serial device sits under the adapter's interface.
class FakeSystem {
  public:
    FakeSystem() {
        // Readable for the unprivileged user the survey may run as.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                               QFileDevice::ExeGroup);
        // QFile::link cannot create a link in a missing folder, so the bus folder has to exist
        // before the first addUsbDevice.
        QDir(dir_.path()).mkpath(QStringLiteral("sys/bus/usb/devices"));
        QDir(dir_.path()).mkpath(QStringLiteral("dev"));
    }
    QString sysRoot() const { return dir_.filePath(QStringLiteral("sys")); }
    QString devRoot() const { return dir_.filePath(QStringLiteral("dev")); }

    // Builds one device with a single interface, named like 1-1:1.0. An empty interfaceDriver
    // leaves the interface unbound and an empty tty leaves out the serial device. The device file
    // is separate: addDeviceNode makes it under the same tty name.
    void addUsbDevice(const QString& name, const QString& vendor, const QString& product,
                      const QString& interfaceDriver = {}, const QString& tty = {}) {
        const QString device =
            sysRoot() + QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/") + name;
        const QString usbInterface = device + QLatin1Char('/') + name + QStringLiteral(":1.0");
        QDir().mkpath(usbInterface);
        write(device + QStringLiteral("/idVendor"), vendor + QLatin1Char('\n'));
        write(device + QStringLiteral("/idProduct"), product + QLatin1Char('\n'));
        write(usbInterface + QStringLiteral("/bInterfaceClass"), QStringLiteral("ff\n"));
        if (!interfaceDriver.isEmpty()) {
            // Nothing here creates the drivers folder, so this link points at a missing target.
            // The driver's name can be had only from the last part of the target path, ch341 in
            // .../drivers/ch341.
            QFile::link(sysRoot() + QStringLiteral("/bus/usb/drivers/") + interfaceDriver,
                        usbInterface + QStringLiteral("/driver"));
        }
        if (!tty.isEmpty())
            QDir().mkpath(usbInterface + QLatin1Char('/') + tty + QStringLiteral("/tty/") + tty);
        const QString bus = sysRoot() + QStringLiteral("/bus/usb/devices/");
        // Both links go into one flat folder, so a bus with two adapters lists four entries, and
        // the survey has to tell 1-1 from 1-1:1.0.
        QFile::link(device, bus + name);
        QFile::link(usbInterface, bus + name + QStringLiteral(":1.0"));
    }

    void addDeviceNode(const QString& tty, bool userMayOpen) {
        const QString path = devRoot() + QLatin1Char('/') + tty;
        write(path, {});
        const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                         QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Set after the write, because the file must exist first. With no permission bits even the
        // owner is refused, which matters when the tests run unprivileged and own the file.
        QFile::setPermissions(path, userMayOpen ? all : QFileDevice::Permissions{});
    }

  private:
    static void write(const QString& path, const QString& text) {
        QFile file(path);
        // ASSERT_TRUE returns from this helper only: the failure is recorded, but the caller
        // carries on building the tree.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text.toUtf8());
    }
    QTemporaryDir dir_;
};

// Reads back what the survey program prints: a first line that is "bus 1" when the bus was
// readable, then one line per adapter with seven tab-separated fields in the order of WchAdapter's
// members. The program and this parser have to change together.
UsbSurvey parseSurvey(const QString& output) {
    UsbSurvey survey;
    QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return survey;
    survey.busReadable = lines.takeFirst() == QStringLiteral("bus 1");
    for (const QString& line : lines) {
        // Empty fields are kept here, unlike the empty lines above. An adapter without a tty
        // (1-1.4, 7523, empty, usbfs, empty, 0, 0) still counts seven fields.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 7) continue;
        // The product id is hexadecimal text without a prefix, so the base has to be given: "7523"
        // becomes 0x7523, not decimal 7523.
        survey.adapters.append({f[0], static_cast<quint16>(f[1].toUInt(nullptr, 16)), f[2], f[3],
                                f[4], f[5] == QStringLiteral("1"), f[6] == QStringLiteral("1")});
    }
    return survey;
}

// The survey as an ordinary user sees it. Root may open any file, so as root the survey runs in a
// helper program with the identity of "nobody".
UsbSurvey surveyAsUser(const FakeSystem& fake) {
    if (::geteuid() != 0) return surveyWchAdapters(fake.sysRoot(), fake.devRoot());
    // The supplementary groups are dropped too, because one left over from root could still grant
    // access. The "--" ends setpriv's own options.
    const test::ProgramResult r =
        test::runProgram(QStringLiteral("setpriv"),
                         {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"),
                          QStringLiteral(TAVLO_ADAPTER_SURVEY), fake.sysRoot(), fake.devRoot()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return parseSurvey(r.out);
}

const QString kVendor = QStringLiteral("1a86");

struct TreeCase {
    const char* name;
    std::function<void(FakeSystem&)> build;
    AdapterFinding finding;
    QStringList messageHas;  // empty list: no message at all
};

}  // namespace

TEST(AdapterDiagnostics, FakeSysfsTrees) {
    const TreeCase cases[] = {
        {"adapter with its tty",
         [](FakeSystem& f) {
             f.addUsbDevice(QStringLiteral("1-1"), kVendor, QStringLiteral("7523"),
                            QStringLiteral("ch341"), QStringLiteral("ttyUSB0"));
             f.addDeviceNode(QStringLiteral("ttyUSB0"), true);
         },
         AdapterFinding::Ready,
         {}},
        {"CH340 of the 5523 kind with its tty",
         [](FakeSystem& f) {
             f.addUsbDevice(QStringLiteral("3-2"), kVendor, QStringLiteral("5523"),
                            QStringLiteral("ch341"), QStringLiteral("ttyUSB1"));
             f.addDeviceNode(QStringLiteral("ttyUSB1"), true);
         },
         AdapterFinding::Ready,
         {}},
        {"adapter without a tty (claimed through usbfs)",
         [](FakeSystem& f) {
             f.addUsbDevice(QStringLiteral("1-1.4"), kVendor, QStringLiteral("7523"),
                            QStringLiteral("usbfs"));
         },
         AdapterFinding::NoTty,
         {QStringLiteral("brltty"), QStringLiteral("sudo apt remove brltty"),
          QStringLiteral("brltty-udev.service"), QStringLiteral("\r\nA CH340 adapter")}},
        {"no adapter: only a hub, a mouse and another WCH product",
         [](FakeSystem& f) {
             f.addUsbDevice(QStringLiteral("usb1"), QStringLiteral("1d6b"), QStringLiteral("0002"));
             f.addUsbDevice(QStringLiteral("1-2"), QStringLiteral("046d"), QStringLiteral("c077"),
                            QStringLiteral("usbhid"));
             // Same vendor as the adapters but another product id, so matching on the vendor alone
             // would fail this case.
             f.addUsbDevice(QStringLiteral("1-3"), kVendor, QStringLiteral("e041"));
         },
         AdapterFinding::NoAdapter,
         {QStringLiteral("没有 CH340 适配器"), QStringLiteral("\r\nNo CH340 adapter")}},
        {"empty bus",
         [](FakeSystem&) {},
         AdapterFinding::NoAdapter,
         {QStringLiteral("No CH340 adapter")}},
        {"tty the user may not open",
         [](FakeSystem& f) {
             f.addUsbDevice(QStringLiteral("1-1"), kVendor, QStringLiteral("7523"),
                            QStringLiteral("ch341"), QStringLiteral("ttyUSB0"));
             // The node exists but has mode 000. Root could open it regardless, so this row
             // depends on surveyAsUser.
             f.addDeviceNode(QStringLiteral("ttyUSB0"), false);
         },
         AdapterFinding::NoAccess,
         {QStringLiteral("dialout"), QStringLiteral("sudo usermod -aG dialout $USER"),
          QStringLiteral("/dev/ttyUSB0")}},
        {"tty without its device file",
         [](FakeSystem& f) {
             f.addUsbDevice(QStringLiteral("1-1"), kVendor, QStringLiteral("7523"),
                            QStringLiteral("ch341"), QStringLiteral("ttyUSB0"));
         },
         AdapterFinding::NoDeviceNode,
         {QStringLiteral("udev"), QStringLiteral("/dev/ttyUSB0")}},
        {"a claimed adapter beside a working one",
         [](FakeSystem& f) {
             // The adapter without a tty has the lower name, yet the working one must decide the
             // result, with no message about the other.
             f.addUsbDevice(QStringLiteral("1-1"), kVendor, QStringLiteral("7523"),
                            QStringLiteral("usbfs"));
             f.addUsbDevice(QStringLiteral("1-2"), kVendor, QStringLiteral("7523"),
                            QStringLiteral("ch341"), QStringLiteral("ttyUSB0"));
             f.addDeviceNode(QStringLiteral("ttyUSB0"), true);
         },
         AdapterFinding::Ready,
         {}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem fake;
        c.build(fake);
        const AdapterDiagnosis d = diagnoseAdapters(surveyAsUser(fake));
        EXPECT_EQ(d.finding, c.finding);
        // Without this check a row with an empty list would pass whatever the message said, as the
        // loop below would not run.
        if (c.messageHas.isEmpty()) {
            EXPECT_TRUE(d.message.isEmpty()) << d.message.toStdString();
        }
        for (const QString& part : c.messageHas) {
            // The device path in a message is the one checked, here inside the fake tree.
            const QString expected =
                QString(part).replace(QStringLiteral("/dev/"), fake.devRoot() + QLatin1Char('/'));
            EXPECT_TRUE(d.message.contains(expected))
                << d.message.toStdString() << "\nlacks " << expected.toStdString();
        }
    }
}

// Calls the survey in this process even as root, which works because the only node is open to
// everyone. The index checks rely on 1-1.4 being listed before 2-1.
TEST(AdapterDiagnostics, SurveyReadsWhatTheBusShows) {
    FakeSystem fake;
    fake.addUsbDevice(QStringLiteral("1-1.4"), kVendor, QStringLiteral("7523"),
                      QStringLiteral("usbfs"));
    fake.addUsbDevice(QStringLiteral("2-1"), kVendor, QStringLiteral("5523"),
                      QStringLiteral("ch341"), QStringLiteral("ttyUSB3"));
    fake.addDeviceNode(QStringLiteral("ttyUSB3"), true);

    const UsbSurvey survey = surveyWchAdapters(fake.sysRoot(), fake.devRoot());
    ASSERT_TRUE(survey.busReadable);
    // Two, although the bus folder holds four links: the interface entries must not be counted as
    // adapters. An ASSERT, because the lines below index the list.
    ASSERT_EQ(survey.adapters.size(), 2);
    const WchAdapter& claimed = survey.adapters[0];
    EXPECT_EQ(claimed.usbDevice, QStringLiteral("1-1.4"));
    EXPECT_EQ(claimed.productId, 0x7523);
    EXPECT_EQ(claimed.interfaceDriver, QStringLiteral("usbfs"));
    EXPECT_TRUE(claimed.ttyName.isEmpty());
    EXPECT_TRUE(claimed.devicePath.isEmpty());
    const WchAdapter& working = survey.adapters[1];
    EXPECT_EQ(working.productId, 0x5523);
    EXPECT_EQ(working.interfaceDriver, QStringLiteral("ch341"));
    EXPECT_EQ(working.ttyName, QStringLiteral("ttyUSB3"));
    EXPECT_EQ(working.devicePath, fake.devRoot() + QStringLiteral("/ttyUSB3"));
    EXPECT_TRUE(working.deviceNodeExists);
    EXPECT_TRUE(working.userMayOpen);
}

// A missing bus folder gives Unknown and silence, while one that is there but empty gives
// NoAdapter and a message, as in the tree cases above.
TEST(AdapterDiagnostics, NoSysfsMeansNothingToSay) {
    QTemporaryDir empty;
    const UsbSurvey survey = surveyWchAdapters(empty.filePath(QStringLiteral("sys")), empty.path());
    EXPECT_FALSE(survey.busReadable);
    const AdapterDiagnosis d = diagnoseAdapters(survey);
    EXPECT_EQ(d.finding, AdapterFinding::Unknown);
    EXPECT_TRUE(d.message.isEmpty());
}

// Several adapters: the finding that helps most wins.
TEST(AdapterDiagnostics, MostUsefulFindingWins) {
    // The members are positional: USB device, product id, tty name, interface driver, device path,
    // whether the node exists, whether the user may open it.
    const WchAdapter ready{QStringLiteral("1-1"),
                           0x7523,
                           QStringLiteral("ttyUSB0"),
                           QStringLiteral("ch341"),
                           QStringLiteral("/dev/ttyUSB0"),
                           true,
                           true};
    const WchAdapter noAccess{QStringLiteral("1-2"),
                              0x7523,
                              QStringLiteral("ttyUSB1"),
                              QStringLiteral("ch341"),
                              QStringLiteral("/dev/ttyUSB1"),
                              true,
                              false};
    const WchAdapter noNode{QStringLiteral("1-3"),
                            0x7523,
                            QStringLiteral("ttyUSB2"),
                            QStringLiteral("ch341"),
                            QStringLiteral("/dev/ttyUSB2"),
                            false,
                            false};
    const WchAdapter noTty{
        QStringLiteral("1-4"), 0x5523, {}, QStringLiteral("usbfs"), {}, false, false};
    // Together the rows rank NoAccess over NoDeviceNode over NoTty, and Ready over NoTty. The
    // winner stands second in the first two rows and first in the next two, so position cannot
    // decide.
    const struct {
        QList<WchAdapter> adapters;
        AdapterFinding finding;
    } cases[] = {
        {{noTty, ready}, AdapterFinding::Ready},
        {{noTty, noAccess}, AdapterFinding::NoAccess},
        {{noNode, noTty}, AdapterFinding::NoDeviceNode},
        {{noAccess, noNode}, AdapterFinding::NoAccess},
        {{noTty, noTty}, AdapterFinding::NoTty},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diagnoseAdapters({true, c.adapters}).finding, c.finding);
    }
    EXPECT_TRUE(diagnoseAdapters({true, {noTty, noAccess}})
                    .message.contains(QStringLiteral("/dev/ttyUSB1")));
}
