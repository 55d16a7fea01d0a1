// Whether the saver can still be seen, and what the window thread does when
// it cannot.
//
// A saver that nobody can see must not run on: it would take a whole core
// with nothing left that could end it. Three moments decide it.
//
// At start, in preview mode, the host window named on the command line must
// be a window that can appear on the screen (PREVIEWPARENTUSABLE): a window
// at all (not a stale or made-up handle, nor a pseudo-handle such as the
// message-only parent HWND_MESSAGE), not the desktop window itself (a child
// of it is a bare pop-up over the whole screen that no input ends), and a
// member of the desktop's window tree (a message-only window and its
// children are never shown). A parent that is merely hidden at that moment
// is accepted: a settings page may start its preview before it shows itself.
//
// While it runs, every message the window thread receives (a watch timer
// guarantees several a second) is first weighed by CHOOSEWATCHACTION: when
// the saver's own window has gone without WM_DESTROY reaching it, or, in
// preview mode, the host window has gone (its process ended), the thread
// ends the saver in order.
//
// MESSAGELOOPGOESON reads GetMessageA's result: a message (positive) keeps
// the loop going; WM_QUIT (0) and a failure (-1) end it, and the thread then
// raises the quit flag whatever the reason.
//
// Portable: the caller gathers the facts from the platform.
#pragma once
#include <cstdint>

struct PREVIEWPARENTFACTS {
    int32_t ISWINDOW;      // -1: IsWindow holds for the handle
    int32_t ISDESKTOP;     // -1: the handle is the desktop window's
    int32_t UNDERDESKTOP;  // -1: the top-level ancestor's parent is the desktop window
};

// -1 when the preview may be made in this parent, 0 when the saver ends.
int32_t PREVIEWPARENTUSABLE(PREVIEWPARENTFACTS FACTS);

constexpr int32_t WATCHKEEP = 0;      // handle the message as usual
constexpr int32_t WATCHDESTROY = 1;   // destroy the saver's window: WM_DESTROY ends it
constexpr int32_t WATCHLEAVE = 2;     // leave the message loop at once

// WINDOWEXISTS and PARENTEXISTS: -1 while IsWindow holds for the saver's
// window and for HWNDPARENT; PARENTEXISTS counts in preview mode only.
int32_t CHOOSEWATCHACTION(int32_t ISPREVIEW, int32_t WINDOWEXISTS, int32_t PARENTEXISTS);

// -1 while the loop goes on, 0 once it must end.
int32_t MESSAGELOOPGOESON(int32_t GETMESSAGERESULT);
