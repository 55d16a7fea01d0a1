/*
 * Writes a file's new content under a temporary name beside the target and moves it over the
 * target at the end, so a run that fails or is interrupted leaves the old file in place. The
 * calling thread opens, writes, flushes, closes and renames, while a console event arrives on
 * another thread and may delete the temporary file and end the process at any moment before the
 * rename. Both work on PENDING, and LOCK makes each change of the file's existence and of the
 * matching flag one step for the other thread. A failed write, flush or close goes through
 * FAILWRITING, which cleans up before it reports.
 */
#include "filereplace.h"

#include <windows.h>

#include "tempname.h"

namespace {

constexpr int32_t NAMEATTEMPTS = 100;

// The handler reads WIDETEMP, HAVETEMP and RENAMED, so these are written under LOCK. TARGET,
// WIDETARGET and OUTHANDLE belong to the thread that makes the replacement.
struct REPLACEMENT {
    std::string TARGET;      // as given, for the messages
    std::wstring WIDETARGET; // the full path in the form that has no length limit
    std::string TEMPPATH;
    std::wstring WIDETEMP;
    ::HANDLE OUTHANDLE;
    int32_t HAVETEMP;  // -1 while the temporary file exists
    int32_t RENAMED;   // -1 once the file is in place
};

REPLACEMENT PENDING{std::string(), std::wstring(), std::string(), std::wstring(), INVALID_HANDLE_VALUE, 0, 0};
// The console handler runs on a thread of its own: it and the changes to
// HAVETEMP and RENAMED take turns under this lock.
SRWLOCK LOCK = SRWLOCK_INIT;
std::string NOTICES[3];  // Ctrl+C, Ctrl+Break, the console closing

// The system's text ends with a full stop and a line break, which would split the one-line
// message, so they are trimmed: code 5 gives "Access is denied (error 5)" on an English system. A
// code without a text gives the number alone.
std::string SYSTEMTEXT(DWORD CODE) {
    char BUFFER[512];
    DWORD LENGTH = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, CODE, 0,
                                  BUFFER, sizeof BUFFER, nullptr);
    while (LENGTH > 0 && (BUFFER[LENGTH - 1] == '\r' || BUFFER[LENGTH - 1] == '\n' || BUFFER[LENGTH - 1] == ' ' ||
                          BUFFER[LENGTH - 1] == '.')) {
        --LENGTH;
    }
    const std::string NUMBER = "error " + std::to_string(CODE);
    return LENGTH == 0 ? NUMBER : std::string(BUFFER, LENGTH) + " (" + NUMBER + ")";
}

int32_t FAIL(std::string& MESSAGE, const std::string& TEXT) {
    MESSAGE = TEXT;
    return -1;
}

// The first conversion measures and the second fills. The length is passed explicitly, so no
// terminator is counted in the result.
std::wstring WIDEN(const std::string& TEXT) {
    const int LENGTH = MultiByteToWideChar(CP_ACP, 0, TEXT.data(), static_cast<int>(TEXT.size()), nullptr, 0);
    std::wstring WIDE(static_cast<size_t>(LENGTH), L'\0');
    MultiByteToWideChar(CP_ACP, 0, TEXT.data(), static_cast<int>(TEXT.size()), WIDE.data(), LENGTH);
    return WIDE;
}

