// The memory of a canvas's own pixel block.
//
// Contract: NEWCANVASBLOCK gives BYTES of memory on a 16-byte boundary, or
// null when there is none; DELETECANVASBLOCK gives back a block that
// NEWCANVASBLOCK made for the same BYTES. Where the platform has
// transparent huge pages (Linux), a block of 2 MiB or more lies on a
// 2 MiB boundary and is marked for huge pages: a near-vertical stroke
// reaches a new row, so with small pages a new page, at every point.
#pragma once
#include <cstddef>

void* NEWCANVASBLOCK(size_t BYTES);
void DELETECANVASBLOCK(void* BLOCK, size_t BYTES);
