#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

// Why a buffer could not be had, in one line's words.
[[noreturn]] void FAILSHARED(const char* STEP, size_t BYTES, int CODE) {
    std::string TEXT = std::string("cannot ") + STEP + " " + std::to_string(BYTES) +
                       " bytes of shared memory for an output's buffer: " + std::strerror(CODE);
    if (CODE == EMFILE || CODE == ENFILE) TEXT += " (the limit of open files)";
    if (CODE == ENOMEM && std::strcmp(STEP, "map") == 0) TEXT += " (the address-space limit, or no memory)";
    FAILWAYLAND(1, TEXT.c_str());
}

// One buffer in shared memory of its own, WIDTH x HEIGHT, the picture in its
// top-left corner (the rest stays black); every tile is lacking at first.
// The size fits a pool already (FITPICTURESIZE).
void MAKEBUFFER(SHMBUFFER& BUFFER, int32_t WIDTH, int32_t HEIGHT, int32_t PICTUREWIDTH, int32_t PICTUREHEIGHT) {
    const size_t BYTES = static_cast<size_t>(WIDTH) * static_cast<size_t>(HEIGHT) * 4;
    const int FD = memfd_create("velmora-wayland", MFD_CLOEXEC);
    if (FD < 0) FAILSHARED("open", BYTES, errno);
    if (ftruncate(FD, static_cast<off_t>(BYTES)) != 0) FAILSHARED("size", BYTES, errno);
    void* PIXELS = mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, FD, 0);
    if (PIXELS == MAP_FAILED) FAILSHARED("map", BYTES, errno);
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
    if (OPENDIRTYTILES(BUFFER.LACKS, PICTUREWIDTH, PICTUREHEIGHT) != 0) {
        FAILWAYLAND(1, "no memory for an output's buffer");
    }
    MARKALLTILES(BUFFER.LACKS);
}

}  // namespace

void MAKEBUFFERS(OUTPUTRECORD* OUTPUT) {
    NAMELOCATION("QZ_WaylandSaverKit", "MAKEBUFFERS");
    for (SHMBUFFER& BUFFER : OUTPUT->BUFFERS) {
        MAKEBUFFER(BUFFER, OUTPUT->BUFFERWIDTH, OUTPUT->BUFFERHEIGHT, OUTPUT->WIDTH, OUTPUT->HEIGHT);
    }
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
