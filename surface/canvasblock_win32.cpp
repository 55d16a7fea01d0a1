#include "canvasblock.h"

#include <new>

namespace {

constexpr std::align_val_t BLOCKALIGNMENT{16};

}  // namespace

// Large pages on Windows need a privilege that a screen saver does not
// hold, so the block has small pages.
void* NEWCANVASBLOCK(size_t BYTES) { return ::operator new(BYTES, BLOCKALIGNMENT, std::nothrow); }

void DELETECANVASBLOCK(void* BLOCK, size_t) { ::operator delete(BLOCK, BLOCKALIGNMENT); }
