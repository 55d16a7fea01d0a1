#include <cstdint>

#include "canvas.h"
#include "errorstate.h"
#include "saverinfo.h"
#include "screencanvas.h"
#include "screensaverkit.h"

void SETUPSCREENMODE() {
    NAMELOCATION("QZ_ScreenSaverKit", "SETUPSCREENMODE");
    SAVERINFO.SCRWIDTH = static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    SAVERINFO.SCRHEIGHT = static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    OPENSCREENCANVAS(static_cast<int32_t>(SAVERINFO.SCRWIDTH), static_cast<int32_t>(SAVERINFO.SCRHEIGHT));

    BITMAPV4HEADER& HEADER = SAVERINFO.BV4HEADER;
    HEADER.bV4Size = sizeof(BITMAPV4HEADER);
    HEADER.bV4Width = static_cast<LONG>(SAVERINFO.SCRWIDTH);
    // Negative height: the first row in memory is the top row, as in the canvas.
    HEADER.bV4Height = -static_cast<LONG>(SAVERINFO.SCRHEIGHT);
    HEADER.bV4Planes = 1;
    HEADER.bV4BitCount = 32;
    HEADER.bV4V4Compression = BI_RGB;
    HEADER.bV4SizeImage = SAVERINFO.SCRWIDTH * SAVERINFO.SCRHEIGHT * 4u;

    // The desktop as it is now becomes the canvas's first picture. None of
    // these handles is released: the platform reclaims them with the process.
    const ::HDC HSCREENDC = GetWindowDC(GetDesktopWindow());
    SAVERINFO.HMEMDC = CreateCompatibleDC(HSCREENDC);
    SAVERINFO.HMEMBM = CreateCompatibleBitmap(HSCREENDC, static_cast<int>(SAVERINFO.SCRWIDTH),
                                              static_cast<int>(SAVERINFO.SCRHEIGHT));
    SelectObject(SAVERINFO.HMEMDC, SAVERINFO.HMEMBM);
    BitBlt(SAVERINFO.HMEMDC, 0, 0, static_cast<int>(SAVERINFO.SCRWIDTH), static_cast<int>(SAVERINFO.SCRHEIGHT),
           HSCREENDC, 0, 0, SRCCOPY);
    GetDIBits(SAVERINFO.HMEMDC, SAVERINFO.HMEMBM, 0, SAVERINFO.SCRHEIGHT, CANVASPTR(),
              reinterpret_cast<BITMAPINFO*>(&SAVERINFO.BV4HEADER), DIB_RGB_COLORS);
}
