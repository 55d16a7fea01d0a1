// The one line that velmora and velmora-wayland end with: whatever the
// text, one line feed, at the end, and never more than the line's room.
#include <gtest/gtest.h>

#include <string>

#include "commandanswer.h"
#include "hackoptions.h"

namespace {

struct LINECASE {
    const char* NAME;
    std::string TEXT;
    size_t SIZE;
    std::string EXPECTED;  // empty: only the shape is checked
};

TEST(DisplayProgramLine, AlwaysOneLine) {
    const std::string LONGNAME(1000, 'x');
    // 2-byte characters across the cut.
    std::string WIDE;
    for (int K = 0; K < 400; ++K) WIDE += "\xC3\xA9";
    const LINECASE CASES[] = {
        {"a short text", "no output named \"DP-9\"", 512, "velmora-wayland: no output named \"DP-9\"\n"},
        {"an empty text", "", 512, "velmora-wayland: \n"},
        {"a 1000-byte output name", "no output named \"" + LONGNAME + "\"", 512, ""},
        {"exactly the room", std::string(512 - 1 - 17, 'y'), 512, "velmora-wayland: " + std::string(494, 'y') + "\n"},
        {"one byte over the room", std::string(512 - 17, 'y'), 512,
         "velmora-wayland: " + std::string(491, 'y') + "...\n"},
        {"line feeds inside", "one\ntwo\r\n", 512, "velmora-wayland: one two  \n"},
        {"characters of two bytes across the cut", WIDE, 64, ""},
        {"a room smaller than the name", "text", 16, "velmora-wayl...\n"},
    };
    for (const LINECASE& CASE : CASES) {
        std::string LINE(CASE.SIZE, '\0');
        const size_t LENGTH = DISPLAYPROGRAMLINE(LINE.data(), CASE.SIZE, HACKWAYLAND, CASE.TEXT.c_str());
        ASSERT_LE(LENGTH, CASE.SIZE) << CASE.NAME;
        LINE.resize(LENGTH);
        EXPECT_EQ(LINE.find('\n'), LENGTH - 1) << CASE.NAME;
        EXPECT_EQ(LINE.find('\r'), std::string::npos) << CASE.NAME;
        if (!CASE.EXPECTED.empty()) {
            EXPECT_EQ(LINE, CASE.EXPECTED) << CASE.NAME;
        }
        if (LENGTH < CASE.TEXT.size() + 18) {
            EXPECT_EQ(LINE.substr(LENGTH - 4), "...\n") << CASE.NAME;
            // The cut leaves no part of a character behind.
            const auto LAST = static_cast<unsigned char>(LINE[LENGTH - 5]);
            EXPECT_FALSE(LAST >= 0xC0) << CASE.NAME;
            if (CASE.TEXT == WIDE) {
                EXPECT_EQ((LENGTH - 4 - 17) % 2, 0u) << CASE.NAME;
            }
        }
    }
}

}  // namespace
