#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavlo::cli {

// Asks on the controlling terminal, without echo, for the passphrase of the key in `keyFile`.
// Nothing when there is no terminal to ask on or the user gave none. The passphrase lives only
// as long as the connection needs it and is never written anywhere.
std::optional<QByteArray> askPassphraseOnTerminal(const QString& keyFile);

}  // namespace tavlo::cli
