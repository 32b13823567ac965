/*
 * Narrows a buffer to the whole 2 MiB pages inside it and advises only those; elsewhere it does
 * nothing.
 */
#include "platform/MemoryAdvice.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace kestrune {

void adviseLargePages(char* data, qsizetype size) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr quintptr kLarge = 2 * 1024 * 1024;
    // Start rounds up and end rounds down: data 0x1F0000 with size 0x500000 gives begin 0x200000
    // and end 0x600000, so two pages.
    const quintptr begin = (quintptr(data) + kLarge - 1) & ~(kLarge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(kLarge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace kestrune
