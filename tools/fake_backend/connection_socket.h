#pragma once

namespace corvanta::fake {

// The server's end of the loopback connection between the two ports, found among the process's
// open descriptors (the HTTP library does not hand it to request handlers), or -1.
int findConnectionSocket(int localPort, int peerPort);

// Ends both directions of the connection; the peer sees it closed without an answer.
void dropConnection(int socket);

// True once the peer has closed its end of the connection.
bool peerHasClosed(int socket);

} // namespace corvanta::fake
