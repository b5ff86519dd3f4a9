// Test programs run with a QApplication (offscreen), as the program itself does.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Under LeakSanitizer, what the system libraries keep until exit is not ours: the list
// is tests/lsan.supp, built in here (the program runner hands the file itself to the
// programs it starts).
extern "C" const char* __lsan_default_suppressions()
{
    return
#include "lsan_suppressions.inc"
        ;
}

namespace {
void SetIfUnset(const char* name, const char* value)
{
    if (!std::getenv(name))
        setenv(name, value, 0);
}
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    SetIfUnset("QT_QPA_PLATFORM", "offscreen");
    SetIfUnset("VELMORA_AUDIO_SINK", "fakesink sync=true");
    SetIfUnset("VELMORA_SOURCE_DIR", VELMORA_TEST_SOURCE_DIR);
    SetIfUnset("VELMORA_BINARY_DIR", VELMORA_TEST_BINARY_DIR);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
