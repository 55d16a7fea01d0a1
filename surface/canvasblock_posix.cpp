#include "canvasblock.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t HUGEPAGE = size_t{2} << 20;
constexpr bool HUGEPAGES = true;
#else
constexpr size_t HUGEPAGE = 0;
constexpr bool HUGEPAGES = false;
#endif

std::align_val_t ALIGNMENTFOR(size_t BYTES) {
    return HUGEPAGES && BYTES >= HUGEPAGE ? std::align_val_t{HUGEPAGE} : std::align_val_t{16};
}

}  // namespace

void* NEWCANVASBLOCK(size_t BYTES) {
    const std::align_val_t ALIGNMENT = ALIGNMENTFOR(BYTES);
    void* const BLOCK = ::operator new(BYTES, ALIGNMENT, std::nothrow);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: where the kernel gives no huge pages the block works all
    // the same, with small ones. Only whole huge pages inside the block are
    // marked; the last one may reach past it into the allocator's memory.
    if (BLOCK != nullptr && ALIGNMENT == std::align_val_t{HUGEPAGE}) {
        madvise(BLOCK, BYTES / HUGEPAGE * HUGEPAGE, MADV_HUGEPAGE);
    }
#endif
    return BLOCK;
}

void DELETECANVASBLOCK(void* BLOCK, size_t BYTES) { ::operator delete(BLOCK, ALIGNMENTFOR(BYTES)); }
