#pragma once

namespace corvanta::bench {

// The process's resident memory now, in MiB; 0 where the system does not tell.
double residentMiB();
// The most resident memory since the last resetPeakResident() (or the start), in MiB; 0 where
// the system does not tell.
double peakResidentMiB();
// Starts counting the peak again from the resident memory of now.
void resetPeakResident();
// What the program's allocations hold now, in MiB: the resident memory less the pages the
// allocator keeps free or cut up; 0 where the allocator does not tell.
double heapInUseMiB();

} // namespace corvanta::bench
