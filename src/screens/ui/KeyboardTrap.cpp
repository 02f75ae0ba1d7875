#include "KeyboardTrap.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <optional>
#include <vector>

namespace ui {

namespace {

// The traps whose layers are shown, in the order they were shown: the last holds the keys.
std::vector<KeyboardTrap*>& openTraps()
{
    static std::vector<KeyboardTrap*> traps;
    return traps;
}

bool canTakeFocus(const QWidget* w) { return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; }

// The control with the focus in `w`'s window: the one the keys go to once the window is
// active, which it need not be yet (a layer that comes up with the window at start).
QWidget* focusIn(const QWidget* w) { return w ? w->window()->focusWidget() : nullptr; }

// Whether `a` is drawn above `b` in their window: a child above its parent, and of two
// branches of one parent the later child above the earlier, as Qt stacks them. Nothing
// when they are not in one window.
std::optional<bool> above(const QWidget* a, const QWidget* b)
{
    if (!a || !b || a == b || a->window() != b->window()) return std::nullopt;
    if (b->isAncestorOf(a)) return true;
    if (a->isAncestorOf(b)) return false;
    // The branches of the nearest common ancestor that hold each.
    const QWidget* branchA = a;
    for (; branchA->parentWidget() && !branchA->parentWidget()->isAncestorOf(b); branchA = branchA->parentWidget()) {}
    const QWidget* common = branchA->parentWidget();
    if (!common) return std::nullopt;
    const QWidget* branchB = b;
    while (branchB->parentWidget() != common) branchB = branchB->parentWidget();
    const QObjectList& children = common->children();
    return children.indexOf(const_cast<QWidget*>(branchA)) > children.indexOf(const_cast<QWidget*>(branchB));
}

// The layer that last took the keys, so that a change of the top layer (one raised over
// another without being shown anew) moves the focus into the new one.
QPointer<QWidget>& lastHolder()
{
    static QPointer<QWidget> holder;
    return holder;
}

} // namespace

KeyboardTrap::KeyboardTrap(QWidget* layer) : QObject(layer), layer_(layer)
{
    layer->installEventFilter(this);
    if (layer->isVisible()) open();
}

KeyboardTrap::~KeyboardTrap()
{
    // Going with its layer: nothing to give the focus back to that is sure to outlive it.
    if (!open_) return;
    std::erase(openTraps(), this);
    qApp->removeEventFilter(this);
}

QWidget* KeyboardTrap::holder()
{
    // The layer on top: only it has the keys, whichever was shown last. (A layer raised over
    // another without being shown again, a dialog that says a second time what it said,
    // is on top.) Layers that cannot be compared go by the order they were shown in.
    QWidget* top = nullptr;
    for (const KeyboardTrap* trap : openTraps()) {
        QWidget* layer = trap->layer_.data();
        if (!layer) continue;
        if (!top || above(layer, top).value_or(true)) top = layer;
    }
    return top;
}

void KeyboardTrap::open()
{
    if (open_ || !layer_) return;
    open_ = true;
    QWidget* focused = focusIn(layer_);
    had_ = below(focused) ? focused : nullptr;
    wanted_ = nullptr;
    openTraps().push_back(this);
    qApp->installEventFilter(this);
    // Shown below a layer already on top, it waits its turn.
    if (holder() != layer_) return;
    lastHolder() = layer_;
    focusInside();
}

void KeyboardTrap::close()
{
    if (!open_) return;
    open_ = false;
    qApp->removeEventFilter(this);
    auto& traps = openTraps();
    const bool wasHolder = holder() == layer_;
    std::erase(traps, this);
    if (!wasHolder) return; // a layer under another: the one on top keeps the keys
    if (QWidget* nextLayer = holder()) {
        // The layer below holds the keys again; what asked for the focus under both
        // asks again when that one closes.
        const auto next = std::find_if(traps.begin(), traps.end(), [nextLayer](const KeyboardTrap* t) { return t->layer_ == nextLayer; });
        if (wanted_) (*next)->wanted_ = wanted_;
        lastHolder() = nextLayer;
        (*next)->focusInside();
        return;
    }
    lastHolder() = nullptr;
    restoreFocus(wanted_, had_);
    // Nothing below to take it: no control keeps a focus that Qt would otherwise pass on
    // to whichever happens to come next (the sound switch, say).
    if (QWidget* focused = focusIn(layer_); focused && (focused == layer_ || layer_->isAncestorOf(focused)))
        focused->clearFocus();
}

void KeyboardTrap::restoreFocus(QWidget* wanted, QWidget* had)
{
    if (canTakeFocus(wanted))
        wanted->setFocus(Qt::OtherFocusReason);
    else if (canTakeFocus(had))
        had->setFocus(Qt::OtherFocusReason);
}

bool KeyboardTrap::below(QObject* receiver) const
{
    if (!receiver || !receiver->isWidgetType() || !layer_) return false;
    auto* w = static_cast<QWidget*>(receiver);
    return w->window() == layer_->window() && w != layer_ && !layer_->isAncestorOf(w);
}

void KeyboardTrap::focusInside()
{
    if (!layer_) return;
    QWidget* target = layer_->focusWidget();
    if (target != layer_ && !layer_->isAncestorOf(target)) target = nullptr;
    if (!canTakeFocus(target)) {
        target = nullptr;
        for (QWidget* w : layer_->findChildren<QWidget*>())
            if (w->isVisibleTo(layer_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
    }
    if (!target && layer_->focusPolicy() != Qt::NoFocus) target = layer_;
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* focused = focusIn(layer_); below(focused)) {
        focused->clearFocus();
    }
}

bool KeyboardTrap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == layer_) {
        // A window minimised and brought back (spontaneous) leaves the layer as it was.
        if (event->type() == QEvent::Show && !event->spontaneous())
            open();
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            close();
        return false;
    }
    if (!open_ || holder() != layer_) return false;
    switch (event->type()) {
    case QEvent::ZOrderChange:
        // Raised over the layer that had the keys (or that one lowered): the keys follow.
        if (lastHolder() != layer_) {
            lastHolder() = layer_;
            focusInside();
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (!below(watched)) return false;
        focusInside(); // the next key goes where it can do something
        return true;
    case QEvent::FocusIn:
        if (below(watched)) {
            wanted_ = static_cast<QWidget*>(watched);
            // Not from inside the focus change that is being delivered.
            QMetaObject::invokeMethod(
                this, [this] {
                    if (open_ && holder() == layer_) focusInside();
                },
                Qt::QueuedConnection);
        }
        return false;
    default:
        return false;
    }
}

} // namespace ui
