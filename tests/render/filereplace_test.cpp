// Replacing a file, in process: the temporary file's name and how it is
// made, what is refused, and what the target holds at each point.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "filereplace.h"
#include "tempname.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The characters that can end the folder part of a path. The colon counts because "C:pic.bmp"
// names a file in the current folder of drive C.
const char* const SEPARATORS = "/\\:";
#else
const char* const SEPARATORS = "/";
#endif

// Gives each test a new, empty folder of its own, so COUNTENTRIES can prove that no temporary file
// was left behind.
class FileReplace : public ::testing::Test {
protected:
    std::string DIR;

    void SetUp() override {
        const fs::path BASE = fs::temp_directory_path();
        // create_directory returns false without an error when the name is already a folder; the
        // loop then goes on with the next nonce. A real error ends SetUp at the assertion below
        // and leaves DIR empty. The remainder keeps the number in the name to ten digits at most.
        for (uint64_t NONCE = FRESHNONCE();; NONCE = NEXTNONCE(NONCE)) {
            const fs::path TRY = BASE / ("velmora-filereplace-test-" + std::to_string(NONCE % 1000000007u));
            std::error_code FAULT;
            if (fs::create_directory(TRY, FAULT)) {
                DIR = TRY.string();
                break;
            }
            ASSERT_FALSE(FAULT) << FAULT.message();
        }
    }

    void TearDown() override {
        std::error_code FAULT;
        // DIR is empty when SetUp failed, and then there is nothing to remove. The overload with
        // an error code keeps a failed removal from throwing out of TearDown.
        if (!DIR.empty()) fs::remove_all(DIR, FAULT);
    }

    std::string PATH(const std::string& NAME) const { return (fs::path(DIR) / NAME).string(); }

    // A file that cannot be opened reads as "", the same as an empty one, so tests compare with
    // text that is not empty.
    static std::string READ(const std::string& PATH) {
        std::ifstream IN(PATH, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
    }

    static void WRITE(const std::string& PATH, const std::string& TEXT) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the next line of a test runs.
        std::ofstream(PATH, std::ios::binary) << TEXT;
    }

    size_t COUNTENTRIES() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(DIR), fs::directory_iterator()));
    }
};

// The normal order of calls: open, write as often as needed, finish. The content arrives in two
// pieces, which must be joined in order.
TEST_F(FileReplace, TheTargetChangesOnlyWhenTheNewFileIsComplete) {
    const std::string TARGET = PATH("pic.bmp");
    WRITE(TARGET, "the old picture");
    std::string MESSAGE;
    ASSERT_EQ(OPENREPLACEMENT(TARGET, 77, MESSAGE), 0) << MESSAGE;
    EXPECT_EQ(REPLACEMENTTEMPPATH(), TEMPPATHBESIDE(TARGET, 77, SEPARATORS));
    ASSERT_EQ(WRITEREPLACEMENT("the new", 7, MESSAGE), 0) << MESSAGE;
    ASSERT_EQ(WRITEREPLACEMENT(" picture", 8, MESSAGE), 0) << MESSAGE;
    // Both names exist between the last write and the finish: the target with its old content and
    // the temporary file beside it.
    EXPECT_EQ(READ(TARGET), "the old picture");
    EXPECT_TRUE(fs::exists(TEMPPATHBESIDE(TARGET, 77, SEPARATORS)));
    ASSERT_EQ(FINISHREPLACEMENT(MESSAGE), 0) << MESSAGE;
    EXPECT_EQ(READ(TARGET), "the new picture");
    EXPECT_EQ(REPLACEMENTTEMPPATH(), "");
    // One entry means that the temporary name is gone and just the target remains.
    EXPECT_EQ(COUNTENTRIES(), 1u);
}

TEST_F(FileReplace, DroppingLeavesTheTargetAsItWas) {
    const std::string TARGET = PATH("pic.bmp");
    WRITE(TARGET, "the old picture");
    std::string MESSAGE;
    ASSERT_EQ(OPENREPLACEMENT(TARGET, 5, MESSAGE), 0) << MESSAGE;
    ASSERT_EQ(WRITEREPLACEMENT("half", 4, MESSAGE), 0) << MESSAGE;
    // Ends a replacement in place of FINISHREPLACEMENT, after part of the content has been
    // written.
    DROPREPLACEMENT();
    EXPECT_EQ(READ(TARGET), "the old picture");
    EXPECT_EQ(COUNTENTRIES(), 1u);
}

