#include "KeyboardTrap.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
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
    const auto& traps = openTraps();
    return traps.empty() ? nullptr : traps.back()->layer_.data();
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
    focusInside();
}

void KeyboardTrap::close()
{
    if (!open_) return;
    open_ = false;
    qApp->removeEventFilter(this);
    auto& traps = openTraps();
    const bool wasHolder = !traps.empty() && traps.back() == this;
    std::erase(traps, this);
    if (!wasHolder) return; // a layer under another: the one on top keeps the keys
    if (!traps.empty()) {
        // The layer below holds the keys again; what asked for the focus under both
        // asks again when that one closes.
        KeyboardTrap* next = traps.back();
        if (wanted_) next->wanted_ = wanted_;
        next->focusInside();
        return;
    }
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
