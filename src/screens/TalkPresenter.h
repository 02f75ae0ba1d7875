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
    Q_INVOKABLE QAbstractButton* TimePlusButton() const { return get<QAbstractButton>(u"TimePlusButton"); }
    Q_INVOKABLE QAbstractButton* TimeMinusButton() const { return get<QAbstractButton>(u"TimeMinusButton"); }
    Q_INVOKABLE QLabel* TimeText() const { return get<QLabel>(u"TimeText"); }
    Q_INVOKABLE QAbstractButton* StopButton() const { return get<QAbstractButton>(u"StopButton"); }
    Q_INVOKABLE QAbstractButton* TalkResumeButton() const { return get<QAbstractButton>(u"TalkResumeButton"); }
    Q_INVOKABLE QAbstractButton* TalkFinishButton() const { return get<QAbstractButton>(u"TalkFinishButton"); }
    Q_INVOKABLE QAbstractButton* FinishButton() const { return get<QAbstractButton>(u"FinishButton"); }
    Q_INVOKABLE QAbstractButton* DebugButton() const { return get<QAbstractButton>(u"DebugButton"); }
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
    void TimeChanged();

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
    bool stopBeforeConfirm = false; // isStop when the finish question opened
    bool m_isSuspended = false;
    float suspendTime = 0;
};
