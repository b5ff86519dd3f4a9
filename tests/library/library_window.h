#pragma once
// The real main window, built offscreen once per test process as start-up builds it
// (built-in files, English texts), for tests of the library's pages.
void UseLibraryWindow();
