#pragma once
// The first-run check that follows the start: in a program folder without "stations",
// the station library is fetched once a month, then the start's page is shown.

// editorStarted: the command line named a file for the editor; the editor page it
// opened stays up after the download.
void FirstRunCheck(bool editorStarted);
