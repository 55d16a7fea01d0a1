/*
 * Prepares what the window procedure later paints from: the screen size, the canvas, the header
 * that describes its pixels, and a desktop snapshot as its content. It runs on the main thread
 * before WINDOWTHREAD starts, so the paints find these fields already filled. The size comes first
 * because the canvas, the header and the bitmap are all made from it.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "canvas.h"
#include "canvasheader.h"
#include "errorstate.h"
#include "saverinfo.h"
#include "screencanvas.h"
#include "screensaverkit.h"

// The portable header fill writes the leading fields of the platform's header.
static_assert(sizeof(BITMAPV4HEADER) == CANVASHEADERV4SIZE);
static_assert(offsetof(BITMAPV4HEADER, bV4Size) == offsetof(CANVASHEADER, BV4SIZE));
static_assert(offsetof(BITMAPV4HEADER, bV4Width) == offsetof(CANVASHEADER, BV4WIDTH));
static_assert(offsetof(BITMAPV4HEADER, bV4Height) == offsetof(CANVASHEADER, BV4HEIGHT));
static_assert(offsetof(BITMAPV4HEADER, bV4Planes) == offsetof(CANVASHEADER, BV4PLANES));
static_assert(offsetof(BITMAPV4HEADER, bV4BitCount) == offsetof(CANVASHEADER, BV4BITCOUNT));
static_assert(offsetof(BITMAPV4HEADER, bV4V4Compression) == offsetof(CANVASHEADER, BV4V4COMPRESSION));
static_assert(offsetof(BITMAPV4HEADER, bV4SizeImage) == offsetof(CANVASHEADER, BV4SIZEIMAGE));
// The first field left out starts exactly where CANVASHEADER ends, so copying the whole struct
// cannot spill into it.
static_assert(offsetof(BITMAPV4HEADER, bV4XPelsPerMeter) == sizeof(CANVASHEADER));

void SETUPSCREENMODE() {
    NAMELOCATION("QZ_ScreenSaverKit", "SETUPSCREENMODE");
    SAVERINFO.SCRWIDTH = static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    SAVERINFO.SCRHEIGHT = static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    // Does not return without a canvas, so CANVASPTR below has a block to give.
    OPENSCREENCANVAS(static_cast<int32_t>(SAVERINFO.SCRWIDTH), static_cast<int32_t>(SAVERINFO.SCRHEIGHT));

    CANVASHEADER FIELDS{};
    FILLCANVASHEADER(FIELDS, SAVERINFO.SCRWIDTH, SAVERINFO.SCRHEIGHT);
    // Only the leading fields are overwritten; the rest of the header keeps the zeros of static
    // storage.
    std::memcpy(&SAVERINFO.BV4HEADER, &FIELDS, sizeof FIELDS);

    // The desktop as it is now becomes the canvas's first picture. None of
    // these handles is released: the platform reclaims them with the process.
    const ::HDC HSCREENDC = GetWindowDC(GetDesktopWindow());
    SAVERINFO.HMEMDC = CreateCompatibleDC(HSCREENDC);
    SAVERINFO.HMEMBM = CreateCompatibleBitmap(HSCREENDC, static_cast<int>(SAVERINFO.SCRWIDTH),
                                              static_cast<int>(SAVERINFO.SCRHEIGHT));
    // A new memory context holds a one-pixel bitmap; without this selection the copy below would
    // not reach HMEMBM.
    SelectObject(SAVERINFO.HMEMDC, SAVERINFO.HMEMBM);
    BitBlt(SAVERINFO.HMEMDC, 0, 0, static_cast<int>(SAVERINFO.SCRWIDTH), static_cast<int>(SAVERINFO.SCRHEIGHT),
           HSCREENDC, 0, 0, SRCCOPY);
    GetDIBits(SAVERINFO.HMEMDC, SAVERINFO.HMEMBM, 0, SAVERINFO.SCRHEIGHT, CANVASPTR(),
              reinterpret_cast<BITMAPINFO*>(&SAVERINFO.BV4HEADER), DIB_RGB_COLORS);
}
