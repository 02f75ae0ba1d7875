#pragma once
#include <QBoxLayout>
#include <QHash>
#include <QWidget>

namespace ui {

class Text;

// A row of parts that stacks them one below the other when the row is too narrow to hold
// them side by side (a small window), so nothing is pushed out of sight. A text with whole
// parts (a player's name), as a part or in one, counts as wide as its widest: rather than
// break a name that a line of its own would hold, the row stacks; side by side, the name
// has that room.
class AdaptiveRow : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveRow(QWidget* parent = nullptr, int spacing = 12);
    void addPart(QWidget* part, int stretch = 1);
    void addPart(QLayout* part, int stretch = 1);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width a part needs beside the others.
    int sideBySideWidth(int item) const;
    int sideBySideWidth() const;
    // Side by side or stacked, for the current width and texts.
    void arrange();
    class QBoxLayout* box_;
    QHash<const Text*, int> ownMinimum_; // the parts' texts' minimum widths of their own
};

} // namespace ui
