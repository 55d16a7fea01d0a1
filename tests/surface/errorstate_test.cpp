// The per-thread error state and the location scopes.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "errorstate.h"

namespace {

// SEEN is filled while this function's own location is in force, because the caller's is back once
// it returns.
void INNERPROCEDURE(std::string& SEEN) {
    NAMELOCATION("Inner", "INNER");
    SEEN = std::string(THREADERRORSTATE().MODULE) + "::" + THREADERRORSTATE().PROCEDURE;
}

TEST(ErrorState, LocationComesBackOnReturn) {
    const ERRORSTATE BEFORE = THREADERRORSTATE();
    std::string SEEN;
    {
        NAMELOCATION("Velmora", "");
        INNERPROCEDURE(SEEN);
        EXPECT_STREQ(THREADERRORSTATE().MODULE, "Velmora");
        EXPECT_STREQ(THREADERRORSTATE().PROCEDURE, "");
    }
    EXPECT_EQ(SEEN, "Inner::INNER");
    // These compare pointers, not text: the block must put back the very values held before it,
    // null included.
    EXPECT_EQ(THREADERRORSTATE().MODULE, BEFORE.MODULE);
    EXPECT_EQ(THREADERRORSTATE().PROCEDURE, BEFORE.PROCEDURE);
}

TEST(ErrorState, EachThreadHasItsOwn) {
    NAMELOCATION("Main", "MAIN");
    THREADERRORSTATE().ERRORNUMBER = 5;
    // Starting values that a new thread's state must overwrite, so the checks for 0 and null
    // cannot pass by accident.
    ERRORSTATE OTHER = {-1, "x", "y"};
    std::thread([&OTHER] { OTHER = THREADERRORSTATE(); }).join();
    EXPECT_EQ(OTHER.ERRORNUMBER, 0);
    EXPECT_EQ(OTHER.MODULE, nullptr);
    EXPECT_EQ(OTHER.PROCEDURE, nullptr);
    EXPECT_EQ(THREADERRORSTATE().ERRORNUMBER, 5);
    EXPECT_STREQ(THREADERRORSTATE().MODULE, "Main");
    // Later tests may run on this same thread, so the number is cleared by hand.
    THREADERRORSTATE().ERRORNUMBER = 0;
}

}  // namespace
