/*
 * Trims glibc's heap; with other C libraries the call does nothing.
 */
#include "core/platform/free_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvanta {

void returnFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace corvanta
