#include "GameMoments.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SettleGuard.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "screens/ListRows.h"
#include "screens/SelectWolfPresenter.h"
#include "screens/ShowThemePresenter.h"
#include "screens/TalkPresenter.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"
#include "sound/SoundComponents.h"

// ---------------------------------------------------------------- the talk's dial

void TalkDial::onEnable()
{
    // Every talk starts from the full set time (the presenter sets it just after the panel
    // shows, so it is not read from there yet).
    const float set = float(GameSettings::Instance()->TalkTimeMinute() * 60);
    full.reset(set);
    last = ringAt = set;
    if (!dial) return;
    dial->setShare(1);
    dial->setWarning(talkdial::warning(set));
    dial->setPulse(0);
    dial->setStopped(false);
}

void TalkDial::update()
{
    if (!talk || !dial) return;
    const float left = talk->TalkTime();
    const bool stopped = talk->IsStop();
    const float ringFull = full.follow(left);
    // One tick for each of the last whole seconds the countdown passed (a jump from the time
    // buttons or the debug shortcut is no countdown).
    if (!stopped && left < last && last - left < 1.0f && talkdial::ticks(last, left)) playSE(QStringLiteral("tick"));
    last = left;

    dial->setStopped(stopped, QStringLiteral("一時停止"));
    dial->setWarning(talkdial::warning(left));
    if (std::abs(left - ringAt) >= RingStepSeconds || (left <= 0 && ringAt > 0)) {
        ringAt = left;
        dial->setShare(talkdial::share(left, ringFull));
    }
    if (!stopped && talkdial::pulsing(left)) {
        // One soft swell a second, brightest as each second turns.
        const double phase = left - std::floor(left);
        dial->setPulse(0.5 + 0.5 * std::cos(2 * M_PI * phase));
        engine::Engine::instance().wantFramesFor(0.1);
    } else {
        dial->setPulse(0);
    }
}

// ---------------------------------------------------------------- the reveal

void RevealProgress::awake()
{
    if (!view) return;
    connect(view, &ShowThemeView::readyShown, this, [this](int playerNo) {
        const QString progress = QStringLiteral("%1 / %2").arg(playerNo).arg(GameSettings::Instance()->PlayerNum());
        for (const auto& label : labels)
            if (label) label->setText(progress);
        const auto player = GameSettings::Instance()->GetPlayer(playerNo);
        if (card && player) card->setAccessibleName(QStringLiteral("%1さんの番（%2）").arg(player->Name(), progress));
    });
}

void FirstSpeaker::awake()
{
    if (!view) return;
    connect(view, &ShowThemeView::gameStartShown, this, [this] {
        auto* settings = GameSettings::Instance();
        playerNo = engine::Random::range(1, settings->PlayerNum() + 1);
        const auto player = settings->GetPlayer(playerNo);
        if (name) name->setText(player ? player->Name() : QString());
    });
}

// ---------------------------------------------------------------- the result

