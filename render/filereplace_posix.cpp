#include "filereplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tempname.h"

namespace {

constexpr int32_t NAMEATTEMPTS = 100;
// Every signal that ends a process by default and that a process can catch,
// the real-time ones included, but the faults (SIGILL, SIGFPE, SIGSEGV,
// SIGBUS, SIGABRT), which say that the program itself went wrong and keep
// their core dump, and the two below that are ignored.
constexpr int NAMEDINTERRUPTS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,  SIGTRAP,
#ifdef SIGPWR
                                   SIGPWR,
#endif
#ifdef SIGSTKFLT
                                   SIGSTKFLT,
#endif
};
constexpr const char* INTERRUPTNAMES[] = {"SIGINT",  "SIGTERM",   "SIGHUP",  "SIGQUIT", "SIGUSR1",
                                          "SIGUSR2", "SIGALRM",   "SIGXCPU", "SIGVTALRM", "SIGPROF",
                                          "SIGIO",   "SIGSYS",    "SIGTRAP",
#ifdef SIGPWR
                                          "SIGPWR",
#endif
#ifdef SIGSTKFLT
                                          "SIGSTKFLT",
#endif
};
static_assert(sizeof NAMEDINTERRUPTS / sizeof NAMEDINTERRUPTS[0] ==
              sizeof INTERRUPTNAMES / sizeof INTERRUPTNAMES[0]);
constexpr int LARGESTSIGNAL = NSIG - 1;

// The interruptions: the named ones and SIGRTMIN to SIGRTMAX (known only
// at run time), each with the name that its line gives.
bool ISINTERRUPT(int SIGNAL) {
    if (SIGNAL >= SIGRTMIN && SIGNAL <= SIGRTMAX) return true;
    for (int NAMED : NAMEDINTERRUPTS) {
        if (NAMED == SIGNAL) return true;
    }
    return false;
}

std::string INTERRUPTNAME(int SIGNAL) {
    for (size_t K = 0; K < sizeof NAMEDINTERRUPTS / sizeof NAMEDINTERRUPTS[0]; ++K) {
        if (NAMEDINTERRUPTS[K] == SIGNAL) return INTERRUPTNAMES[K];
    }
    if (SIGNAL == SIGRTMAX) return "SIGRTMAX";
    if (SIGNAL == SIGRTMIN) return "SIGRTMIN";
    return "SIGRTMIN+" + std::to_string(SIGNAL - SIGRTMIN);
}

// Ignored, so that a write to a pipe without a reader or beyond the file
// size limit fails with EPIPE or EFBIG and is reported like any failed
// write, instead of ending the process with its temporary file left behind.
constexpr int FAILEDWRITES[] = {SIGPIPE, SIGXFSZ};

struct REPLACEMENT {
    std::string TARGET;
    std::string TEMPPATH;  // read by the signal handler while HAVETEMP is set
    int FD;
};

REPLACEMENT PENDING{std::string(), std::string(), -1};
volatile sig_atomic_t HAVETEMP = 0;
std::string NOTICES[LARGESTSIGNAL + 1];  // the line of each interruption, made before the handler can run

void SETINTERRUPTSBLOCKED(bool BLOCKED) {
    sigset_t SET;
    sigemptyset(&SET);
    for (int SIGNAL = 1; SIGNAL <= LARGESTSIGNAL; ++SIGNAL) {
        if (ISINTERRUPT(SIGNAL)) sigaddset(&SET, SIGNAL);
    }
    sigprocmask(BLOCKED ? SIG_BLOCK : SIG_UNBLOCK, &SET, nullptr);
}

// Only async-signal-safe calls: unlink, write, sigaction, raise,
// sigprocmask, _exit. HAVETEMP and TEMPPATH change only while the
// interruptions are blocked, so they agree here. The process then dies of
// the signal itself, so that its parent sees how it ended.
void ONINTERRUPT(int SIGNAL) {
    if (HAVETEMP != 0) unlink(PENDING.TEMPPATH.c_str());
    if (SIGNAL > 0 && SIGNAL <= LARGESTSIGNAL) {
        [[maybe_unused]] const ssize_t WRITTEN = write(2, NOTICES[SIGNAL].data(), NOTICES[SIGNAL].size());
    }
    struct sigaction DEFAULT;
    std::memset(&DEFAULT, 0, sizeof DEFAULT);
    DEFAULT.sa_handler = SIG_DFL;
    sigemptyset(&DEFAULT.sa_mask);
    sigaction(SIGNAL, &DEFAULT, nullptr);
    raise(SIGNAL);
    sigset_t THISONE;
    sigemptyset(&THISONE);
    sigaddset(&THISONE, SIGNAL);
    sigprocmask(SIG_UNBLOCK, &THISONE, nullptr);
    _exit(128 + SIGNAL);
}

