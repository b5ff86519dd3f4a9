#pragma once
// Timers that post ticks into the program's event queue.
//
// Like the platform's timer messages, ticks coalesce: while one tick of a timer waits
// in the queue, further expiries are dropped, so a slow handler never finds a flood
// of stale ticks afterwards.
#include <QObject>
#include <memory>

class QTimer;

namespace gui {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(int everyMs);
    ~Timer() override;

    void Stop();
    // Ticks again, the first one a period from now; a running timer is left as it is.
    void Start();
    bool IsRunning() const;

    // Called by the queue when a tick of the timer with this address is handed out.
    static void TickTaken(const void* timer);

private:
    void Expired();

    int periodMs;
    bool tickPending = false;
    QTimer* timer;
};

}  // namespace gui
