#pragma once
#include <QWidget>

namespace ui {

// A small drawn picture for a card: a phone whose eye is shut (keep the screen to yourself),
// the crescent moon of the game's night, a tick (everyone is ready), or the marks of the two
// roles, a wolf's pointed head and a citizen's round one (shapes that differ without their
// colours). RowRole draws the mark of the list row it sits in (a row with wolf="true" is a
// wolf's).
class Glyph : public QWidget {
    Q_OBJECT
public:
    enum class Kind { PrivatePhone, Moon, Done, Wolf, Citizen, RowRole };
    Glyph(Kind kind, int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
};

} // namespace ui
