/*
 * Runs `tavlo ports`: without further words it prints the serial ports present and the registered
 * network signs, and with add or remove it changes the registrations. A change runs in one order:
 * check the words, read the COM name, the address and the TLS options, read the stored list, build
 * a new list from it and save that. The save comes last, so a refusal at an earlier step leaves
 * the registrations as they were. Mistakes in the command line end in usageError, while a refused
 * address or a file that cannot be read or written ends in commandFailed.
 */
#include "cli_commands.h"
#include "cli_session.h"
#include "port/device_list.h"
#include "port/network_address.h"
#include "port/network_ports.h"
#include "port/sign_port.h"
#include "ports_report.h"

#include <QDir>

#include <cstdio>

namespace tavlo::cli {

namespace {

// Writes the text as UTF-8 whatever the locale is, and flushes so that the bytes have left the
// program's buffer on return.
void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// `tavlo ports add COMn ADDRESS` and `tavlo ports remove COMn`: the user's registrations of
// network signs, written whole.
int changeRegistration(const QCommandLineParser& parser, const QStringList& words) {
    // The caller has already checked that there is a first word and that it is add or remove, so
    // anything but add means remove here.
    const bool add = words[0] == QLatin1String("add");
    // The count includes the verb: `add COM3 ADDRESS` is three words, `remove COM3` two. Past this
    // check words[1] exists, and words[2] too when adding.
    if (words.size() != (add ? 3 : 2))
        return usageError(add ? QStringLiteral("ports add takes COMn and a network address")
                              : QStringLiteral("ports remove takes COMn"));
    // Port 0 stands for a name that was not accepted; the error text is the one to show then.
    const ComNameReading com = readComName(words[1], kHighestPort);
    if (com.port == 0) return usageError(com.error);
    QString address;
    TlsFiles tls;
    if (add) {
        const NetworkAddressParse parse = parseNetworkAddress(words[2]);
        if (!parse.address) return commandFailed(parse.refusal);
        // The address is stored as printed from its parsed form, not as the user typed it.
        address = printNetworkAddress(*parse.address);
        // The options read as a registration's fields are, so that the file reads them back;
        // a relative path is kept whole, since the file is read from anywhere.
        QStringList fields;
        // Each option that was given becomes one field, so `--cert a.pem` turns into "cert=a.pem";
        // an option left out adds no field.
        for (const char* key : {"ca-file", "cert", "key"}) {
            if (parser.isSet(QString::fromLatin1(key)))
                fields << QString::fromLatin1(key) + '=' + parser.value(QString::fromLatin1(key));
        }
        // A non-empty answer is the reason for a refusal. The parsed address goes in as well, so
        // the fields are read for the very port they are to be stored with.
        const QString why =
            readTlsFields(fields, 0, SignPort::at(*parse.address), QDir::currentPath(), &tls);
        if (!why.isEmpty()) return usageError(why);
    } else if (parser.isSet(QStringLiteral("ca-file")) || parser.isSet(QStringLiteral("cert")) ||
               parser.isSet(QStringLiteral("key"))) {
        // The parser knows the TLS options for the whole command, so remove has to refuse them
        // itself; otherwise they would be dropped without a word.
        return usageError(QStringLiteral("ports remove takes COMn only"));
    }
    // A file that was edited by hand into something else is left for the user to mend: writing
    // it whole would lose the registrations in it.
    const NetworkPortsReading read = readNetworkPortsFile();
    // This stops add as well as remove, since both build the new list from the one just read.
    if (!read.error.isEmpty()) {
        return commandFailed(
            QStringLiteral(
                "网络显示屏登记文件无法读取，未作更改：%1\r\nThe registrations of network "
                "signs cannot be read, nothing was changed: %1")
                .arg(read.error));
    }
    const std::vector<NetworkPort>& before = read.ports;
    // Without this check, removing a COMn that is not registered would go on to save the list and
    // end as done.
    if (!add && registeredNetworkPort(com.port).isEmpty()) {
        return commandFailed(QStringLiteral("%1 没有登记网络显示屏\r\nNo network sign is "
                                            "registered as %1.")
                                 .arg(comName(com.port)));
    }
    // For remove, address and tls are still empty here; one call serves both verbs. The list that
    // was read is not changed, a new one comes back.
    const std::vector<NetworkPort> after = withNetworkPort(before, com.port, address, tls);
    // A value here means that the save failed. %1, the path, appears in both languages, while %2
    // and %3 take the Chinese and the English reason.
    if (const auto failed = saveNetworkPorts(after)) {
        return commandFailed(QStringLiteral("无法保存 %1：%2\r\nCannot save %1: %3")
                                 .arg(QDir::toNativeSeparators(networkPortsFile()), failed->chinese,
                                      failed->english));
    }
    return kExitDone;
}

}  // namespace

// The arguments begin with the command's own name, as main hands the list on whole. All of the
// parser's options are declared before parseSubcommand, since the parser rejects what it does not
// know.
int runPortsCommand(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("List the serial ports present, adapters marked with *, the port that "
                       "automatic port detection finds, and the signs on the network registered "
                       "under a COM number. \"ports add COMn ADDRESS\" registers a network sign "
                       "(tcp://, rfc2217://, tls://, rfc2217+tls://) as COMn (COM1..COM16) for "
                       "this user, in place of the adapter COMn names, until \"ports remove "
                       "COMn\" removes it; a running virtual sign (tavlo-sign-sim --as COMn) "
                       "stands before it. The TLS files are kept as paths; a key's passphrase is "
                       "asked for at each connection."));
    parser.addOption(QCommandLineOption(
        QStringLiteral("ca-file"),
        QStringLiteral("ports add, TLS: the server's certificate must chain to one in FILE."),
        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("cert"),
        QStringLiteral("ports add, TLS: present the client certificate in FILE."),
        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("key"), QStringLiteral("ports add, TLS: the client certificate's key."),
        QStringLiteral("FILE")));
    parser.addPositionalArgument(QStringLiteral("add|remove"),
                                 QStringLiteral("Register or remove a network sign."),
                                 QStringLiteral("[add COMn ADDRESS | remove COMn]"));
    // A value means that the command is over already and is its exit status; without one the
    // parsed options can be used.
    if (const auto done = parseSubcommand(parser, args)) return *done;
    const QStringList words = parser.positionalArguments();
    if (!words.isEmpty()) {
        // Only the first word is looked at here; the number of words and their content are checked
        // in changeRegistration.
        if (words[0] == QLatin1String("add") || words[0] == QLatin1String("remove"))
            return changeRegistration(parser, words);
        return usageError(QStringLiteral("ports takes add or remove, or no arguments"));
    }
    // Reached only without a verb, where these options would have no effect on the listing.
    if (parser.isSet(QStringLiteral("ca-file")) || parser.isSet(QStringLiteral("cert")) ||
        parser.isSet(QStringLiteral("key")))
        return usageError(QStringLiteral("--ca-file, --cert and --key go with ports add"));

    const SystemDeviceList devices;
    QString report = portsReport(devices.presentDevices(), devices.diagnoseAdapters());
    // Registered network signs are listed apart: discovery looks only for USB adapters.
    const NetworkPortsReading read = readNetworkPortsFile();
    // An unreadable file does not fail the listing: the message goes to stderr, the report still
    // goes to stdout, and the exit status stays done.
    if (!read.error.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("网络显示屏登记文件无法读取：%1\nThe registrations of network "
                                    "signs cannot be read: %1")
                         .arg(read.error)
                         .toUtf8()
                         .constData());
    }
    const std::vector<NetworkPort>& network = read.ports;
    // The heading is added only when at least one sign is registered, so a user without network
    // signs sees the serial ports alone.
    if (!network.empty()) {
        report += QStringLiteral("网络显示屏 / Signs on the network:\n");
        for (const NetworkPort& p : network)
            report += QStringLiteral("  %1  %2%3\n")
                          .arg(comName(p.comNumber), p.address, printTlsFields(p.tls));
    }
    printOut(report);
    return kExitDone;
}

}  // namespace tavlo::cli
