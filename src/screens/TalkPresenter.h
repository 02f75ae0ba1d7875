#pragma once
// The talk timer: counts the talk time down once per frame, with stop/resume, a minute more
// or less, an early end to the wolf selection and a confirmed abandon to the settings.
// Time spent with the app in the background counts: it is taken off on return.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

class TalkView : public engine::View {
    Q_OBJECT
public:
    struct Fields {
        QAbstractButton* timePlusButton = nullptr;
        QAbstractButton* timeMinusButton = nullptr;
        QLabel* timeText = nullptr;
        QAbstractButton* stopButton = nullptr;
        QAbstractButton* talkResumeButton = nullptr;
        QAbstractButton* talkFinishButton = nullptr;
        QAbstractButton* finishButton = nullptr;
        QAbstractButton* debugButton = nullptr;
    };
    explicit TalkView(const Fields& fields) : f(fields) {}

    QAbstractButton* TimePlusButton() const { return f.timePlusButton; }
    QAbstractButton* TimeMinusButton() const { return f.timeMinusButton; }
    QLabel* TimeText() const { return f.timeText; }
    QAbstractButton* StopButton() const { return f.stopButton; }
    QAbstractButton* TalkResumeButton() const { return f.talkResumeButton; }
    QAbstractButton* TalkFinishButton() const { return f.talkFinishButton; }
    QAbstractButton* FinishButton() const { return f.finishButton; }
    QAbstractButton* DebugButton() const { return f.debugButton; }
    QList<QPair<QString, QObject*>> controls() const override;

private:
    Fields f;
};

class TalkPresenter : public engine::Presenter {
    Q_OBJECT
public:
    TalkPresenter(QWidget* talk, QWidget* selectWolf, QWidget* gameSettings, TalkView* view, QWidget* dialog)
        : talk(talk), selectWolf(selectWolf), gameSettings(gameSettings), _view(view), dialog(dialog)
    {
    }

    void Initialize() override;
    void ExtraTalk() { Initialize(); }
    void OnDialogYes();
    void OnDialogNo();

    // Remaining talk time in seconds, and whether the countdown is halted.
    float TalkTime() const { return talkTime; }
    bool IsStop() const { return isStop; }

    static QString GetTimeString(int time);

protected:
    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;

private:
    void SetEvents();
    static int ConvertSecond(int minute) { return minute * 60; }
    static int Minute(int time) { return time / 60; }
    static int Second(int time) { return time % 60; }
    void UpdateTimeView();
    void SetRunningButtons(bool running);

    void OnTimeMinusButtonClicked();
    void OnTimePlusButtonClicked();
    void OnStopButtonClicked();
    void OnTalkResumeButtonClicked();
    void OnTalkFinishButtonClicked();
    void OnFinishButtonClicked();
    void OnDebugButtonClicked();
    void OnTimeup();
    void Next();
    void Back();
    void OnSuspend();
    void OnResume();

    QPointer<QWidget> talk;
    QPointer<QWidget> selectWolf;
    QPointer<QWidget> gameSettings;
    QPointer<TalkView> _view;
    QPointer<QWidget> dialog;
    float talkTime = 0;
    bool isStop = false;
    bool m_isSuspended = false;
    float suspendTime = 0;
};
