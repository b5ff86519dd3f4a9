// The editor's URL list: the count row first and selected after every change.
#include "library/station_editor.h"

#include "ui/editor_page.h"

namespace {
const QString BareScheme = QStringLiteral("http://");
constexpr int CountRow = 0;
}  // namespace

// Rebuilds the combo from scratch: row 0 holds the URL count as text and each later row one URL
// with control characters removed and blanks trimmed, so two URLs give the rows "2", first,
// second.
void SetEditorUrls(const QStringList& urls)
{
    EditorUrlCombo->ClearRows();
    EditorUrlCombo->AddRow(QString::number(urls.size()));
    for (const QString& url : urls)
        EditorUrlCombo->AddRow(WithoutControlCharacters(url).trimmed());
    EditorUrlCombo->Select(CountRow);
}

QStringList EditorUrls()
{
    QStringList urls;
    // Starts after the count row, so the count never comes back as a URL.
    for (int row = CountRow + 1; row < EditorUrlCombo->RowCount(); ++row)
        urls << EditorUrlCombo->RowText(row);
    return urls;
}

void AddEditorUrl()
{
    const QString url = EditorNewUrlField->Text().trimmed();
    // A field left empty or holding only the bare scheme adds nothing and keeps its text.
    if (url.isEmpty() || url == BareScheme)
        return;
    SetEditorUrls(EditorUrls() << url);
    EditorNewUrlField->SetText(QString());
}

void RemoveEditorUrl()
{
    const int row = EditorUrlCombo->Selected();
    if (row == CountRow) {
        // Selecting the count row and removing clears every URL.
        SetEditorUrls({});
    } else if (row > CountRow) {
        QStringList urls = EditorUrls();
        // URL rows start at combo row 1, so combo row 3 is list index 2; a selection below row 0
        // matches neither branch and removes nothing.
        urls.removeAt(row - 1);
        SetEditorUrls(urls);
    }
}
