// A program that ends in one chosen way, run as a child by the end tests.
// Its first argument selects the way; the tests read its standard streams
// and its exit code. A static record stands in for the host's SAVERINFO:
// its destructor writes a marker to standard output, so the order of the
// end's steps shows in a combined stream.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "arguments.h"
#include "canvas.h"
#include "clock.h"
#include "errornumbers.h"
#include "errorstate.h"
#include "processstart.h"
#include "programend.h"
#include "screencanvas.h"
#include "thread.h"

// A caught fault runs the end, static destruction included, from its signal
// handler; ThreadSanitizer would report every such call as signal-unsafe.
// A canvas too large for memory must come back as a refusal under the
// sanitizers too, not end in their own report.
extern "C" const char* __tsan_default_options() { return "report_signal_unsafe=0:allocator_may_return_null=1"; }
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

std::string MODE;

void WRITEMARKER(const char* TEXT) {
    std::fputs(TEXT, stdout);
    std::fflush(stdout);
}

__attribute__((noinline, no_sanitize("null"))) void WRITETHROUGHNULL() {
    volatile int32_t* volatile TARGET = nullptr;
    *TARGET = 1;
}

__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) int32_t DIVIDEBYZERO() {
    volatile int32_t NUMERATOR = 7;
    volatile int32_t ZERO = 0;
    return NUMERATOR / ZERO;
}

// Never reached: the recursion overflows the stack long before.
volatile int32_t DEEPESTLEVEL = -1;

[[gnu::noinline]] int32_t RECURSEFOREVER(int32_t DEPTH) {
    NAMELOCATION("Velmora", "");
    volatile char FRAME[256];
    FRAME[0] = static_cast<char>(DEPTH);
    if (DEPTH == DEEPESTLEVEL) return FRAME[0];
    return RECURSEFOREVER(DEPTH + 1) + FRAME[0];
}

struct STANDINRECORD {
    int32_t LIVE;
    ~STANDINRECORD() {
        WRITEMARKER("[record destroyed]");
        if (MODE == "faultinend" || MODE == "faultinnormalend") WRITETHROUGHNULL();
        if (MODE == "endinend") ENDPROGRAM(5);
    }
};

STANDINRECORD SAVERINFO = {-1};

void WRITEHOOKMARKER() { WRITEMARKER("[hook]"); }

// The host's canvas step, refused for its size.
void OPENREFUSEDCANVAS() { OPENSCREENCANVAS(0, 600); }

// Memory that cannot be had, asked for the way the program's own texts ask:
// the runtime's allocation fails and throws. The sanitizers' allocators end
// the process with their own report instead, so there the probe throws what
// the runtime's allocation would.
void EXHAUSTMEMORY() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    throw std::bad_alloc();
#else
    char* volatile BLOCK = new char[SIZE_MAX / 4];
    if (BLOCK != nullptr) WRITEMARKER("[allocated]");
#endif
}

void SCREENSAVERPROC(void*) {
    NAMELOCATION("QZ_ScreenSaverKit", "SCREENSAVERPROC");
    WRITETHROUGHNULL();
}

// A thread that never names a location.
void RAISEONTHREAD(void*) { std::raise(SIGTERM); }

void ENDONTHREAD(void* CODE) { ENDPROGRAM(static_cast<int32_t>(reinterpret_cast<intptr_t>(CODE))); }

[[noreturn]] void LOOPFOREVER() {
    for (;;) SLEEPMS(10);
}

}  // namespace

int main(int ARGC, char** ARGV) {
    STARTPROCESS(ARGC, ARGV);
    NAMELOCATION("Velmora", "");
    MODE = ARGC > 1 ? ARGV[1] : "";

    if (MODE == "canvas") OPENREFUSEDCANVAS();
    if (MODE == "canvasnomemory") OPENSCREENCANVAS(INT32_MAX, INT32_MAX);
    if (MODE == "order") {
        SETENDHOOK(WRITEHOOKMARKER);
        OPENREFUSEDCANVAS();
    }
    if (MODE == "outofmemory") EXHAUSTMEMORY();
    if (MODE == "memoryfault") WRITETHROUGHNULL();
    if (MODE == "windowfault") {
        STARTTHREAD(SCREENSAVERPROC, nullptr, 0);
        LOOPFOREVER();
    }
    if (MODE == "threadend" || MODE == "threadendcode") {
        const intptr_t CODE = MODE == "threadend" ? 0 : 7;
        STARTTHREAD(ENDONTHREAD, reinterpret_cast<void*>(CODE), 0);
        LOOPFOREVER();
    }
    if (MODE == "twoends") {
        STARTTHREAD(ENDONTHREAD, nullptr, 0);
        ENDPROGRAM(0);
    }
    if (MODE == "longmodule") {
        const std::string MODULE(2000, 'M');
        ABORTREPORT(ERRORILLEGALCALL, CANVASREFUSEDLINE, MODULE.c_str());
    }
    if (MODE == "nomodule") ABORTREPORT(ERRORABNORMALEND, -1, nullptr);
    if (MODE == "nolocation") {
        STARTTHREAD(RAISEONTHREAD, nullptr, 0);
        LOOPFOREVER();
    }
    if (MODE == "arguments") {
        // Argument 1 is the mode itself.
        WRITEMARKER(("[" + COMMANDARG(2) + "][" + COMMANDARG(3) + "][" + COMMANDARG(4) + "]").c_str());
        ENDPROGRAM(0);
    }
    if (MODE == "interrupt") std::raise(SIGINT);
    if (MODE == "illegal") std::raise(SIGILL);
    if (MODE == "trap") __builtin_trap();
    if (MODE == "term") std::raise(SIGTERM);
    if (MODE == "fpe") std::raise(SIGFPE);
    if (MODE == "divide") return DIVIDEBYZERO();
    if (MODE == "stackoverflow") return RECURSEFOREVER(0);
    if (MODE == "faultinend") OPENREFUSEDCANVAS();
    if (MODE == "faultinnormalend" || MODE == "endinend") ENDPROGRAM(0);
    if (MODE == "abort") std::abort();
    ENDPROGRAM(0);
}
