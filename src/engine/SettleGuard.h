#pragma once
// One guard for all input: a control that has just appeared (a screen, a sub-panel, a dialog,
// a button shown in place of another) takes no press, click or key for a short moment.
// Without it a hurried second tap or a second Enter lands on whatever appeared under the
// finger or took the focus, and acts for a player who never saw it: the next player's word,
// the end of the talk.
//
// It watches the application's events: a widget that shows is noted with the time, and so is
// what a widget that covered it entirely uncovers as it goes away (what a closing dialog or
// sub-panel uncovers is as new to the eye as what shows). Input is compared with those notes
// as it arrives, on the engine's clock: nothing runs per frame, and on a manual clock the
// settle time is exact.
#include <QHash>
#include <QObject>

class QWidget;

namespace engine {

class Clock;

class SettleGuard : public QObject {
    Q_OBJECT
public:
    // How long a control that has just appeared ignores input, in seconds: longer than the
    // two taps of a double tap and than a dialog's opening, short enough not to be noticed
    // by someone who reads before pressing.
    static constexpr double kSettleSeconds = 0.4;

    explicit SettleGuard(const Clock& clock, QObject* parent = nullptr);
    ~SettleGuard() override;

    // Notes `widget`, and so everything in it, as having appeared just now: it takes no
    // input for `seconds` (the settle time unless told). A longer time is for a control
    // whose press cannot be undone (leaving the result); a shorter note never cuts a
    // longer one short.
    void settle(const QWidget* widget, double seconds = kSettleSeconds);
    // Whether input to `widget` is held back now: it or one of its parents appeared less
    // than the settle time ago.
    bool isSettling(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forgetSettled(double now);

    const Clock& clock_;
    // Until when each widget noted takes no input. Keys are only compared, never followed:
    // a widget gone meanwhile leaves an entry that ages out.
    QHash<const QObject*, double> settlesUntil_;
    double forgottenAt_ = 0;
};

} // namespace engine