// Whatever holds a name, the new file goes to the next name and nothing
// that was there is opened or changed.
TEST_F(FileReplace, NamesThatExistAreSkippedAndLeftAlone) {
    const std::string TARGET = PATH("pic.bmp");
    const uint64_t FIRST = 1234;
    // NAME1 to NAME4 are the names tried in turn from nonce FIRST, each nonce derived from the one
    // before. They are occupied in different ways: a file, a folder, and then links or another
    // file.
    const std::string NAME1 = TEMPPATHBESIDE(TARGET, FIRST, SEPARATORS);
    const std::string NAME2 = TEMPPATHBESIDE(TARGET, NEXTNONCE(FIRST), SEPARATORS);
    const std::string NAME3 = TEMPPATHBESIDE(TARGET, NEXTNONCE(NEXTNONCE(FIRST)), SEPARATORS);
    const std::string NAME4 = TEMPPATHBESIDE(TARGET, NEXTNONCE(NEXTNONCE(NEXTNONCE(FIRST))), SEPARATORS);
    WRITE(NAME1, "someone's file");
    fs::create_directory(NAME2);
    WRITE(PATH(".velmora-render-victim"), "victim");
#ifdef _WIN32
    WRITE(NAME3, "another file");
#else
    // A link to a file, and one that points nowhere: opening either without
    // care would write into the victim or create it.
    ASSERT_EQ(symlink(PATH(".velmora-render-victim").c_str(), NAME3.c_str()), 0);
#endif
    std::string MESSAGE;
#ifdef _WIN32
    // Here NAME3 is an ordinary file and NAME4 is free, so the fourth name is expected.
    const std::string EXPECTED = NAME4;
#else
    // A link to nothing still occupies its name, though a check that follows links, such as
    // fs::exists, would report it as absent. So the fifth name is expected here.
    ASSERT_EQ(symlink(PATH("nowhere").c_str(), NAME4.c_str()), 0);
    const std::string EXPECTED = TEMPPATHBESIDE(TARGET, NEXTNONCE(NEXTNONCE(NEXTNONCE(NEXTNONCE(FIRST)))), SEPARATORS);
#endif
    ASSERT_EQ(OPENREPLACEMENT(TARGET, FIRST, MESSAGE), 0) << MESSAGE;
    EXPECT_EQ(REPLACEMENTTEMPPATH(), EXPECTED);
    ASSERT_EQ(WRITEREPLACEMENT("picture", 7, MESSAGE), 0) << MESSAGE;
    ASSERT_EQ(FINISHREPLACEMENT(MESSAGE), 0) << MESSAGE;
    EXPECT_EQ(READ(TARGET), "picture");
    EXPECT_EQ(READ(NAME1), "someone's file");
    EXPECT_TRUE(fs::is_directory(NAME2));
    EXPECT_TRUE(fs::is_empty(NAME2));
    EXPECT_EQ(READ(PATH(".velmora-render-victim")), "victim");
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(NAME3));
    EXPECT_TRUE(fs::is_symlink(NAME4));
    EXPECT_FALSE(fs::exists(PATH("nowhere")));
#endif
    EXPECT_FALSE(fs::exists(EXPECTED));
}

// After a refusal no replacement may be open: the temporary path is empty, and the folder "album"
// stays the single entry.
TEST_F(FileReplace, RefusesAFolderAndAFolderThatIsNotThere) {
    const std::string FOLDER = PATH("album");
    fs::create_directory(FOLDER);
    std::string MESSAGE;
    EXPECT_EQ(OPENREPLACEMENT(FOLDER, 1, MESSAGE), -1);
    EXPECT_EQ(MESSAGE, "cannot write " + FOLDER + ": it is a folder, and --out must name a regular file or a new one");
    EXPECT_TRUE(fs::is_empty(FOLDER));

    const std::string NOWHERE = PATH("none") + SEPARATORS[0] + "pic.bmp";
    EXPECT_EQ(OPENREPLACEMENT(NOWHERE, 1, MESSAGE), -1);
    const std::string LEAD = "cannot create a temporary file in the folder of " + NOWHERE + ": ";
    // rfind with position 0 tests for a prefix. What follows is the system's own text, which
    // differs between platforms, so just its presence is checked, by length.
    EXPECT_EQ(MESSAGE.rfind(LEAD, 0), 0u) << MESSAGE;
    EXPECT_GT(MESSAGE.size(), LEAD.size() + 5) << "the system's text for the error is missing";
    EXPECT_EQ(REPLACEMENTTEMPPATH(), "");
    EXPECT_EQ(COUNTENTRIES(), 1u);
}

#ifndef _WIN32

