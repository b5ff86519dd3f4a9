// The floor of the start-up benchmark: a plain Qt Widgets window of the main window's
// size that shows itself, timed by the same stopwatch as velmora (VELMORA_STARTUP_PROBE).
#include "platform/gui/startup_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    gui::ArmStartupProbe();
    QWidget window;
    window.resize(278, 231);
    window.show();
    return app.exec();
}
