// The Wayland host, module QZ_WaylandSaverKit: velmora-wayland, Velmora's
// ribbons as a Wayland screen saver or live wallpaper.
//
// STARTWAYLANDSAVER (once): reads the command line (--help and a bad option
// end the process, exit 0 and 2), connects to the compositor and learns its
// globals and outputs. No compositor, a compositor with neither the layer
// shell nor xdg-shell, --wallpaper without the layer shell, or an --output
// that names no output: one line on standard error, exit 1.
//
// A saver (the default) puts one surface on every output (or the one named)
// in the layer shell's overlay layer, anchored to every edge, over panels
// and windows, with the keyboard; without the layer shell, a full-screen
// xdg_toplevel. It ends with exit code 0 on the input INPUTENDSSAVER names,
// and when a locker holds the keyboard (KEYBOARDLOST): the lock is never
// hidden behind the saver.
// A wallpaper lies in the background layer, takes no input and ends only by
// a signal. An output added later is covered at once; one removed is let
// go; one whose size changes gets a new picture at its new size.
//
// RUNWAYLANDSAVER (never returns) is the one loop: it reads the events and
// draws each output's frames. A frame comes when its deadline (DELAY apart,
// LINGER seconds more after a finished picture) has come, the output's last
// frame callback has come and one of its buffers is free; it draws SPEED
// steps (0: flat out, as many as fit until the next deadline), copies what
// it painted into that buffer and damages only that. A held picture, a
// resting one and an output the compositor does not show cost nothing.
// The compositor gone: one line, exit 1, within a moment.
//
// SIGTERM, SIGINT and SIGHUP keep their default action: the process dies of
// the signal at once, whatever the compositor does; the compositor drops
// what it held for a client that is gone.
#pragma once
#include <wayland-client.h>

#include <cstdint>

#include "waylandinfo.h"

void STARTWAYLANDSAVER(int ARGC, char** ARGV);
[[noreturn]] void RUNWAYLANDSAVER();

// Globals and outputs (registry_wayland.cpp).
void LISTENTOREGISTRY();
void DROPOUTPUT(OUTPUTRECORD* OUTPUT);
// Surfaces (surfaces_wayland.cpp): the output's surface, once it is
// described and chosen; and its picture's size from the configure.
void LISTENTOWMBASE();
void COVEROUTPUT(OUTPUTRECORD* OUTPUT);
void UNCOVEROUTPUT(OUTPUTRECORD* OUTPUT);
void FITPICTURE(OUTPUTRECORD* OUTPUT);
// Input (input_wayland.cpp). ASKKEYBOARD asks for the round trip after
// which a saver judges where the keyboard is (keyboardrule.h).
void LISTENTOSEAT(wl_seat* SEAT);
void ASKKEYBOARD(int32_t AFTERLEAVE);
// Pictures and frames (frames_wayland.cpp).
void MAKEPICTURE(OUTPUTRECORD* OUTPUT, int32_t WIDTH, int32_t HEIGHT);
void DROPPICTURE(OUTPUTRECORD* OUTPUT);
int32_t FRAMEREADY(const OUTPUTRECORD* OUTPUT);
void DRAWOUTPUTFRAME(OUTPUTRECORD* OUTPUT, int64_t NOW);
// Buffers (buffers_wayland.cpp): 0, or -1 when there is no memory for them.
int32_t MAKEBUFFERS(OUTPUTRECORD* OUTPUT);
void DROPBUFFERS(OUTPUTRECORD* OUTPUT);
SHMBUFFER* FREEBUFFER(OUTPUTRECORD* OUTPUT);

// Ends the process with a one-line message "velmora-wayland: TEXT" on
// standard error.
[[noreturn]] void FAILWAYLAND(int32_t CODE, const char* TEXT);
// The connection failed: says how, exit 1.
[[noreturn]] void CONNECTIONLOST();
