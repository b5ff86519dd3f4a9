// The floor for the playback benchmark: a bare Qt Widgets window of the main window's
// size with the program's two timers (33 ms, precise, and 1 s) whose ticks do nothing.
// Whatever a playing velmora costs beyond this and the audio pipeline is its own work.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(278, 231);
    window.show();
    QTimer fast;
    fast.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fast, &QTimer::timeout, [] { });
    fast.start(33);
    QTimer slow;
    QObject::connect(&slow, &QTimer::timeout, [] { });
    slow.start(1000);
    return app.exec();
}
