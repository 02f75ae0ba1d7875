// Building a scene in parts: the parts left for the next frame, those built on an object's
// first showing, and the work done ahead in still frames (building, preparing and drawing
// hidden panels out of sight) so that a first showing costs no more than a later one.
#include "Engine.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

namespace engine {

void Engine::buildNextFrame(std::function<void()> part)
{
    laterParts_.push_back(std::move(part));
    scheduleChanged();
}

namespace {
// Widgets that a later part adds under widgets already on screen are not shown by Qt on its
// own; show them as the layout left them (active unless hidden on purpose).
void showAddedWidgets(QWidget* parent)
{
    if (!parent || !parent->isVisible()) return;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const bool explicitlyHidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
        if (explicitlyHidden) continue;
        if (!w->isVisible()) w->show();
        else showAddedWidgets(w);
    }
}
} // namespace

void Engine::finishBuild()
{
    while (!laterParts_.empty()) {
        std::vector<std::function<void()>> parts;
        parts.swap(laterParts_);
        // Building and showing what was hidden must not move the keyboard focus that the
        // shown screen has set.
        QWidget* window = sceneRoot_ ? sceneRoot_->window() : nullptr;
        QPointer<QWidget> focused = window ? window->focusWidget() : nullptr;
        beginBuild();
        for (auto& part : parts) part();
        showAddedWidgets(sceneRoot_);
        if (focused && window->focusWidget() != focused) focused->setFocus(Qt::OtherFocusReason);
        endBuild();
    }
}

void Engine::buildOnFirstShow(QObject* object, std::function<void()> part) { firstShowParts_.emplace_back(object, std::move(part)); }

bool Engine::takeFirstShowPart(QObject* object, std::function<void()>* part)
{
    for (auto it = firstShowParts_.begin(); it != firstShowParts_.end(); ++it)
        if (it->first == object) {
            *part = std::move(it->second);
            firstShowParts_.erase(it);
            return true;
        }
    return false;
}

QObject* Engine::buildNextFirstShowPart()
{
    while (!firstShowParts_.empty()) {
        auto [object, part] = std::move(firstShowParts_.front());
        firstShowParts_.erase(firstShowParts_.begin());
        if (!object) continue;
        beginBuild();
        part();
        endBuild();
        return object;
    }
    return nullptr;
}

void Engine::buildEverything()
{
    finishBuild();
    while (buildNextFirstShowPart()) {
    }
}

void Engine::buildAheadWhenIdle(bool on)
{
    buildAhead_ = on;
    scheduleChanged();
}

void Engine::prepareWhenIdle(QObject* owner, std::function<bool()> piece, QWidget* draw)
{
    if (!owner) return;
    preparations_.erase(std::remove_if(preparations_.begin(), preparations_.end(), [owner](const Preparation& p) { return p.owner == owner; }),
                        preparations_.end());
    preparations_.push_back({owner, std::move(piece), draw});
    scheduleChanged();
}

bool Engine::hasWorkAhead() const
{
    if (!buildAhead_) return false;
    for (const auto& w : drawAhead_)
        if (w) return true;
    for (const auto& p : preparations_)
        if (p.owner) return true;
    for (const auto& [object, part] : firstShowParts_)
        if (object) return true;
    return false;
}

namespace {
// The widgets under `w` hidden on purpose (sub-panels, dialogs), the outermost first: a
// drawing of `w` leaves them out, and each is laid out and styled by a drawing of its own.
void collectHidden(QWidget* w, std::vector<QPointer<QWidget>>& out)
{
    for (QObject* child : w->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (!c || c->isWindow()) continue;
        if (c->isHidden()) out.emplace_back(c);
        collectHidden(c, out);
    }
}

// Activates the layouts under `w`, the innermost first. A layout that lays its widget out
// tells the layout around it to do so again; a drawing lays them out the outermost first,
// so those around are left to redo, which Qt leaves for the widget's showing while it is
// hidden. From the inside out each is laid out once and stays so.
void settleLayouts(QWidget* w)
{
    for (QObject* child : w->children())
        if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow() && !c->isHidden()) settleLayouts(c);
    if (QLayout* layout = w->layout()) layout->activate();
}

// Qt keeps the moves and resizes of a hidden widget for its showing, which then sends them
// all at once: the rows of a list laid out ahead would answer them (a scroll area measuring
// its content again for each) on the tap that shows them. Sent here instead, in the still
// frame, as Qt sends them: the move, then the resize, each widget before its children (whose
// geometry its answer may set). Whether there were any.
bool sendPendingGeometry(QWidget* w)
{
    bool sent = false;
    if (w->testAttribute(Qt::WA_PendingMoveEvent)) {
        QMoveEvent move(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &move);
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
        sent = true;
    }
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(w->size(), QSize());
        QCoreApplication::sendEvent(w, &resize);
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        sent = true;
    }
    for (QObject* child : w->children())
        if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow() && !c->isHidden()) sent = sendPendingGeometry(c) || sent;
    return sent;
}

// Lays `w` out as it will show and answers the moves and resizes that leaves, and what they
// set off in turn (a list that a drawing or a row arranged anew asks to lay out again), a
// few rounds at most.
void settleGeometry(QWidget* w)
{
    settleLayouts(w);
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        settleLayouts(w);
        if (!sendPendingGeometry(w)) break;
    }
}
} // namespace

void drawOutOfSight(QWidget* widget)
{
    static QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.setDevicePixelRatio(widget->devicePixelRatioF());
    widget->render(&pixel);
}

void Engine::buildAheadStep()
{
    while (!drawAhead_.empty()) {
        QPointer<QWidget> w = drawAhead_.front();
        drawAhead_.erase(drawAhead_.begin());
        if (!w || w->isVisible() || w->size().isEmpty()) continue;
        drawOutOfSight(w);
        settleGeometry(w);
        return;
    }
    while (!preparations_.empty()) {
        if (!preparations_.front().owner) {
            preparations_.erase(preparations_.begin());
            continue;
        }
        // The piece may ask for more work ahead (for its owner too): it is taken off first.
        Preparation p = std::move(preparations_.front());
        preparations_.erase(preparations_.begin());
        if (!p.piece()) {
            if (p.owner && std::none_of(preparations_.begin(), preparations_.end(), [&](const Preparation& q) { return q.owner == p.owner; }))
                preparations_.insert(preparations_.begin(), std::move(p));
        } else if (p.draw) {
            drawAhead_.emplace_back(p.draw);
        }
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(buildNextFirstShowPart())) {
        drawAhead_.emplace_back(w);
        collectHidden(w, drawAhead_);
    }
}

} // namespace engine
