// The dependency file's text, name by name. Expected lines are written by hand from GCC's
// -MD rules (libcpp's mkdeps.cc): a space, tab or '#' takes a backslash and doubles the
// backslashes before it, '$' becomes "$$"; ':' is escaped as Make, Ninja and CMake read it.
#include "picture/output/depfile.h"

#include <gtest/gtest.h>

TEST(DepfileTest, EachNameEscapedAsMakeAndNinjaReadIt)
{
    struct Case { std::string input; std::string written; };
    const Case cases[] = {
        {"icons/arrow.png", "icons/arrow.png"},
        {"my pic.png", "my\\ pic.png"},
        {"tab\there.png", "tab\\\there.png"},
        {"#1.png", "\\#1.png"},
        {"cost$5.png", "cost$$5.png"},
        {"c:d.png", "c\\:d.png"},
        {"back\\ slash.png", "back\\\\\\ slash.png"},     // one backslash before a space: three and the space
        {"two\\\\ back.png", "two\\\\\\\\\\ back.png"},   // two: five
        {"dir\\name.png", "dir\\name.png"},               // a backslash before anything else stays one
        {"end\\", "end\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Depfile depfile = makeDepfile({"out.h"}, {c.input});
        EXPECT_EQ(depfile.problem, "");
        EXPECT_EQ(depfile.text, "out.h: " + c.written + "\n");
    }
}

TEST(DepfileTest, EveryOutputBeforeTheColonAndEveryInputAfter)
{
    EXPECT_EQ(makeDepfile({"icons.h", "a b.png"}, {"a.png", "b.png"}).text, "icons.h a\\ b.png: a.png b.png\n");
}

TEST(DepfileTest, ANameWithALineEndIsRefused)
{
    for (const std::string name : {"line\nend.png", "carriage\rreturn.png"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(makeDepfile({"out.h"}, {name}).problem, "");
        EXPECT_NE(makeDepfile({name}, {"in.png"}).problem, "");
        EXPECT_EQ(makeDepfile({name}, {"in.png"}).text, "");
    }
}
