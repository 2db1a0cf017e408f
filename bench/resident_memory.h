#pragma once

namespace corvanta::bench {

// The process's resident memory now, in MiB; 0 where the system does not tell.
double residentMiB();
// The most resident memory since the last resetPeakResident() (or the start), in MiB; 0 where
// the system does not tell.
double peakResidentMiB();
// Starts counting the peak again from the resident memory of now.
void resetPeakResident();

} // namespace corvanta::bench
