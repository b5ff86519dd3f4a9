#include "shell/program.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "ui/main_window.h"
#include <cstdlib>

int ProgramEntry(int argc, char** argv)
{
    gui::InitGui(argc, argv);
    MainProgram();
}

void MainProgram()
{
    MainWindow = new gui::Window("MainWindow", " Velmora", QRect(100, 100, 278, 154));
    MainWindow->Show(true);
    for (;;) {
        gui::Event e = gui::WaitEvent();
        if (e.kind == gui::EventKind::WindowClose)
            ExitApplication();
    }
}

void ExitApplication()
{
    std::exit(0);
}
