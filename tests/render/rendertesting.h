// Running the real velmora-render as a child: a fresh folder per test for
// the files it writes, its standard output and error kept beside that
// folder, and the ways it can end (exited, stopped, killed by a signal).
//
// Tests that need a small file system of their own mount a tmpfs inside the
// test's folder, which needs root; the fixture unmounts it again.
#pragma once
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct OUTCOME {
    int CODE;
    std::string OUT, ERR;
};

// How a child ended or paused: KIND is 'e' (exited with CODE), 's' (stopped)
// or 'k' (killed by signal CODE).
struct ENDING {
    char KIND;
    int CODE;
};

class RenderFolder : public ::testing::Test {
protected:
    std::string ROOT;  // the test's own folder: logs here, files in DIR
    std::string DIR;
    std::vector<std::string> MOUNTS;

    void SetUp() override {
        char TEMPLATE[] = "/tmp/velmora-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(TEMPLATE), nullptr);
        ROOT = TEMPLATE;
        DIR = ROOT + "/files";
        ASSERT_EQ(mkdir(DIR.c_str(), 0755), 0);
    }

    void TearDown() override {
        for (const std::string& POINT : MOUNTS) umount2(POINT.c_str(), MNT_DETACH);
        if (!ROOT.empty()) std::system(("chmod -R u+w '" + ROOT + "' 2>/dev/null; rm -rf '" + ROOT + "'").c_str());
    }

    static std::string READ(const std::string& PATH) {
        std::ifstream IN(PATH, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
    }

    static void WRITE(const std::string& PATH, const std::string& TEXT) {
        std::ofstream(PATH, std::ios::binary) << TEXT;
    }

    // Runs the renderer with ARGS (already quoted for the shell) after the
    // shell commands in PREFIX, under a memory limit in KiB when LIMIT is not 0.
    OUTCOME RUN(const std::string& ARGS, long LIMIT = 0, const std::string& PREFIX = "") const {
        std::string COMMAND = "'" VELMORA_RENDER_PATH "' " + ARGS + " >'" + ROOT + "/out' 2>'" + ROOT + "/err'";
        if (LIMIT != 0) COMMAND = "ulimit -v " + std::to_string(LIMIT) + "; exec " + COMMAND;
        COMMAND = PREFIX + COMMAND;
        const int STATUS = std::system(COMMAND.c_str());
        OUTCOME RESULT;
        RESULT.CODE = WIFEXITED(STATUS) ? WEXITSTATUS(STATUS) : -1;
        RESULT.OUT = READ(ROOT + "/out");
        RESULT.ERR = READ(ROOT + "/err");
        return RESULT;
    }

    // Starts the renderer with ARGS; STOPAT, when not null, is the point at
    // which it stops itself ("steps" or "write"). Its output goes to
    // ROOT/NAME.out and ROOT/NAME.err.
    pid_t START(const std::vector<std::string>& ARGS, const char* STOPAT, const std::string& NAME) const {
        const std::string OUTPATH = ROOT + "/" + NAME + ".out", ERRPATH = ROOT + "/" + NAME + ".err";
        std::vector<char*> ARGV;
        ARGV.push_back(const_cast<char*>(VELMORA_RENDER_PATH));
        for (const std::string& ARG : ARGS) ARGV.push_back(const_cast<char*>(ARG.c_str()));
        ARGV.push_back(nullptr);
        const pid_t PID = fork();
        if (PID == 0) {
            if (STOPAT != nullptr) setenv("VELMORA_RENDER_TEST_STOP", STOPAT, 1);
            else unsetenv("VELMORA_RENDER_TEST_STOP");
            const int OUT = open(OUTPATH.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int ERR = open(ERRPATH.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(OUT, 1);
            dup2(ERR, 2);
            execv(ARGV[0], ARGV.data());
            _exit(127);
        }
        return PID;
    }

    // Waits for the child to end or to stop.
    static ENDING AWAIT(pid_t PID) {
        int STATUS = 0;
        while (waitpid(PID, &STATUS, WUNTRACED) < 0) {
            if (errno != EINTR) return ENDING{'?', errno};
        }
        if (WIFSTOPPED(STATUS)) return ENDING{'s', WSTOPSIG(STATUS)};
        if (WIFSIGNALED(STATUS)) return ENDING{'k', WTERMSIG(STATUS)};
        return ENDING{'e', WEXITSTATUS(STATUS)};
    }

    // Ends a child that a failed check left stopped or running.
    static void BURY(pid_t PID) {
        kill(PID, SIGKILL);
        int STATUS = 0;
        waitpid(PID, &STATUS, 0);
    }

    // The names in FOLDER (DIR when empty), sorted, one a line.
    std::string LEFTOVERS(const std::string& FOLDER = "") const {
        const std::string LIST = ROOT + "/list";
        std::system(("ls -A '" + (FOLDER.empty() ? DIR : FOLDER) + "' >'" + LIST + "'").c_str());
        return READ(LIST);
    }

    // A new folder POINT with a tmpfs of SIZE mounted on it; the empty string
    // when mounted, else the reason why not, for a skip.
    std::string MOUNTSMALL(const std::string& POINT, const char* SIZE) {
        if (geteuid() != 0) return "mounting a small tmpfs needs root";
        if (mkdir(POINT.c_str(), 0755) != 0) return "cannot make " + POINT + ": " + std::strerror(errno);
        const std::string OPTIONS = std::string("size=") + SIZE;
        if (mount("tmpfs", POINT.c_str(), "tmpfs", 0, OPTIONS.c_str()) != 0) {
            return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        }
        MOUNTS.push_back(POINT);
        return "";
    }
};

#endif
