// Links handed to the desktop: characters a strict parse refuses are written as the
// user meant them, an escape that is one stays, and a text with no scheme opens nothing.
#include "platform/desktop/open_url.h"

#include "support/link_catcher.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char* link;
    const char* opened;  // nullptr: nothing opens
};

const LinkCase cases[] = {
    {"https://dl.example/get?a=1|2", "https://dl.example/get?a=1%7C2"},
    {"https://dl.example/files/100%", "https://dl.example/files/100%25"},
    {"http://www.example.org/index.php?genre=rock|pop", "http://www.example.org/index.php?genre=rock%7Cpop"},
    {"https://h.example/a^b{c}\"d\"", "https://h.example/a%5Eb%7Bc%7D%22d%22"},
    {"https://h.example/<x>\\`y", "https://h.example/%3Cx%3E%5C%60y"},
    {"https://h.example/a b", "https://h.example/a%20b"},
    {"https://h.example/a%20b%2?q=50%%7c", "https://h.example/a%20b%252?q=50%25%7C"},
    {"https://h.example/%e4?q=%C3%A4", "https://h.example/%E4?q=%C3%A4"},
    {"mailto:radio@example.org?subject=a|b", "mailto:radio@example.org?subject=a%7Cb"},
    {"file:///tmp/a%20b", "file:///tmp/a%20b"},
    {"www.example.org/no-scheme", nullptr},
    {"", nullptr},
};

TEST(OpenUrl, RefusedCharactersAreEscapedAndEscapesKept)
{
    for (const LinkCase& c : cases) {
        testsupport::LinkCatcher links;
        const bool opened = desktop::OpenUrl(QString::fromUtf8(c.link));
        if (!c.opened) {
            EXPECT_FALSE(opened) << c.link;
            EXPECT_TRUE(links.opened.isEmpty()) << c.link;
            continue;
        }
        EXPECT_TRUE(opened) << c.link;
        EXPECT_EQ(links.opened, QStringList{QString::fromUtf8(c.opened)}) << c.link;
    }
}

}  // namespace
