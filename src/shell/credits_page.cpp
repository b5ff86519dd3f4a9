/*
 * Fills the credits page with one label per row the first time it is built. BuildCreditsPage walks
 * fixed tables of headings, translations and tools and passes each entry to AddCreditsRow with a
 * row number. It also puts the maker's logo beside the top rows. The tool list gains an MP3 row
 * only when Mp3EncoderAvailable is 1, and every row after it moves down by one. Labels fill
 * CreditsLabels in order, and CreditsRowCount both counts them and marks the page as built.
 * CreditsClient and CreditsScrollPanel must already exist.
 */
#include "shell/credits_page.h"

#include "platform/gui/label.h"
#include "platform/gui/panel.h"
#include "platform/gui/scroll_panel.h"
#include "ui/about_page.h"
#include "ui/encoder_options.h"
#include "ui/pictures.h"

// Counts the filled slots and doubles as the built flag: any value other than 0 stops a rebuild.
int CreditsRowCount = 0;

namespace {

// A row's y is RowHeight * row + RowTop, so row 12 sits at y 194.
constexpr int RowHeight = 16;
constexpr int RowTop = 2;
constexpr int NameRowWidth = 260;
// Headings are narrower so they stop at x 193, which is where the logo panel starts.
constexpr int HeadingRowWidth = 193;

struct CreditsRow {
    int row;
    CreditsRowKind kind;
    const char* text;
};

// The rows down to the translations' end; the tools follow.
const CreditsRow Heading[] = {
    {0, CreditsHeadingRow, "Credits"},
    {2, CreditsHeadingRow, "Brightmoss Software"},
    {3, CreditsNameRow, " Programming and design"},
    {5, CreditsHeadingRow, "Brightmoss Software Logo"},
    {6, CreditsNameRow, " The Brightmoss design studio"},
    {8, CreditsHeadingRow, "VLM Artwork / Logo"},
    {9, CreditsNameRow, " The Velmora artwork team"},
    {11, CreditsHeadingRow, "Translations"},
};

const char* const Translations[] = {
    " Arabic - community translation",    " Bulgarian - community translation",  " Czech - community translation",
    " Danish - community translation",    " Dutch - community translation",      " English - Brightmoss Software",
    " Finnish - community translation",   " French - community translation",     " German - Brightmoss Software",
    " Greek - community translation",     " Hungarian - community translation",  " Italian - community translation",
    " Korean - community translation",    " Lithuanian - community translation", " Norwegian - community translation",
    " Polish - community translation",    " Romanian - community translation",   " Russian - community translation",
    " Serbian - community translation",   " Slovak - community translation",     " Spanish & Catalan - community",
    "          translation teams",        " Swedish - community translation",    " Turkish - community translation",
    " Ukrainian - community translation",
};
// The 25 translation entries take rows 12 to 36, with Spanish and Catalan spread over two. Row 37
// stays blank, and the Tools heading is on row 38.
constexpr int FirstTranslationRow = 12;
constexpr int ToolsHeadingRow = 38;

const char* const Tools[] = {
    " Qt 6 - The Qt Company and others", " libcurl - Daniel Stenberg et al.", " libpng - PNG Development Group",
    " GStreamer - the GStreamer team",   " libjpeg - Independent JPEG Group", " zlib - J. Gailly and M. Adler",
};
const char* const Mp3Tool = " LAME - the LAME project (MP3)";
const char* const LaterTools[] = {
    " Ogg Vorbis - Xiph.Org Foundation",
    " libsecret - The GNOME Project",
    " minizip - Gilles Vollant (zip)",
};
// The six fixed tools take rows 39 to 44, and the MP3 row, when present, takes row 45.
constexpr int LastFixedToolRow = 44;
constexpr int Mp3ToolRow = 45;

void MakeLogoPanel()
{
    // Makes the panel once, and a later call keeps the existing one.
    if (CreditsLogoPanel)
        return;
    // The panel's top is row 2's y (34), and at 80 high it spans rows 2 to 6 beside the narrower
    // headings.
    CreditsLogoPanel = new gui::Panel(CreditsClient, "CreditsLogoPanel", QRect(193, RowHeight * 2 + RowTop, 59, 80));
    CreditsLogoPanel->SetPicture(LoadBuiltInImage("vlm_bms80.jpg"), gui::PictureMode::Fit);
    CreditsLogoPanel->SetLocks(true, true, true, true);
}

}  // namespace

int AddCreditsRow(const QString& text, int kind, int row)
{
    // Once every label slot is used, any further row is dropped without notice, and the result is
    // 0 either way.
    if (CreditsRowCount >= CreditsLabelSlots)
        return 0;
    const bool heading = kind == CreditsHeadingRow;
    const QRect rect(0, RowHeight * row + RowTop, heading ? HeadingRowWidth : NameRowWidth, RowHeight);
    // Heading rows are bold, and each label's name carries its row number.
    auto* label = new gui::Label(CreditsClient, QString("CreditsRow%1").arg(row), rect, gui::Align::Left, heading);
    // A leading blank is added to every text, on top of any blank the table entry already holds.
    label->SetText(" " + text);
    label->SetMouseReport(gui::MouseReport::Buttons);
    label->SetLocks(true, true, true, true);
    CreditsLabels[CreditsRowCount] = label;
    ++CreditsRowCount;
    return 0;
}

int BuildCreditsPage()
{
    // Only the first call builds; any later call returns at once because the count is no longer 0.
    if (CreditsRowCount != 0)
        return 0;
    CreditsRowCount = 0;
    AddCreditsRow(Heading[0].text, Heading[0].kind, Heading[0].row);
    AddCreditsRow(Heading[1].text, Heading[1].kind, Heading[1].row);
    MakeLogoPanel();
    for (size_t i = 2; i < std::size(Heading); ++i)
        AddCreditsRow(Heading[i].text, Heading[i].kind, Heading[i].row);
    for (size_t i = 0; i < std::size(Translations); ++i)
        AddCreditsRow(Translations[i], CreditsNameRow, FirstTranslationRow + int(i));
    AddCreditsRow("Tools", CreditsHeadingRow, ToolsHeadingRow);
    for (size_t i = 0; i < std::size(Tools); ++i)
        AddCreditsRow(Tools[i], CreditsNameRow, ToolsHeadingRow + 1 + int(i));
    int last = LastFixedToolRow;
    if (Mp3EncoderAvailable == 1) {
        AddCreditsRow(Mp3Tool, CreditsNameRow, Mp3ToolRow);
        last = Mp3ToolRow;
    }
    for (size_t i = 0; i < std::size(LaterTools); ++i)
        AddCreditsRow(LaterTools[i], CreditsNameRow, last + 1 + int(i));
    AddCreditsRow("Dedication", CreditsHeadingRow, last + 5);
    AddCreditsRow(" For everyone who keeps the radio on", CreditsNameRow, last + 6);
    AddCreditsRow(" ", CreditsNameRow, last + 7);
    // Sizes the client to the rows just made.
    CreditsScrollPanel->FitClientToContents();
    return 0;
}
