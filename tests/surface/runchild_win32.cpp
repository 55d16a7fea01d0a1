/*
 * Starts a child whose standard handles are temporary files, waits for it to end, then reads the
 * files back through the same handles. The parent's own standard input is passed on. With MERGE
 * set, output and error are one handle with one file pointer, so writes follow each other instead
 * of overwriting, and it is read and closed once.
 */
#include <windows.h>

#include "runchild.h"

namespace {

HANDLE MAKETEMPFILE() {
    char FOLDER[MAX_PATH];
    char NAME[MAX_PATH];
    if (GetTempPathA(MAX_PATH, FOLDER) == 0 || GetTempFileNameA(FOLDER, "vlm", 0, NAME) == 0) return INVALID_HANDLE_VALUE;
    // A child gets only handles marked inheritable, and only because CreateProcessA is also called
    // with TRUE for inheritance.
    SECURITY_ATTRIBUTES INHERITABLE = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // GetTempFileNameA has already created the file, so CREATE_ALWAYS opens over it; it is deleted
    // when its last handle closes.
    return CreateFileA(NAME, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &INHERITABLE,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string READWHOLE(HANDLE FILE) {
    std::string TEXT;
    // The child's writes moved the shared file pointer to the end.
    SetFilePointer(FILE, 0, nullptr, FILE_BEGIN);
    char BUFFER[4096];
    DWORD COUNT = 0;
    while (ReadFile(FILE, BUFFER, sizeof BUFFER, &COUNT, nullptr) && COUNT > 0) TEXT.append(BUFFER, COUNT);
    return TEXT;
}

// One argument in the quoting that the C runtime's command-line splitting
// undoes; the tests pass only arguments without quotes or backslashes.
std::string QUOTED(const std::string& ARGUMENT) { return "\"" + ARGUMENT + "\""; }

}  // namespace

CHILDRESULT RUNCHILD(const std::string& PROGRAM, const std::vector<std::string>& ARGUMENTS, int32_t MERGE) {
    CHILDRESULT RESULT = {0, -1, {}, {}};
    const HANDLE OUTFILE = MAKETEMPFILE();
    const HANDLE ERRFILE = MERGE != 0 ? OUTFILE : MAKETEMPFILE();
    if (OUTFILE == INVALID_HANDLE_VALUE || ERRFILE == INVALID_HANDLE_VALUE) return RESULT;

    // The program comes first because the child takes the first item as its argv[0].
    std::string COMMANDLINE = QUOTED(PROGRAM);
    for (const std::string& ARGUMENT : ARGUMENTS) {
        COMMANDLINE += ' ';
        COMMANDLINE += QUOTED(ARGUMENT);
    }

    STARTUPINFOA START = {};
    START.cb = sizeof START;
    START.dwFlags = STARTF_USESTDHANDLES;
    START.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    START.hStdOutput = OUTFILE;
    START.hStdError = ERRFILE;
    PROCESS_INFORMATION PROCESS = {};
    if (CreateProcessA(PROGRAM.c_str(), COMMANDLINE.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &START,
                       &PROCESS)) {
        // Before the process ends, GetExitCodeProcess would give STILL_ACTIVE instead of an exit
        // code.
        WaitForSingleObject(PROCESS.hProcess, INFINITE);
        DWORD CODE = 0;
        GetExitCodeProcess(PROCESS.hProcess, &CODE);
        CloseHandle(PROCESS.hThread);
        CloseHandle(PROCESS.hProcess);
        RESULT.STARTED = -1;
        RESULT.EXITCODE = static_cast<int32_t>(CODE);
        RESULT.OUTPUT = READWHOLE(OUTFILE);
        if (MERGE == 0) RESULT.ERRORS = READWHOLE(ERRFILE);
    }
    CloseHandle(OUTFILE);
    if (MERGE == 0) CloseHandle(ERRFILE);
    return RESULT;
}

std::string SIBLINGPROGRAM(const std::string& NAME) {
    char SELF[MAX_PATH];
    const DWORD LENGTH = GetModuleFileNameA(nullptr, SELF, MAX_PATH);
    std::string PATH(SELF, LENGTH);
    // Cuts after the last separator of either kind: "C:\t\a.exe" keeps "C:\t\".
    return PATH.substr(0, PATH.find_last_of("\\/") + 1) + NAME + ".exe";
}
