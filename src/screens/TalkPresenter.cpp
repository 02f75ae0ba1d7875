#include "TalkPresenter.h"

#include <algorithm>
#include <cmath>

#include "Dialog.h"
#include "engine/Presenter.h"
#include "model/GameSettings.h"
#include "screens/ui/Button.h"

void TalkPresenter::awake() { SetEvents(); }

void TalkPresenter::SetEvents()
{
    using P = TalkPresenter;
    engine::onClick(_view->TimeMinusButton(), this, &P::OnTimeMinusButtonClicked);
    engine::onClick(_view->TimePlusButton(), this, &P::OnTimePlusButtonClicked);
    engine::onClick(_view->StopButton(), this, &P::OnStopButtonClicked);
    engine::onClick(_view->TalkResumeButton(), this, &P::OnTalkResumeButtonClicked);
    engine::onClick(_view->TalkFinishButton(), this, &P::OnTalkFinishButtonClicked);
    engine::onClick(_view->FinishButton(), this, &P::OnFinishButtonClicked);
    engine::onClick(_view->DebugButton(), this, &P::OnDebugButtonClicked);
    if (auto* d = engine::getComponent<Dialog>(dialog)) {
        d->YesButtonClickEvent.Add(this, &P::OnDialogYes);
        d->NoButtonClickEvent.Add(this, &P::OnDialogNo);
    }
}

void TalkPresenter::Initialize()
{
    engine::setActive(dialog, false);
    talkTime = float(ConvertSecond(GameSettings::Instance()->TalkTimeMinute()));
    SetRunningButtons(true);
    UpdateTimeView();
    isStop = false;
    stopBeforeConfirm = false;
    m_isSuspended = false;
    requestFrameIn(0);
}

QString TalkPresenter::GetTimeString(int time)
{
    return QStringLiteral("%1:%2").arg(Minute(time)).arg(Second(time), 2, 10, QLatin1Char('0'));
}

void TalkPresenter::UpdateTimeView()
{
    if (auto* text = _view->TimeText()) text->setText(GetTimeString(int(talkTime)));
    // A minute button that would change nothing looks it: minus under a minute, plus within a
    // second of the longest time (901 s).
    ui::setIdle(_view->TimeMinusButton(), talkTime < 60);
    ui::setIdle(_view->TimePlusButton(), talkTime > 900);
}

// The stop button while the countdown runs; resume and talk finish while it is stopped.
void TalkPresenter::SetRunningButtons(bool running)
{
    engine::setActive(_view->StopButton(), running);
    engine::setActive(_view->TalkResumeButton(), !running);
    engine::setActive(_view->TalkFinishButton(), !running);
}

void TalkPresenter::update()
{
    if (isStop) return;
    talkTime -= float(engine::Engine::instance().deltaTime());
    if (talkTime < 0) {
        OnTimeup();
        return;
    }
    UpdateTimeView();
    // The text shows whole seconds: the next frame with anything to do is the one in which
    // the count passes below the next whole second (or below 0, which ends the talk).
    const float intoSecond = talkTime - std::floor(talkTime);
    requestFrameIn(double(intoSecond) + 0.001);
}

void TalkPresenter::OnTimeMinusButtonClicked()
{
    if (talkTime < 60) return;
    talkTime -= 60;
    if (talkTime < 60) talkTime = 61;
    TimeChanged();
}

void TalkPresenter::OnTimePlusButtonClicked()
{
    talkTime += 60;
    if (talkTime > 900) talkTime = 901;
    TimeChanged();
}

// A jump of the time shows at once, stopped or not: a stopped countdown would otherwise keep
// the old text, and the minute buttons would look as if they did nothing. The frame asked
// for lets the ring follow too.
void TalkPresenter::TimeChanged()
{
    UpdateTimeView();
    requestFrameIn(0);
}

void TalkPresenter::OnStopButtonClicked()
{
    if (isStop) return;
    isStop = true;
    SetRunningButtons(false);
    cancelFrameRequest();
}

void TalkPresenter::OnTalkResumeButtonClicked()
{
    isStop = false;
    SetRunningButtons(true);
    requestFrameIn(0);
}

void TalkPresenter::OnTalkFinishButtonClicked() { Next(); }

void TalkPresenter::OnFinishButtonClicked()
{
    // The question halts the countdown; a "no" goes back to what it was doing before.
    if (!engine::isActiveSelf(dialog)) stopBeforeConfirm = isStop;
    engine::setActive(dialog, true);
    isStop = true;
    cancelFrameRequest();
}

void TalkPresenter::OnDialogYes()
{
    Back();
    engine::setActive(dialog, false);
}

void TalkPresenter::OnDialogNo()
{
    engine::setActive(dialog, false);
    // Stopped stays stopped, with its buttons; running runs on.
    isStop = stopBeforeConfirm;
    if (!isStop) requestFrameIn(0);
}

void TalkPresenter::OnDebugButtonClicked()
{
    talkTime = 3;
    TimeChanged();
}

void TalkPresenter::OnTimeup()
{
    talkTime = std::max(talkTime, 0.0f);
    Next();
}

void TalkPresenter::Next() { engine::switchScreen(talk, selectWolf); }
void TalkPresenter::Back() { engine::switchScreen(talk, gameSettings); }

void TalkPresenter::onApplicationPause(bool paused)
{
    if (paused)
        OnSuspend();
    else
        OnResume();
}

void TalkPresenter::OnSuspend()
{
    if (m_isSuspended) return;
    m_isSuspended = true;
    suspendTime = float(engine::Engine::instance().realtimeSinceStartup());
}

void TalkPresenter::OnResume()
{
    if (!m_isSuspended) return;
    m_isSuspended = false;
    const float now = float(engine::Engine::instance().realtimeSinceStartup());
    talkTime = std::max(0.0f, talkTime - (now - suspendTime));
    TimeChanged();
}
