#include <sys/mman.h>
#include <unistd.h>

#include "errorstate.h"
#include "saverwayland.h"

namespace {

void ONRELEASE(void* DATA, wl_buffer*) { static_cast<SHMBUFFER*>(DATA)->BUSY = 0; }

const wl_buffer_listener BUFFERLISTENER = {ONRELEASE};

void DROPBUFFER(SHMBUFFER& BUFFER) {
    // A buffer the compositor still holds may go: it keeps what it read.
    if (BUFFER.BUFFER != nullptr) wl_buffer_destroy(BUFFER.BUFFER);
    if (BUFFER.PIXELS != nullptr) munmap(BUFFER.PIXELS, BUFFER.BYTES);
    CLOSEDIRTYTILES(BUFFER.LACKS);
    BUFFER = SHMBUFFER{};
}

// One buffer in shared memory of its own; every tile is lacking at first.
int32_t MAKEBUFFER(SHMBUFFER& BUFFER, int32_t WIDTH, int32_t HEIGHT) {
    const size_t BYTES = static_cast<size_t>(WIDTH) * static_cast<size_t>(HEIGHT) * 4;
    const int FD = memfd_create("velmora-wayland", MFD_CLOEXEC);
    if (FD < 0) return -1;
    if (ftruncate(FD, static_cast<off_t>(BYTES)) != 0) {
        close(FD);
        return -1;
    }
    void* PIXELS = mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, FD, 0);
    if (PIXELS == MAP_FAILED) {
        close(FD);
        return -1;
    }
    BUFFER.PIXELS = static_cast<uint32_t*>(PIXELS);
    BUFFER.BYTES = BYTES;
    wl_shm_pool* POOL = wl_shm_create_pool(WAYLANDINFO.SHM, FD, static_cast<int32_t>(BYTES));
    close(FD);
    if (POOL == nullptr) CONNECTIONLOST();
    // The canvas's words 0xAARRGGBB are XRGB8888's, which every compositor
    // takes; the top byte is ignored.
    BUFFER.BUFFER = wl_shm_pool_create_buffer(POOL, 0, WIDTH, HEIGHT, WIDTH * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(POOL);
    if (BUFFER.BUFFER == nullptr) CONNECTIONLOST();
    wl_buffer_add_listener(BUFFER.BUFFER, &BUFFERLISTENER, &BUFFER);
    if (OPENDIRTYTILES(BUFFER.LACKS, WIDTH, HEIGHT) != 0) return -1;
    MARKALLTILES(BUFFER.LACKS);
    return 0;
}

}  // namespace

int32_t MAKEBUFFERS(OUTPUTRECORD* OUTPUT) {
    NAMELOCATION("QZ_WaylandSaverKit", "MAKEBUFFERS");
    // A pool's size is a signed 32-bit count of bytes.
    if (static_cast<int64_t>(OUTPUT->WIDTH) * OUTPUT->HEIGHT * 4 > INT32_MAX) return -1;
    for (SHMBUFFER& BUFFER : OUTPUT->BUFFERS) {
        if (MAKEBUFFER(BUFFER, OUTPUT->WIDTH, OUTPUT->HEIGHT) != 0) return -1;
    }
    return 0;
}

void DROPBUFFERS(OUTPUTRECORD* OUTPUT) {
    for (SHMBUFFER& BUFFER : OUTPUT->BUFFERS) DROPBUFFER(BUFFER);
}

// Of the free buffers, the one that lacks the fewest tiles: the one shown
// last, where the compositor has let go of it already, lacks only what
// came since.
SHMBUFFER* FREEBUFFER(OUTPUTRECORD* OUTPUT) {
    SHMBUFFER* BEST = nullptr;
    int32_t BESTLACKS = 0;
    for (SHMBUFFER& BUFFER : OUTPUT->BUFFERS) {
        if (BUFFER.BUFFER == nullptr || BUFFER.BUSY != 0) continue;
        const int32_t LACKS = COUNTDIRTYTILES(BUFFER.LACKS);
        if (BEST == nullptr || LACKS < BESTLACKS) {
            BEST = &BUFFER;
            BESTLACKS = LACKS;
        }
    }
    return BEST;
}
