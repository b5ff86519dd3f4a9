// A user translation file "vlm_translations.txt", loaded for the language its first
// byte names (0..26: the built-in ones, the custom one and one beyond).
#include "fuzz_support.h"

#include "settings/embedded_files.h"
#include "settings/language_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterScratchFolder();
    RegisterEmbeddedFiles();
    if (size == 0)
        return 0;
    const int language = data[0] % 27;
    if (!fuzz::WriteFile(QStringLiteral("vlm_translations.txt"), fuzz::Bytes(data + 1, size - 1)))
        return 0;
    LoadLanguageTexts(language);
    // Every look-up, inside the tables or past their ends, gives a text.
    for (int index = -1; index < 40; ++index) {
        Txt(ErrorTexts, index);
        Txt(OptionTexts, index);
        GenreText(index);
    }
    return 0;
}
