#pragma once
// What the user sees while the library is rebuilt from the station files: "Please
// wait... " in the status line, the connect dots and the meters hidden, and a progress
// bar along the bottom of the player page. Each step does nothing for gadgets that do
// not exist (tests and benchmarks run without the window).
#include <QString>

class RebuildProgress {
public:
    RebuildProgress();
    void SetFraction(double fraction);
    // Hides the bar, brings back the dots' and meters' normal state, and gives the
    // status line back what it showed before (a playing station's genre and rate: the
    // status update rewrites it only when the station changes).
    void Finish();

private:
    QString statusBefore;
};

// Start-up's rebuild shows the window on the player page first (unless starting
// minimised) so that the user sees the start picture while the rebuild runs.
void ShowWindowForRebuild();
