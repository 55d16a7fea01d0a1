/*
 * Runs a child with its output sent to unnamed temporary files rather than pipes, so the parent
 * can simply wait and read afterwards; a child that writes a lot never blocks on a full pipe. With
 * MERGE set, both streams share one descriptor and so one file offset, which keeps their writes in
 * order. That descriptor is then read and closed once.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "runchild.h"

extern char** environ;

namespace {

int MAKETEMPFILE() {
    char NAME[] = "/tmp/velmora-child-XXXXXX";
    const int FILE = mkstemp(NAME);
    // The name goes at once; the open descriptor keeps the file alive until its last close.
    if (FILE >= 0) unlink(NAME);
    return FILE;
}

std::string READWHOLE(int FILE) {
    std::string TEXT;
    // The child's duplicated descriptor shares this offset and leaves it at the end of its output,
    // so without rewinding nothing would be read.
    lseek(FILE, 0, SEEK_SET);
    char BUFFER[4096];
    for (ssize_t COUNT; (COUNT = read(FILE, BUFFER, sizeof BUFFER)) > 0;) TEXT.append(BUFFER, static_cast<size_t>(COUNT));
    return TEXT;
}

}  // namespace

CHILDRESULT RUNCHILD(const std::string& PROGRAM, const std::vector<std::string>& ARGUMENTS, int32_t MERGE) {
    CHILDRESULT RESULT = {0, -1, {}, {}};
    const int OUTFILE = MAKETEMPFILE();
    const int ERRFILE = MERGE != 0 ? OUTFILE : MAKETEMPFILE();
    if (OUTFILE < 0 || ERRFILE < 0) return RESULT;

    std::vector<char*> ARGV;
    ARGV.push_back(const_cast<char*>(PROGRAM.c_str()));
    for (const std::string& ARGUMENT : ARGUMENTS) ARGV.push_back(const_cast<char*>(ARGUMENT.c_str()));
    ARGV.push_back(nullptr);

    posix_spawn_file_actions_t ACTIONS;
    posix_spawn_file_actions_init(&ACTIONS);
    posix_spawn_file_actions_adddup2(&ACTIONS, OUTFILE, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&ACTIONS, ERRFILE, STDERR_FILENO);
    pid_t CHILD = 0;
    const int SPAWNED = posix_spawn(&CHILD, PROGRAM.c_str(), &ACTIONS, nullptr, ARGV.data(), environ);
    posix_spawn_file_actions_destroy(&ACTIONS);
    if (SPAWNED == 0) {
        int STATUS = 0;
        while (waitpid(CHILD, &STATUS, 0) < 0) {
        }
        RESULT.STARTED = -1;
        RESULT.EXITCODE = WIFEXITED(STATUS) ? WEXITSTATUS(STATUS) : -1;
        RESULT.OUTPUT = READWHOLE(OUTFILE);
        if (MERGE == 0) RESULT.ERRORS = READWHOLE(ERRFILE);
    }
    close(OUTFILE);
    if (MERGE == 0) close(ERRFILE);
    return RESULT;
}

std::string SIBLINGPROGRAM(const std::string& NAME) {
    char SELF[PATH_MAX];
    const ssize_t LENGTH = readlink("/proc/self/exe", SELF, sizeof SELF - 1);
    if (LENGTH <= 0) return NAME;
    std::string PATH(SELF, static_cast<size_t>(LENGTH));
    // "/a/b/test" keeps "/a/b/"; the slash stays because of the + 1.
    return PATH.substr(0, PATH.rfind('/') + 1) + NAME;
}
