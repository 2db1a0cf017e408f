#pragma once

namespace corvanta {

// Gives the free pages of the heap back to the system. The allocator keeps what a large load
// freed (its text, the decoded values) for reuse, and the system counts it as the program's
// memory until then. Takes a while on a large heap: call it off the UI thread.
void returnFreeHeap();

} // namespace corvanta