// The kind is judged by what a link leads to, so the link to /dev/null is reported as a device.
// The two entries counted at the end are the pipe and the link themselves.
TEST_F(FileReplace, RefusesDevicesPipesAndLinksToThem) {
    ASSERT_EQ(mkfifo(PATH("pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", PATH("link").c_str()), 0);
    const struct {
        std::string TARGET;
        const char* KIND;
    } CASES[] = {
        {"/dev/null", "a device"},
        {"/dev/full", "a device"},
        {PATH("pipe"), "a pipe"},
        {PATH("link"), "a device"},
        {DIR + "/.", "a folder"},
    };
    for (const auto& CASE : CASES) {
        std::string MESSAGE;
        EXPECT_EQ(OPENREPLACEMENT(CASE.TARGET, 9, MESSAGE), -1) << CASE.TARGET;
        EXPECT_EQ(MESSAGE, "cannot write " + CASE.TARGET + ": it is " + CASE.KIND +
                               ", and --out must name a regular file or a new one");
        EXPECT_EQ(REPLACEMENTTEMPPATH(), "");
    }
    EXPECT_EQ(COUNTENTRIES(), 2u);
    // The refusal comes without a temporary file beside the device.
    EXPECT_FALSE(fs::exists(TEMPPATHBESIDE("/dev/null", 9, "/")));
}

// Returns 07777 when stat fails. No case below expects that value, so a missing file shows up as a
// mismatch.
mode_t MODEOF(const std::string& PATH) {
    struct stat INFO;
    return stat(PATH.c_str(), &INFO) == 0 ? INFO.st_mode & 07777 : 07777;
}

// A replaced file keeps its bits, even when they forbid writing; a new file
// gets the umask as any new file does.
TEST_F(FileReplace, KeepsTheBitsOfAReplacedFile) {
    // A new file gets 0666 without the bits of the umask: 022 gives 0644 and 027 gives 0640. The
    // row with 0604 and umask 077 shows that kept bits do not pass through the umask, which would
    // have cut them to 0600.
    const struct {
        mode_t BEFORE;  // 0: no file before
        mode_t UMASK;
        mode_t AFTER;
    } CASES[] = {
        {0640, 022, 0640}, {0444, 022, 0444}, {0604, 077, 0604}, {0, 022, 0644}, {0, 027, 0640}, {0, 0, 0666},
    };
    int32_t NUMBER = 0;
    for (const auto& CASE : CASES) {
        // A new name for each case; otherwise the file of an earlier case would count as the one
        // to be replaced.
        const std::string TARGET = PATH("pic" + std::to_string(NUMBER++) + ".bmp");
        if (CASE.BEFORE != 0) {
            WRITE(TARGET, "old");
            ASSERT_EQ(chmod(TARGET.c_str(), CASE.BEFORE), 0);
        }
        // The umask belongs to the whole process, so it is changed just around the open and put
        // back before an assertion can leave the test. A new file's bits must therefore be settled
        // by the umask in force during OPENREPLACEMENT.
        const mode_t SAVED = umask(CASE.UMASK);
        std::string MESSAGE;
        const int32_t OPENED = OPENREPLACEMENT(TARGET, 3, MESSAGE);
        umask(SAVED);
        ASSERT_EQ(OPENED, 0) << MESSAGE;
        ASSERT_EQ(WRITEREPLACEMENT("new", 3, MESSAGE), 0) << MESSAGE;
        ASSERT_EQ(FINISHREPLACEMENT(MESSAGE), 0) << MESSAGE;
        EXPECT_EQ(READ(TARGET), "new");
        EXPECT_EQ(MODEOF(TARGET), CASE.AFTER) << std::oct << CASE.BEFORE << " " << CASE.UMASK;
    }
}

// A link named as the target is replaced; what it points to stays.
TEST_F(FileReplace, ReplacesALinkWithoutWritingThroughIt) {
    WRITE(PATH("victim"), "victim");
    ASSERT_EQ(symlink(PATH("victim").c_str(), PATH("pic.bmp").c_str()), 0);
    std::string MESSAGE;
    ASSERT_EQ(OPENREPLACEMENT(PATH("pic.bmp"), 3, MESSAGE), 0) << MESSAGE;
    ASSERT_EQ(WRITEREPLACEMENT("new", 3, MESSAGE), 0) << MESSAGE;
    ASSERT_EQ(FINISHREPLACEMENT(MESSAGE), 0) << MESSAGE;
    // The name now holds a regular file: the link itself was replaced.
    EXPECT_FALSE(fs::is_symlink(PATH("pic.bmp")));
    EXPECT_EQ(READ(PATH("pic.bmp")), "new");
    EXPECT_EQ(READ(PATH("victim")), "victim");
}

#endif

}  // namespace
