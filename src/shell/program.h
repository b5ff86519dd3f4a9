#pragma once
// The program's frame: entry, start-up in its fixed order, and the one exit.

int ProgramEntry(int argc, char** argv);
[[noreturn]] void MainProgram();
[[noreturn]] void ExitApplication();