std::string SYSTEMTEXT(int ERROR) { return std::strerror(ERROR); }

int32_t FAIL(std::string& MESSAGE, const std::string& TEXT) {
    MESSAGE = TEXT;
    return -1;
}

// Removes the temporary file and forgets it.
void REMOVETEMP() {
    if (PENDING.FD >= 0) close(PENDING.FD);
    PENDING.FD = -1;
    SETINTERRUPTSBLOCKED(true);
    if (HAVETEMP != 0) unlink(PENDING.TEMPPATH.c_str());
    HAVETEMP = 0;
    SETINTERRUPTSBLOCKED(false);
}

int32_t FAILWRITING(std::string& MESSAGE, int ERROR) {
    REMOVETEMP();
    return FAIL(MESSAGE, "cannot write " + PENDING.TARGET + ": " + SYSTEMTEXT(ERROR));
}

const char* KINDOF(mode_t MODE) {
    if (S_ISDIR(MODE)) return "a folder";
    if (S_ISCHR(MODE) || S_ISBLK(MODE)) return "a device";
    if (S_ISFIFO(MODE)) return "a pipe";
    if (S_ISSOCK(MODE)) return "a socket";
    return "not a plain file";
}

// The rule that rename will apply to the entry TARGET (a symbolic link is
// the entry itself): in a sticky folder (mode 1000, as /tmp) only the owner
// of the entry, the owner of the folder, or root may replace it. -1 when
// the rename may replace it, 0 when it will be refused.
int32_t MAYREPLACE(const std::string& TARGET) {
    const size_t LAST = TARGET.find_last_of('/');
    const std::string FOLDER = LAST == std::string::npos ? std::string(".") : TARGET.substr(0, LAST + 1);
    struct stat ENTRY, HOLDER;
    if (lstat(TARGET.c_str(), &ENTRY) != 0 || stat(FOLDER.c_str(), &HOLDER) != 0) return -1;
    const uid_t ME = geteuid();
    if ((HOLDER.st_mode & S_ISVTX) == 0 || ME == 0 || ENTRY.st_uid == ME || HOLDER.st_uid == ME) return -1;
    return 0;
}

}  // namespace

void CATCHINTERRUPTS(const std::string& LEAD, const std::string& TAIL) {
    struct sigaction ACTION;
    std::memset(&ACTION, 0, sizeof ACTION);
    ACTION.sa_handler = ONINTERRUPT;
    sigemptyset(&ACTION.sa_mask);
    for (int SIGNAL = 1; SIGNAL <= LARGESTSIGNAL; ++SIGNAL) {
        if (!ISINTERRUPT(SIGNAL)) continue;
        NOTICES[SIGNAL] = LEAD + INTERRUPTNAME(SIGNAL) + TAIL + "\n";
        sigaddset(&ACTION.sa_mask, SIGNAL);
    }
    for (int SIGNAL = 1; SIGNAL <= LARGESTSIGNAL; ++SIGNAL) {
        if (!ISINTERRUPT(SIGNAL)) continue;
        // A shell starts background jobs with SIGINT ignored, nohup SIGHUP:
        // such a run is meant not to end by it.
        struct sigaction BEFORE;
        if (sigaction(SIGNAL, nullptr, &BEFORE) == 0 && BEFORE.sa_handler == SIG_IGN) continue;
        sigaction(SIGNAL, &ACTION, nullptr);
    }
    struct sigaction IGNORE;
    std::memset(&IGNORE, 0, sizeof IGNORE);
    IGNORE.sa_handler = SIG_IGN;
    sigemptyset(&IGNORE.sa_mask);
    for (int SIGNAL : FAILEDWRITES) sigaction(SIGNAL, &IGNORE, nullptr);
}

