// The floor of the playback benchmark: what a plain Qt Widgets window costs when it shows
// what the player page shows, with none of velmora's own work. A 30 Hz precise timer, as
// the player's fast tick, and on each tick:
//   idle    nothing;
//   meters  two 10 x 15 children change picture (style 0's level meters);
//   canvas  a 274 x 87 child changes picture (a style that redraws the whole canvas).
// The pictures are made once, so every tick costs only Qt's paint and the flush to X.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kTickMs = 33;

class Flipper : public QWidget {
public:
    Flipper(QWidget* parent, QRect area)
        : QWidget(parent)
    {
        setGeometry(area);
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (int i = 0; i < int(pictures.size()); ++i) {
            pictures[i] = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            pictures[i].fill(QColor::fromHsv(i * 120, 200, 200));
        }
    }
    void Flip()
    {
        shown = (shown + 1) % int(pictures.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, pictures[shown]); }

private:
    std::array<QImage, 3> pictures;
    int shown = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "meters";
    QWidget window;
    window.resize(278, 231);
    std::vector<Flipper*> flippers;
    if (std::strcmp(mode, "meters") == 0) {
        flippers.push_back(new Flipper(&window, QRect(206, 158, 10, 15)));
        flippers.push_back(new Flipper(&window, QRect(218, 158, 10, 15)));
    } else if (std::strcmp(mode, "canvas") == 0) {
        flippers.push_back(new Flipper(&window, QRect(2, 2, 274, 87)));
    }
    window.show();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&flippers] {
        for (Flipper* f : flippers)
            f->Flip();
    });
    tick.start(kTickMs);
    return app.exec();
}
