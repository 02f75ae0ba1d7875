#include "ResultReveal.h"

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
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "ListRows.h"
#include "screens/ui/Style.h"
#include "screens/ui/Text.h"
#include "sound/SoundComponents.h"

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