int32_t OPENREPLACEMENT(const std::string& TARGET, uint64_t FIRSTNONCE, std::string& MESSAGE) {
    PENDING.TARGET = TARGET;
    struct stat INFO;
    bool REPLACING = false;
    if (stat(TARGET.c_str(), &INFO) == 0) {
        if (!S_ISREG(INFO.st_mode)) {
            return FAIL(MESSAGE, "cannot write " + TARGET + ": it is " + KINDOF(INFO.st_mode) +
                                     ", and --out must name a regular file or a new one");
        }
        REPLACING = true;
    } else if (errno != ENOENT) {
        return FAIL(MESSAGE, "cannot write " + TARGET + ": " + SYSTEMTEXT(errno));
    }
    // The entry itself, a symbolic link whether or not it leads anywhere,
    // is what the final rename replaces: its owner decides in a sticky
    // folder, before anything is drawn.
    if (MAYREPLACE(TARGET) == 0) {
        return FAIL(MESSAGE, "cannot write " + TARGET + ": " + SYSTEMTEXT(EPERM) +
                                 " (it belongs to another user, in a sticky folder where only a file's owner"
                                 " may replace it)");
    }

    // A file that replaces another starts private and takes the old file's
    // bits at once; a new one gets the umask applied as any new file does.
    const mode_t CREATEMODE = REPLACING ? 0600 : 0666;
    uint64_t NONCE = FIRSTNONCE;
    int ERROR = EEXIST;
    for (int32_t ATTEMPT = 0; ATTEMPT < NAMEATTEMPTS && PENDING.FD < 0; ++ATTEMPT) {
        const std::string PATH = TEMPPATHBESIDE(TARGET, NONCE, "/");
        NONCE = NEXTNONCE(NONCE);
        // Blocked, so that the handler never sees a name without its file
        // or a file without its name.
        SETINTERRUPTSBLOCKED(true);
        const int FD = open(PATH.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CREATEMODE);
        ERROR = errno;
        if (FD >= 0) {
            PENDING.TEMPPATH = PATH;
            PENDING.FD = FD;
            HAVETEMP = 1;
        }
        SETINTERRUPTSBLOCKED(false);
        if (FD < 0 && ERROR != EEXIST) break;
    }
    if (PENDING.FD < 0) {
        return FAIL(MESSAGE, "cannot create a temporary file in the folder of " + TARGET + ": " + SYSTEMTEXT(ERROR));
    }
    if (REPLACING && fchmod(PENDING.FD, INFO.st_mode & 0777) != 0) return FAILWRITING(MESSAGE, errno);
    return 0;
}

int32_t WRITEREPLACEMENT(const void* BYTES, uint64_t COUNT, std::string& MESSAGE) {
    const char* AT = static_cast<const char*>(BYTES);
    while (COUNT > 0) {
        const size_t PIECE = COUNT < (1u << 30) ? static_cast<size_t>(COUNT) : (1u << 30);
        const ssize_t WRITTEN = write(PENDING.FD, AT, PIECE);
        if (WRITTEN < 0 && errno == EINTR) continue;
        if (WRITTEN < 0) return FAILWRITING(MESSAGE, errno);
        // Fewer bytes than asked: the next write says why. None at all
        // would never end the loop, and no regular file does that.
        if (WRITTEN == 0) return FAILWRITING(MESSAGE, EIO);
        AT += WRITTEN;
        COUNT -= static_cast<uint64_t>(WRITTEN);
    }
    return 0;
}

int32_t FINISHREPLACEMENT(std::string& MESSAGE) {
    // EINVAL: a file system that cannot flush, where the data is as safe as
    // it gets once written.
    if (fsync(PENDING.FD) != 0 && errno != EINVAL) return FAILWRITING(MESSAGE, errno);
    const int FD = PENDING.FD;
    PENDING.FD = -1;
    if (close(FD) != 0) return FAILWRITING(MESSAGE, errno);

    // Left blocked on success: an interruption from here on waits for the
    // process to end with the file in place and exit code 0.
    SETINTERRUPTSBLOCKED(true);
    if (rename(PENDING.TEMPPATH.c_str(), PENDING.TARGET.c_str()) != 0) {
        const int ERROR = errno;
        unlink(PENDING.TEMPPATH.c_str());
        HAVETEMP = 0;
        SETINTERRUPTSBLOCKED(false);
        return FAIL(MESSAGE, "cannot write " + PENDING.TARGET + ": " + SYSTEMTEXT(ERROR));
    }
    HAVETEMP = 0;
    return 0;
}

void DROPREPLACEMENT() { REMOVETEMP(); }

uint64_t FRESHNONCE() {
    struct timespec NOW;
    clock_gettime(CLOCK_REALTIME, &NOW);
    const int LOCAL = 0;
    const uint64_t MIXED = static_cast<uint64_t>(NOW.tv_sec) * 1000000000u + static_cast<uint64_t>(NOW.tv_nsec);
    return NEXTNONCE(MIXED ^ (static_cast<uint64_t>(getpid()) << 40) ^ reinterpret_cast<uintptr_t>(&LOCAL));
}

std::string REPLACEMENTTEMPPATH() { return HAVETEMP != 0 ? PENDING.TEMPPATH : std::string(); }
