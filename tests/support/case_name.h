#pragma once
// Names of parameterised cases, so that ctest lists "Bytes/TagText.Decodes/Ascii"
// rather than a byte dump.
#include <string>
#include <string_view>

namespace testsupport {

// Letters and digits as they are, every other run of characters one "_" (none at the
// ends); "empty" when nothing is left.
std::string CaseName(std::string_view text);

}  // namespace testsupport
