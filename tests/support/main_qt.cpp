// Test programs run with a QApplication (offscreen), as the program itself does.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Under LeakSanitizer, what the system libraries keep until exit is not ours; the same
// list is tests/lsan.supp, which the program runner hands to the programs it starts.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgstreamer-1.0.so\n"
           "leak:libgstbase-1.0.so\nleak:libfontconfig.so\nleak:libdbus-1.so\nleak:libsoup-2.4.so\n"
           "leak:libgnutls.so\nleak:libp11-kit.so\nleak:libsecret-1.so\n";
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