// The full path, with the "\\?\" prefix that lifts the 260-character limit
// when it names a file on a drive or a share; device paths ("\\.\NUL") as
// they are. Empty when the path cannot be made full.
std::wstring LONGPATH(const std::string& PATH) {
    const std::wstring WIDE = WIDEN(PATH);
    // With no buffer the call counts the terminator, with one it does not: for C:\a.bmp NEEDED is
    // 9 and LENGTH 8. A LENGTH of NEEDED or more means that the path no longer fits and the buffer
    // was not filled.
    const DWORD NEEDED = GetFullPathNameW(WIDE.c_str(), 0, nullptr, nullptr);
    if (NEEDED == 0) return std::wstring();
    std::wstring FULL(NEEDED, L'\0');
    const DWORD LENGTH = GetFullPathNameW(WIDE.c_str(), NEEDED, FULL.data(), nullptr);
    if (LENGTH == 0 || LENGTH >= NEEDED) return std::wstring();
    FULL.resize(LENGTH);
    if (FULL.rfind(L"\\\\?\\", 0) == 0 || FULL.rfind(L"\\\\.\\", 0) == 0) return FULL;
    // A share needs its own form: \\server\share\a.bmp becomes \\?\UNC\server\share\a.bmp.
    if (FULL.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + FULL.substr(2);
    return L"\\\\?\\" + FULL;
}

// Does nothing when no file is open and none exists, so it may be called after any failure, even
// twice.
void REMOVETEMP() {
    if (PENDING.OUTHANDLE != INVALID_HANDLE_VALUE) CloseHandle(PENDING.OUTHANDLE);
    PENDING.OUTHANDLE = INVALID_HANDLE_VALUE;
    AcquireSRWLockExclusive(&LOCK);
    if (PENDING.HAVETEMP != 0) DeleteFileW(PENDING.WIDETEMP.c_str());
    PENDING.HAVETEMP = 0;
    ReleaseSRWLockExclusive(&LOCK);
}

// CODE is taken by the caller beforehand, because the clean-up here makes system calls that can
// overwrite the last error.
int32_t FAILWRITING(std::string& MESSAGE, DWORD CODE) {
    REMOVETEMP();
    return FAIL(MESSAGE, "cannot write " + PENDING.TARGET + ": " + SYSTEMTEXT(CODE));
}

BOOL WINAPI ONCONSOLEEVENT(DWORD EVENT) {
    // Every event but the two key presses counts as the console closing.
    const size_t KIND = EVENT == CTRL_C_EVENT ? 0 : EVENT == CTRL_BREAK_EVENT ? 1 : 2;
    AcquireSRWLockExclusive(&LOCK);
    if (PENDING.RENAMED != 0) {
        // The file is in place: the run ends as it would have.
        ReleaseSRWLockExclusive(&LOCK);
        return TRUE;
    }
    // The file is still open on the main thread, with deleting shared: it
    // goes when the process ends and closes it.
    if (PENDING.HAVETEMP != 0) DeleteFileW(PENDING.WIDETEMP.c_str());
    DWORD WRITTEN = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), NOTICES[KIND].data(), static_cast<DWORD>(NOTICES[KIND].size()),
              &WRITTEN, nullptr);
    // LOCK is still held here, so the main thread cannot start the rename while the process is
    // ending with "left as it was" already printed.
    ExitProcess(KIND == 2 ? 129 : 130);
}

}  // namespace

// The notices are complete before the handler is registered, since it can run on its own thread
// from that moment.
void CATCHINTERRUPTS(const std::string& LEAD, const std::string& TAIL) {
    NOTICES[0] = LEAD + "Ctrl+C" + TAIL + "\n";
    NOTICES[1] = LEAD + "Ctrl+Break" + TAIL + "\n";
    NOTICES[2] = LEAD + "the console closing" + TAIL + "\n";
    SetConsoleCtrlHandler(ONCONSOLEEVENT, TRUE);
}

