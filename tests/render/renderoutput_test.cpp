// The real renderer's output, tried as a hostile or unlucky user would:
// links and files where its temporary file might go, targets that are not
// files, folders and disks that cannot take the picture, two runs on one
// path, the longest file names (interruptions: renderhostile_test.cpp). Whatever happens, the old
// picture survives every failure and nothing is left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rendertesting.h"

#ifndef _WIN32

namespace {

using RenderOutput = RenderFolder;

const std::string OLDPICTURE = "the old picture";

// Small pictures that take a moment: 30,000 steps, so the first slice of
// 20,000 steps leaves more to do.
std::vector<std::string> ARGSFOR(const std::string& SEED, const std::string& OUT) {
    return {"--seed", SEED, "--size", "40x30", "--steps", "30000", "--out", OUT};
}

TEST_F(RenderOutput, UserFilesAndLinksBesideTheTargetAreNeverTouched) {
    // The names a fixed temporary name would take: the user's own file and a
    // link planted to write through.
    WRITE(DIR + "/a.bmp.part", "the user's own file");
    WRITE(ROOT + "/victim", "root-only data");
    ASSERT_EQ(symlink((ROOT + "/victim").c_str(), (DIR + "/b.bmp.part").c_str()), 0);
    ASSERT_EQ(symlink((ROOT + "/nowhere").c_str(), (DIR + "/c.bmp.part").c_str()), 0);
    for (const char* NAME : {"a.bmp", "b.bmp", "c.bmp"}) {
        const OUTCOME RESULT = RUN("--seed 4 --size 9x7 --steps 300 --out '" + DIR + "/" + NAME + "'");
        EXPECT_EQ(RESULT.CODE, 0) << RESULT.ERR;
        EXPECT_EQ(READ(DIR + "/" + NAME).size(), 54u + 9 * 7 * 4) << NAME;
    }
    EXPECT_EQ(READ(DIR + "/a.bmp.part"), "the user's own file");
    EXPECT_EQ(READ(ROOT + "/victim"), "root-only data");
    EXPECT_EQ(access((ROOT + "/nowhere").c_str(), F_OK), -1);
    EXPECT_EQ(LEFTOVERS(), "a.bmp\na.bmp.part\nb.bmp\nb.bmp.part\nc.bmp\nc.bmp.part\n");
}

// Refused at once: with the test stop at the first steps, a renderer that
// started drawing would stop itself, and the test would see it.
TEST_F(RenderOutput, TargetsThatAreNotFilesAreRefusedBeforeDrawing) {
    ASSERT_EQ(mkdir((DIR + "/album").c_str(), 0755), 0);
    WRITE(DIR + "/album/inside.bmp", OLDPICTURE);
    ASSERT_EQ(mkfifo((DIR + "/pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/full", (DIR + "/full").c_str()), 0);
    struct stat DEVICEBEFORE;
    ASSERT_EQ(stat("/dev/full", &DEVICEBEFORE), 0);
    const struct {
        std::string TARGET;
        const char* KIND;
    } CASES[] = {
        {DIR + "/album", "a folder"}, {DIR + "/album/", "a folder"}, {"/dev/full", "a device"},
        {"/dev/null", "a device"},    {DIR + "/pipe", "a pipe"},     {DIR + "/full", "a device"},
    };
    for (const auto& CASE : CASES) {
        const pid_t CHILD = START(ARGSFOR("1", CASE.TARGET), "steps", "run");
        const ENDING END = AWAIT(CHILD);
        if (END.KIND == 's') BURY(CHILD);
        EXPECT_EQ(END.KIND, 'e') << CASE.TARGET << ": it began to draw";
        EXPECT_EQ(END.CODE, 2) << CASE.TARGET;
        EXPECT_EQ(READ(ROOT + "/run.err"), "velmora-render: cannot write " + CASE.TARGET + ": it is " + CASE.KIND +
                                               ", and --out must name a regular file or a new one\n");
        EXPECT_EQ(READ(ROOT + "/run.out"), "");
    }
    EXPECT_EQ(LEFTOVERS(), "album\nfull\npipe\n");
    EXPECT_EQ(LEFTOVERS(DIR + "/album"), "inside.bmp\n");
    EXPECT_EQ(READ(DIR + "/album/inside.bmp"), OLDPICTURE);
    struct stat DEVICEAFTER;
    ASSERT_EQ(stat("/dev/full", &DEVICEAFTER), 0);
    EXPECT_TRUE(S_ISCHR(DEVICEAFTER.st_mode));
    EXPECT_EQ(DEVICEAFTER.st_rdev, DEVICEBEFORE.st_rdev);
    EXPECT_EQ(LEFTOVERS("/dev").find(".velmora-render-"), std::string::npos);
}

// Root passes permission checks, so a read-only file system stands for the
// folder that cannot take a file; others get a folder without write bits.
TEST_F(RenderOutput, AFolderThatCannotHoldTheFileIsRefusedBeforeDrawing) {
    const std::string FOLDER = DIR + "/locked";
    std::string CAUSE;
    if (geteuid() == 0) {
        const std::string WHYNOT = MOUNTSMALL(FOLDER, "64k");
        if (!WHYNOT.empty()) GTEST_SKIP() << WHYNOT;
        WRITE(FOLDER + "/pic.bmp", OLDPICTURE);
        ASSERT_EQ(mount("tmpfs", FOLDER.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
        CAUSE = "Read-only file system";
    } else {
        ASSERT_EQ(mkdir(FOLDER.c_str(), 0755), 0);
        WRITE(FOLDER + "/pic.bmp", OLDPICTURE);
        ASSERT_EQ(chmod(FOLDER.c_str(), 0555), 0);
        CAUSE = "Permission denied";
    }
    const pid_t CHILD = START(ARGSFOR("1", FOLDER + "/pic.bmp"), "steps", "run");
    const ENDING END = AWAIT(CHILD);
    if (END.KIND == 's') BURY(CHILD);
    EXPECT_EQ(END.KIND, 'e') << "it began to draw";
    EXPECT_EQ(END.CODE, 2);
    EXPECT_EQ(READ(ROOT + "/run.err"),
              "velmora-render: cannot create a temporary file in the folder of " + FOLDER + "/pic.bmp: " + CAUSE + "\n");
    EXPECT_EQ(READ(FOLDER + "/pic.bmp"), OLDPICTURE);
    EXPECT_EQ(LEFTOVERS(FOLDER), "pic.bmp\n");
}

TEST_F(RenderOutput, AFullDiskKeepsTheOldPicture) {
    const std::string FOLDER = DIR + "/small";
    const std::string WHYNOT = MOUNTSMALL(FOLDER, "64k");
    if (!WHYNOT.empty()) GTEST_SKIP() << WHYNOT;
    WRITE(FOLDER + "/pic.bmp", OLDPICTURE);
    // 200 x 100 pixels make a file of 80,054 bytes.
    const OUTCOME RESULT = RUN("--seed 1 --size 200x100 --steps 100 --out '" + FOLDER + "/pic.bmp'");
    EXPECT_EQ(RESULT.CODE, 2);
    EXPECT_EQ(RESULT.ERR, "velmora-render: cannot write " + FOLDER + "/pic.bmp: No space left on device\n");
    EXPECT_EQ(READ(FOLDER + "/pic.bmp"), OLDPICTURE);
    EXPECT_EQ(LEFTOVERS(FOLDER), "pic.bmp\n");
    // And one that fits is written there, so the disk was the only cause.
    EXPECT_EQ(RUN("--seed 1 --size 50x50 --steps 100 --out '" + FOLDER + "/pic.bmp'").CODE, 0);
    EXPECT_EQ(READ(FOLDER + "/pic.bmp").size(), 54u + 50 * 50 * 4);
}

// One run is held inside its work while a second renders to the same path
// from start to end; then the first goes on. Both succeed, and each time a
// run ends with 0 the file is that run's own picture.
TEST_F(RenderOutput, TwoRunsOnOnePathEachLeaveTheirOwnPicture) {
    ASSERT_EQ(RUN("--seed 11 --size 40x30 --steps 30000 --out '" + ROOT + "/eleven.bmp'").CODE, 0);
    ASSERT_EQ(RUN("--seed 12 --size 40x30 --steps 30000 --out '" + ROOT + "/twelve.bmp'").CODE, 0);
    const std::string ELEVEN = READ(ROOT + "/eleven.bmp"), TWELVE = READ(ROOT + "/twelve.bmp");
    ASSERT_NE(ELEVEN, TWELVE);
    const std::string TARGET = DIR + "/pic.bmp";
    for (const char* POINT : {"steps", "write"}) {
        WRITE(TARGET, OLDPICTURE);
        const pid_t FIRST = START(ARGSFOR("11", TARGET), POINT, "first");
        ASSERT_EQ(AWAIT(FIRST).KIND, 's') << POINT;
        const pid_t SECOND = START(ARGSFOR("12", TARGET), nullptr, "second");
        const ENDING SECONDEND = AWAIT(SECOND);
        EXPECT_EQ(SECONDEND.KIND, 'e');
        EXPECT_EQ(SECONDEND.CODE, 0) << READ(ROOT + "/second.err");
        EXPECT_TRUE(READ(TARGET) == TWELVE) << POINT << ": the second run's picture is not in place";
        ASSERT_EQ(kill(FIRST, SIGCONT), 0);
        const ENDING FIRSTEND = AWAIT(FIRST);
        if (FIRSTEND.KIND == 's') BURY(FIRST);
        EXPECT_EQ(FIRSTEND.KIND, 'e');
        EXPECT_EQ(FIRSTEND.CODE, 0) << READ(ROOT + "/first.err");
        EXPECT_TRUE(READ(TARGET) == ELEVEN) << POINT << ": the first run's picture is not in place";
        EXPECT_EQ(LEFTOVERS(), "pic.bmp\n") << POINT;
    }
}

// The temporary name is short, so any name that the folder takes works, up
// to the longest one of 255 bytes.
TEST_F(RenderOutput, TheLongestFileNamesWork) {
    for (const size_t LENGTH : {250u, 254u, 255u}) {
        const std::string NAME = std::string(LENGTH - 4, 'p') + ".bmp";
        WRITE(DIR + "/" + NAME, OLDPICTURE);
        const OUTCOME RESULT = RUN("--seed 3 --size 6x4 --steps 100 --out '" + DIR + "/" + NAME + "'");
        EXPECT_EQ(RESULT.CODE, 0) << LENGTH << ": " << RESULT.ERR;
        EXPECT_EQ(READ(DIR + "/" + NAME).size(), 54u + 6 * 4 * 4) << LENGTH;
        EXPECT_EQ(LEFTOVERS(), NAME + "\n");
        unlink((DIR + "/" + NAME).c_str());
    }
}

// A replaced picture keeps its permission bits; a new one follows the umask
// of the shell that started the renderer.
TEST_F(RenderOutput, PermissionBitsOfAReplacedPictureStay) {
    WRITE(DIR + "/kept.bmp", OLDPICTURE);
    ASSERT_EQ(chmod((DIR + "/kept.bmp").c_str(), 0640), 0);
    ASSERT_EQ(RUN("--seed 3 --size 6x4 --steps 100 --out '" + DIR + "/kept.bmp'", 0, "umask 077; ").CODE, 0);
    ASSERT_EQ(RUN("--seed 3 --size 6x4 --steps 100 --out '" + DIR + "/new.bmp'", 0, "umask 027; ").CODE, 0);
    struct stat KEPT, MADE;
    ASSERT_EQ(stat((DIR + "/kept.bmp").c_str(), &KEPT), 0);
    ASSERT_EQ(stat((DIR + "/new.bmp").c_str(), &MADE), 0);
    EXPECT_EQ(KEPT.st_mode & 07777, 0640u);
    EXPECT_EQ(MADE.st_mode & 07777, 0640u);
    EXPECT_NE(READ(DIR + "/kept.bmp"), OLDPICTURE);
}

}  // namespace

#endif
