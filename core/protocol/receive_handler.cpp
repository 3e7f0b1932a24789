/*
 * Reads and discards input at the link's receive events, ignoring its other events.
 */
#include "protocol/receive_handler.h"

#include "protocol/serial_link.h"

namespace tavlo {

void handleComm(SerialLink& link) {
    if (link.CommEvent() != SerialLink::kEventReceive) return;
    link.setRThreshold(0);
    (void)link.Input();
    link.setRThreshold(1);
}

void connectReceiveHandler(SerialLink& link) {
    // As context object, the link ends this connection when destroyed.
    QObject::connect(&link, &SerialLink::OnComm, &link, [&link] { handleComm(link); });
}

}  // namespace tavlo