int32_t OPENREPLACEMENT(const std::string& TARGET, uint64_t FIRSTNONCE, std::string& MESSAGE) {
    PENDING.TARGET = TARGET;
    AcquireSRWLockExclusive(&LOCK);
    PENDING.RENAMED = 0;
    ReleaseSRWLockExclusive(&LOCK);
    PENDING.WIDETARGET = LONGPATH(TARGET);
    if (PENDING.WIDETARGET.empty()) return FAIL(MESSAGE, "cannot write " + TARGET + ": " + SYSTEMTEXT(GetLastError()));
    if (PENDING.WIDETARGET.rfind(L"\\\\.\\", 0) == 0) {
        const bool PIPE = PENDING.WIDETARGET.size() >= 9 &&
                          CompareStringOrdinal(PENDING.WIDETARGET.c_str(), 9, L"\\\\.\\pipe\\", 9, TRUE) == CSTR_EQUAL;
        return FAIL(MESSAGE, "cannot write " + TARGET + ": it is " + (PIPE ? "a pipe" : "a device") +
                                 ", and --out must name a regular file or a new one");
    }
    WIN32_FILE_ATTRIBUTE_DATA INFO;
    if (GetFileAttributesExW(PENDING.WIDETARGET.c_str(), GetFileExInfoStandard, &INFO) != 0) {
        if ((INFO.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return FAIL(MESSAGE, "cannot write " + TARGET + ": it is a folder, and --out must name a regular file or a new one");
        }
    } else {
        const DWORD CODE = GetLastError();
        // A missing file is the normal case of a new target. A missing folder passes too, and
        // shows up below when the temporary file cannot be created.
        if (CODE != ERROR_FILE_NOT_FOUND && CODE != ERROR_PATH_NOT_FOUND) {
            return FAIL(MESSAGE, "cannot write " + TARGET + ": " + SYSTEMTEXT(CODE));
        }
    }

    uint64_t NONCE = FIRSTNONCE;
    DWORD CODE = ERROR_FILE_EXISTS;
    for (int32_t ATTEMPT = 0; ATTEMPT < NAMEATTEMPTS && PENDING.OUTHANDLE == INVALID_HANDLE_VALUE; ++ATTEMPT) {
        const std::string PATH = TEMPPATHBESIDE(TARGET, NONCE, "/\\:");
        NONCE = NEXTNONCE(NONCE);
        const std::wstring WIDEPATH = LONGPATH(PATH);
        if (WIDEPATH.empty()) {
            CODE = GetLastError();
            break;
        }
        // CREATE_NEW never opens a name that exists, a link included.
        // Deleting is shared so that an interruption can remove the file.
        AcquireSRWLockExclusive(&LOCK);
        // DELETE access goes with the shared deleting. Reading and writing are not shared, so no
        // other program can open the half-written file for either until it is closed.
        const ::HANDLE OPENED = CreateFileW(WIDEPATH.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        CODE = GetLastError();
        if (OPENED != INVALID_HANDLE_VALUE) {
            PENDING.TEMPPATH = PATH;
            PENDING.WIDETEMP = WIDEPATH;
            PENDING.OUTHANDLE = OPENED;
            PENDING.HAVETEMP = -1;
        }
        ReleaseSRWLockExclusive(&LOCK);
        // Another nonce helps only when the name is taken; an error such as a denied access would
        // repeat for each name.
        if (OPENED == INVALID_HANDLE_VALUE && CODE != ERROR_FILE_EXISTS && CODE != ERROR_ALREADY_EXISTS) break;
    }
    if (PENDING.OUTHANDLE == INVALID_HANDLE_VALUE) {
        return FAIL(MESSAGE, "cannot create a temporary file in the folder of " + TARGET + ": " + SYSTEMTEXT(CODE));
    }
    return 0;
}

int32_t WRITEREPLACEMENT(const void* BYTES, uint64_t COUNT, std::string& MESSAGE) {
    const char* AT = static_cast<const char*>(BYTES);
    while (COUNT > 0) {
        // WriteFile takes a 32-bit count, so a large block goes out in pieces of at most 1 GiB:
        // 3000000000 bytes become two of 1073741824 and one of 852516352.
        const DWORD PIECE = COUNT < (1u << 30) ? static_cast<DWORD>(COUNT) : (1u << 30);
        DWORD WRITTEN = 0;
        if (WriteFile(PENDING.OUTHANDLE, AT, PIECE, &WRITTEN, nullptr) == 0) return FAILWRITING(MESSAGE, GetLastError());
        // A write that succeeds with no bytes would leave COUNT unchanged and repeat forever.
        if (WRITTEN == 0) return FAILWRITING(MESSAGE, ERROR_WRITE_FAULT);
        AT += WRITTEN;
        COUNT -= WRITTEN;
    }
    return 0;
}

int32_t FINISHREPLACEMENT(std::string& MESSAGE) {
    // Flushed before the rename, so that the target's name is not given to content that has yet to
    // reach the disk.
    if (FlushFileBuffers(PENDING.OUTHANDLE) == 0) return FAILWRITING(MESSAGE, GetLastError());
    const ::HANDLE CLOSING = PENDING.OUTHANDLE;
    // Forgotten before it is closed: if closing fails, REMOVETEMP must not close the same handle
    // again.
    PENDING.OUTHANDLE = INVALID_HANDLE_VALUE;
    if (CloseHandle(CLOSING) == 0) return FAILWRITING(MESSAGE, GetLastError());

    // The rename and both flags change under one hold of LOCK. The handler therefore finds either
    // a temporary file to delete or a finished target to leave alone.
    AcquireSRWLockExclusive(&LOCK);
    const BOOL MOVED = MoveFileExW(PENDING.WIDETEMP.c_str(), PENDING.WIDETARGET.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // Read at once, before DeleteFileW can replace the rename's error with its own.
    const DWORD CODE = GetLastError();
    if (MOVED == 0) DeleteFileW(PENDING.WIDETEMP.c_str());
    PENDING.HAVETEMP = 0;
    PENDING.RENAMED = MOVED != 0 ? -1 : 0;
    ReleaseSRWLockExclusive(&LOCK);
    if (MOVED == 0) return FAIL(MESSAGE, "cannot write " + PENDING.TARGET + ": " + SYSTEMTEXT(CODE));
    return 0;
}

void DROPREPLACEMENT() { REMOVETEMP(); }

uint64_t FRESHNONCE() {
    LARGE_INTEGER NOW;
    QueryPerformanceCounter(&NOW);
    const int LOCAL = 0;
    // The process id is shifted to bit 40 and up, so that it mainly alters bits above the
    // fast-changing low end of the counter.
    return NEXTNONCE(static_cast<uint64_t>(NOW.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^
                     reinterpret_cast<uintptr_t>(&LOCAL));
}

// Takes no lock, because the handler reads HAVETEMP and TEMPPATH's flag but changes neither; the
// thread that makes the replacement sees its own values.
std::string REPLACEMENTTEMPPATH() { return PENDING.HAVETEMP != 0 ? PENDING.TEMPPATH : std::string(); }
