#pragma once
#include <QDateTime>
#include <QElapsedTimer>

namespace engine {

// The clocks the game reads: the real-time clock (seconds since the program started; it
// keeps running while the app is in the background) and the local wall-clock time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double realtime() const = 0;
    virtual QDateTime localNow() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() { timer_.start(); }
    double realtime() const override { return timer_.nsecsElapsed() / 1e9; }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer timer_;
};

// A clock that only moves when told to: tests and tools drive it frame by frame.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::currentDateTime()) : wallStart_(start.addMSecs(-start.time().msec())) {}
    double realtime() const override { return realtime_; }
    QDateTime localNow() const override { return wallStart_.addMSecs(qint64((realtime_ + wallOffset_) * 1000.0 + 0.5)); }

    // Both clocks move on (time passes).
    void advance(double s) { realtime_ += s; }
    // Only the wall clock jumps (the user changes the device's time, or a test skips ahead).
    void jumpWall(double s) { wallOffset_ += s; }
    void setWall(const QDateTime& t) { wallStart_ = t; wallOffset_ = -realtime_; }

private:
    QDateTime wallStart_;
    double realtime_ = 0;
    double wallOffset_ = 0;
};

} // namespace engine
