#pragma once

namespace corvanta::bench {

// The process's resident memory now, in MiB; 0 where the system does not tell.
double residentMiB();

} // namespace corvanta::bench