namespace {

double easeOut(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 1 - (1 - x) * (1 - x) * (1 - x);
}

// Fades a widget: an opacity effect while it is partly shown, none once it is whole (an
// effect costs an extra picture at every paint).
void setOpacity(QWidget* w, double opacity)
{
    if (!w) return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (opacity >= 1) {
        if (effect) w->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

ResultReveal::ResultReveal(ResultView* view, const Parts& parts) : view(view), parts(parts)
{
    // Also while the screen is hidden, so that a result filled ahead has its headline too,
    // and its opening picture (the headline small, the rows faded out): the tap that shows
    // it then finds each row as it should be at the start, rather than giving every row an
    // effect that asks for a repaint, rows out of sight too.
    if (view)
        connect(view, &ResultView::filled, this, [this] {
            fillHeadline();
            if (!playing && widget() && !widget()->isVisible()) stage();
        });
}

void ResultReveal::awake()
{
    if (view) connect(view, &ResultView::rowsBuilt, this, &ResultReveal::begin);
}

void ResultReveal::fillHeadline()
{
    using ui::updateText;
    auto* data = GameDataManager::Instance();
    updateText(parts.wolfWord, data->GetSubject(GameSettings::PlayerType::Minority));
    updateText(parts.citizenWord, data->GetSubject(GameSettings::PlayerType::Majority));
    updateText(parts.wolfReading, data->GetSubjectReading(GameSettings::PlayerType::Minority));
    updateText(parts.citizenReading, data->GetSubjectReading(GameSettings::PlayerType::Majority));
    // Each name held whole with the comma after it: the line breaks between two names.
    ui::TextParts wolves;
    for (const auto& player : GameSettings::Instance()->players)
        if (player->PlayerType() == GameSettings::PlayerType::Minority) {
            if (!wolves.isEmpty()) wolves.back().text += QStringLiteral("、");
            wolves.append({player->Name(), true});
        }
    updateText(parts.wolfNames, wolves);
}

void ResultReveal::stage()
{
    rows.clear();
    if (view)
        for (QWidget* row : rows::all(view->ScrollViewContent())) rows << row;
    show(0);
}

void ResultReveal::begin()
{
    fillHeadline();
    // The rows come in from the first: the list starts at its top, not where the last
    // result's list was left.
    if (QScrollArea* list = view ? ui::listHolding(view->ScrollViewContent()) : nullptr) list->verticalScrollBar()->setValue(0);
    stage();
    elapsed = 0;
    playing = true;
    // A tap anywhere on the screen shows everything at once (and still does what it taps).
    qApp->installEventFilter(this);
    playSE(QStringLiteral("sting"));
}

void ResultReveal::show(double t)
{
    if (parts.headline) parts.headline->setScale(float(0.6 + 0.4 * easeOut(t / HeadlineSeconds)));
    // Inside the headline, which scales through an effect of its own: faded by its own paint.
    if (parts.wolves) parts.wolves->setOpacity(easeOut((t - WolvesAt) / FadeSeconds));
    const int n = int(rows.size());
    const double step = n > 1 ? std::min(0.09, RowsSpread / (n - 1)) : 0;
    for (int i = 0; i < n; ++i) setOpacity(rows[i], easeOut((t - RowsAt - i * step) / FadeSeconds));
}

void ResultReveal::update()
{
    if (!playing) return;
    elapsed += engine::Engine::instance().deltaTime();
    if (elapsed >= TotalSeconds) {
        finish();
        return;
    }
    show(elapsed);
    engine::Engine::instance().wantFramesFor(0.1);
}

void ResultReveal::Skip()
{
    if (playing) finish();
}

void ResultReveal::finish()
{
    playing = false;
    show(TotalSeconds + 1);
    qApp->removeEventFilter(this);
}

void ResultReveal::onDisable()
{
    if (playing) finish();
}

bool ResultReveal::eventFilter(QObject* watched, QEvent* event)
{
    // Enter, Return or Space on the result does what a tap does: all at once, and no more.
    if (playing && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            if (auto* w = qobject_cast<QWidget*>(watched); w && widget() && (w == widget() || widget()->isAncestorOf(w))) Skip();
    }
    if (playing && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin))
        if (auto* w = qobject_cast<QWidget*>(watched); w && widget() && (w == widget() || widget()->isAncestorOf(w))) Skip();
    return false;
}

void LeaveWhenRead::onEnable()
{
    auto& e = engine::Engine::instance();
    readyAt = e.clock().realtime() + WaitSeconds;
    waiting = true;
    for (const auto& b : ways) {
        e.settleGuard().settle(b, WaitSeconds);
        ui::setIdle(b, true);
    }
    requestFrameIn(WaitSeconds);
}

void LeaveWhenRead::update()
{
    if (!waiting) return;
    // The guard's own time is what a press meets: the look follows the same clock.
    if (engine::Engine::instance().clock().realtime() < readyAt - 1e-9) {
        requestFrameIn(readyAt - engine::Engine::instance().clock().realtime());
        return;
    }
    waiting = false;
    for (const auto& b : ways) ui::setIdle(b, false);
}
