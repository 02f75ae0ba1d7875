#pragma once
// What a widget's painting left in the window, kept to be put back the next time the same look
// is painted over the same pixels: a row of a long list (its background, its name field, its
// placeholder) costs a copy rather than the style's rounded borders and shaped text again.
//
// Kept is the widget's area of the window as it was below the widget and as the painting left
// it; it is put back only where the look and those pixels below are the same, so the picture
// is the very one the painting would make (a picture drawn apart and laid over what is below
// would round its soft edges a shade otherwise). Widgets of one look over the same pixels (the
// name fields down a list) share what one of them left.
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>

class QPaintEvent;
class QWidget;

namespace ui {

class PaintMemo {
public:
    // Everything the painting follows from, besides the pixels below it.
    struct Key {
        const void* kind = nullptr; // what paints it
        QString style;              // what the style sheet picks the widget by
        QString text;
        QFont font;
        QSize size;
        quint64 state = 0; // the style option's state and whatever else the painting reads
        bool operator==(const Key&) const = default;
    };

    // Paints `widget` for `event` with `paint` (its own painting, which opens its own painter),
    // or puts back what such a painting left before. A painting that is not straight into the
    // window's whole area of the widget (a picture for an effect, a part of the widget) is
    // left to `paint` alone.
    static void paint(QWidget* widget, const QPaintEvent* event, const Key& key, const std::function<void()>& paint);

    // Off, every painting is done anew (as a picture to compare with); on by default.
    static void setEnabled(bool enabled);

    // How many bytes the kept pictures take at most. What no painting has put back for a
    // while makes room; when nothing does, a new painting is not kept.
    static constexpr qsizetype kBudget = 12 * 1024 * 1024;
};

} // namespace ui
