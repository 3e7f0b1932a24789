#pragma once

namespace tavlo {

class SerialLink;

// What the sign sends back is taken off the line and dropped: the link is one-way, and nothing
// the sign says changes what is written next or when.
void handleComm(SerialLink& link);

// Runs handleComm on every notification of the link.
void connectReceiveHandler(SerialLink& link);

}  // namespace tavlo
