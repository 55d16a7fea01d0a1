// The pixel canvas: one off-screen block of 32-bit pixels 0xAARRGGBB.
//
// Contract:
// - At most one canvas per process, made by OPENCANVAS on the drawing thread
//   before any presenter thread starts; it keeps its size and address until
//   the process ends. Nothing frees it: a presenter thread may still be
//   copying the block while the process ends, so the block and its row
//   table go with the process. Before it exists GETPIXEL reads -1, SETPIXEL and
//   FILLBOX do nothing and CANVASPTR is null.
// - The block is width x height words, rows top-down, exactly width x 4 bytes
//   apart, its first byte on a 16-byte boundary: the memory of a top-down
//   32-bit device-independent bitmap. Initial content 0xFF000000.
// - Words are stored and read back unchanged, whatever their top byte.
// - Coordinates are 32-bit floats: a positive value loses its fraction, a
//   value of 0 or less rounds to the nearest integer with halves away from
//   zero; NaN and values whose index does not fit 32 bits are off the canvas.
// - One thread draws; any other thread may read the block through CANVASVIEW
//   while it does. Every pixel access is one whole-word relaxed atomic access
//   (LOADRELAXED, STORERELAXED), so the drawing is free of data races with
//   such a reader.
// - The canvas knows when every word is opaque (top byte 0xFF): CANVASOPAQUE
//   is -1 from OPENCANVAS and after a FILLBOX of an opaque colour over the
//   whole canvas, and 0 from the first write of a word that is not opaque or
//   the first hand-out of the block for writing (CANVASPTR). A caller who
//   writes through that address after the next drawing operation asks for it
//   again. CANVASVIEW hands the block out for reading and changes nothing.
//
// Implemented once, in portable C++. GETPIXEL and SETPIXEL are inline: they
// are the innermost operations of the animation.
#pragma once
#include <cstdint>

struct CANVASSTATE {
    int32_t WIDTH;    // 0 until a canvas exists
    int32_t HEIGHT;
    uint32_t* BLOCK;  // first pixel of row 0
    uint32_t** ROWS;  // start of every row, made with the block
    int32_t OPAQUEWORDS;  // -1 while every word is opaque; read with CANVASOPAQUE
    int32_t OWNBLOCK;     // -1 when OPENCANVAS made the block, 0 for a given one
};

struct CANVASSIZE {
    int32_t WIDTH;
    int32_t HEIGHT;
};

extern CANVASSTATE CANVAS;

// 0: canvas made; ERRORILLEGALCALL: width or height 0 or less;
// ERROROUTOFMEMORY: no memory for the block (errornumbers.h). Also stores
// the code as the calling thread's error number.
int32_t OPENCANVAS(int32_t WIDTH, int32_t HEIGHT);
// The same canvas in a block that the caller provides instead of one of its
// own: WIDTH x HEIGHT x 4 bytes on a 16-byte boundary, kept by the caller
// until the process ends (the X11 host gives a segment that it shares with
// the display server, which then reads the picture straight from it). The
// block is filled with the initial content. A null or misaligned block is
// refused like a bad size, with ERRORILLEGALCALL.
int32_t OPENCANVASIN(int32_t WIDTH, int32_t HEIGHT, void* BLOCK);
// Lets go of the canvas (its own block, if it made one, and its row table);
// then no canvas exists until the next OPENCANVAS. Only for a host that
// draws several canvases in turn on one thread, with no other thread
// reading any of them: it keeps each one's CANVASSTATE, puts the one it
// draws into CANVAS first, and closes one that it no longer shows.
void CLOSECANVAS();
CANVASSIZE CANVASINFO();
// The block for writing: the canvas no longer counts on its words being opaque.
void* CANVASPTR();
// The block for reading, from any thread.
const void* CANVASVIEW();
void FILLBOX(float X1, float Y1, float X2, float Y2, uint32_t COLOUR);

// The coordinate rule: pixel index of one coordinate. NaN and values beyond
// the signed 32-bit range give INT32_MIN or INT32_MAX, both off any canvas.
inline int32_t CANVASINDEX(float V) {
    if (V > 0.0f) {
        return V < 2147483648.0f ? static_cast<int32_t>(V) : INT32_MAX;
    }
    // Exact: a float's value minus one half always fits a double here.
    const double SHIFTED = static_cast<double>(V) - 0.5;
    return SHIFTED > -2147483649.0 ? static_cast<int32_t>(SHIFTED) : INT32_MIN;
}

inline bool ONCANVAS(int32_t I, int32_t J) {
    return static_cast<uint32_t>(I) < static_cast<uint32_t>(CANVAS.WIDTH) &&
           static_cast<uint32_t>(J) < static_cast<uint32_t>(CANVAS.HEIGHT);
}

// A relaxed atomic load or store of one aligned word of plain memory, by the
// atomic built-ins that GCC and Clang share: std::atomic_ref, which does the
// same, is missing from older C++ libraries (emscripten's among them).
template <typename WORDTYPE>
inline WORDTYPE LOADRELAXED(const WORDTYPE* AT) {
    return __atomic_load_n(AT, __ATOMIC_RELAXED);
}

template <typename WORDTYPE>
inline void STORERELAXED(WORDTYPE* AT, WORDTYPE VALUE) {
    __atomic_store_n(AT, VALUE, __ATOMIC_RELAXED);
}

// -1 while every word of the canvas is opaque, else 0. The flag is a relaxed
// atomic because CANVASPTR may be called from any thread.
inline int32_t CANVASOPAQUE() { return LOADRELAXED(&CANVAS.OPAQUEWORDS); }

inline void SETCANVASOPAQUE(int32_t FLAG) { STORERELAXED(&CANVAS.OPAQUEWORDS, FLAG); }

// Word access by pixel index, for callers that already hold an index on the
// canvas (ONCANVAS true).
inline uint32_t READPIXELAT(int32_t I, int32_t J) {
    return LOADRELAXED(&CANVAS.ROWS[J][I]);
}

// A colour known to be opaque (the compiler sees it in every caller that
// makes one) costs no test of the flag.
inline void WRITEPIXELAT(int32_t I, int32_t J, uint32_t COLOUR) {
    if (COLOUR < 0xFF000000u) SETCANVASOPAQUE(0);
    STORERELAXED(&CANVAS.ROWS[J][I], COLOUR);
}

// Word access by address, for callers that made the address of a word of
// the block from CANVAS.BLOCK, the row pitch being the width.
inline uint32_t READWORD(const uint32_t* AT) {
    return LOADRELAXED(AT);
}

inline void WRITEWORD(uint32_t* AT, uint32_t COLOUR) {
    if (COLOUR < 0xFF000000u) SETCANVASOPAQUE(0);
    STORERELAXED(AT, COLOUR);
}

inline int32_t GETPIXEL(float X, float Y) {
    const int32_t I = CANVASINDEX(X);
    const int32_t J = CANVASINDEX(Y);
    if (!ONCANVAS(I, J)) return -1;
    return static_cast<int32_t>(READPIXELAT(I, J));
}

inline void SETPIXEL(float X, float Y, uint32_t COLOUR) {
    const int32_t I = CANVASINDEX(X);
    const int32_t J = CANVASINDEX(Y);
    if (ONCANVAS(I, J)) WRITEPIXELAT(I, J, COLOUR);
}
