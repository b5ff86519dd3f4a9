#pragma once
// Hands the shell's pages, window, tray, exit and web-search menu, and playback's
// station calls, to the subsystems below (library/shell_requests.h). Start-up calls it
// first thing; so do the tests that build the window.
void InstallShellRequests();
