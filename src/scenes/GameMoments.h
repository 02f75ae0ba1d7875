#pragma once
// The layout's additions that make a round's big moments land: the talk's dial (a ring
// that empties with the time left, warns, pulses and ticks at the end), where the reveal
// stands (n / N), who speaks first, and the result's headline with its rows coming in one
// after another. They watch the screens' views and presenters; none of them changes what a
// screen does.
#include <QLabel>
#include <QList>
#include <QPointer>

#include "engine/Component.h"
#include "screens/SelectWolfPresenter.h"
#include "screens/ShowThemePresenter.h"
#include "screens/TalkDialLook.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/FadeBox.h"
#include "screens/ui/Widgets.h"

// Drives the talk's dial from the countdown, once per frame. The ring moves in steps of a
// third of a second (a degree or two at any talk length, so it reads as smooth) and so
// repaints only a few times a second; the pulse of the last seconds asks for full frames.
class TalkDial : public engine::Component {
    Q_OBJECT
public:
    static constexpr float RingStepSeconds = 1.0f / 3.0f;
    TalkDial(TalkPresenter* talk, ui::Dial* dial) : talk(talk), dial(dial) {}
    float FullSeconds() const { return full.seconds(); }

protected:
    void onEnable() override;
    void update() override;

private:
    QPointer<TalkPresenter> talk;
    QPointer<ui::Dial> dial;
    talkdial::FullRing full;
    float last = 0;     // the time left at the previous frame
    float ringAt = 0;   // the time left the ring shows
};

// "n / N" on the ready and learn sub-panels: which player of how many; and the ready card,
// which holds the keyboard focus as the device is handed on, named after whose turn it is.
class RevealProgress : public engine::Component {
    Q_OBJECT
public:
    RevealProgress(ShowThemeView* view, QList<QLabel*> labels, QWidget* card) : view(view), card(card)
    {
        for (QLabel* l : labels) this->labels << l;
    }

protected:
    void awake() override;

private:
    QPointer<ShowThemeView> view;
    QList<QPointer<QLabel>> labels;
    QPointer<QWidget> card;
};

// Names who begins the talk when the game start sub-panel comes up: a player drawn from
// the global generator at that moment, after the roles and the question were drawn, so
// those stay what a seed gives.
class FirstSpeaker : public engine::Component {
    Q_OBJECT
public:
    FirstSpeaker(ShowThemeView* view, QLabel* name) : view(view), name(name) {}
    int FirstSpeakerNo() const { return playerNo; }

protected:
    void awake() override;

private:
    QPointer<ShowThemeView> view;
    QPointer<QLabel> name;
    int playerNo = 0;
};

// The result's headline (the two words, which was the wolves', the wolves' names) and the
// short sequence in which it and the rows come in, with a sting; a tap shows all at once.
class ResultReveal : public engine::Component {
    Q_OBJECT
public:
    struct Parts {
        ui::Image* headline = nullptr;
        QLabel* wolfWord = nullptr;
        QLabel* citizenWord = nullptr;
        QLabel* wolfReading = nullptr;   // the words' readings, shown above them
        QLabel* citizenReading = nullptr;
        ui::FadeBox* wolves = nullptr;   // the line with the wolves' names
        QLabel* wolfNames = nullptr;
    };
    // The whole sequence, whatever the number of rows, ends by this time.
    static constexpr double HeadlineSeconds = 0.3;
    static constexpr double WolvesAt = 0.25;
    static constexpr double RowsAt = 0.45;
    static constexpr double RowsSpread = 0.9;
    static constexpr double FadeSeconds = 0.2;
    static constexpr double TotalSeconds = RowsAt + RowsSpread + FadeSeconds;

    ResultReveal(ResultView* view, const Parts& parts);
    bool IsPlaying() const { return playing; }
    void Skip();

protected:
    void awake() override;
    void update() override;
    void onDisable() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillHeadline();
    // The rows gathered and the opening picture set.
    void stage();
    void begin();
    void show(double t);
    void finish();

    QPointer<ResultView> view;
    Parts parts;
    QList<QPointer<QWidget>> rows;
    double elapsed = 0;
    bool playing = false;
};

// The result's ways out (OK, retry) wait a while before they take a press, dimmed until
// they do: a press that leaves the result cannot be undone, and the group has only just
// seen it. Held back by the settle guard, so only a player's input waits.
class LeaveWhenRead : public engine::Component {
    Q_OBJECT
public:
    static constexpr double WaitSeconds = 1.0;
    explicit LeaveWhenRead(QList<QAbstractButton*> ways) : ways(ways.begin(), ways.end()) {}
    bool IsWaiting() const { return waiting; }

protected:
    void onEnable() override;
    void update() override;

private:
    QList<QPointer<QAbstractButton>> ways;
    double readyAt = 0;
    bool waiting = false;
};
