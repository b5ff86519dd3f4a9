/*
 * Turns arbitrary text into a test-case name made only of letters, digits and underscores. Each
 * run of other characters becomes a single "_" between kept characters, never at either end, and
 * "empty" stands in when nothing is kept, e.g. "  a-b " gives "a_b".
 */
#include "support/case_name.h"

#include <cctype>

namespace testsupport {

std::string CaseName(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char ch : text) {
        // The cast keeps negative char values away from isalnum, where they are undefined.
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            // A gap before the first kept character adds nothing; a trailing gap is never written
            // because "_" is only added before the next kept character.
            if (gap && !name.empty())
                name += '_';
            name += ch;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "empty" : name;
}

}  // namespace testsupport
