/*
 * Builds the pieces that the screen layouts share. A screen starts with screenPanel, which hands
 * back a content widget and its column layout; the other helpers then create controls under a
 * given parent, and most of them also append to a given layout, so the order of calls is the order
 * from top to bottom. Nothing is kept between calls.
 */
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

#include "GameSceneLayout.h"
#include "scenes/Dialogs.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"
#include "screens/ui/Button.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Glyph.h"
#include "screens/ui/HeadingBar.h"
#include "screens/ui/Image.h"

namespace layout {

using ui::button;
using ui::label;

namespace {

// Margins of every screen: room at the edges for thumbs, and for a phone's notch later.
constexpr int kSide = 24;
constexpr int kTop = 20;
constexpr int kBottom = 24;
// The widest a screen's content gets: in a wide window it stays a phone-like column.
constexpr int kColumn = 620;

} // namespace

QWidget* screenPanel(GameSceneRefs& refs, const QString& name, QVBoxLayout** layout, QWidget** contentOut, int spacing)
{
    // The panels exist from the start (see buildGameScene); their contents may come later.
    QWidget* panel = refs.screens->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    // Only direct children of the screens area match, so a deeper widget of the same name is not
    // taken for the panel. One that exists is used as it is, but each call adds a new content
    // widget: call this once per panel.
    if (!panel) {
        panel = ui::panel(refs.screens, name);
        ui::fill(refs.screens, panel);
    }
    auto* v = new QVBoxLayout;
    v->setContentsMargins(kSide, kTop, kSide, kBottom);
    v->setSpacing(spacing);
    // The content sits in its own widget so a dialog can be stacked over it.
    auto* content = new QWidget(panel);
    content->setObjectName(QStringLiteral("Content"));
    content->setLayout(v);
    // The cap includes the side margins, so controls get at most 620 - 24 - 24 = 572 pixels, and
    // 312 in a window 360 wide.
    content->setMaximumWidth(kColumn);
    ui::fill(panel, content);
    *layout = v;
    *contentOut = content;
    return panel;
}

QLabel* headingRow(QWidget* parent, QVBoxLayout* layout, const QString& heading, QWidget* left, QWidget* right)
{
    auto* title = new ui::FitLabel(heading, 30, 14, parent);
    title->setProperty("role", "heading");
    title->setFont(ui::font(30, true));
    title->setMinimumHeight(52);
    auto* bar = new ui::HeadingBar(title, left, right, parent);
    bar->setFixedHeight(52);
    layout->addWidget(bar);
    return title;
}

// Only creates the button: the caller places it, as buildResult does by passing it to headingRow.
QAbstractButton* muteButton(QWidget* parent)
{
    auto* mute = button(parent, QStringLiteral("♪ オン"), "quiet");
    mute->setObjectName(QStringLiteral("MuteButton"));
    return mute;
}

QLabel* centred(QWidget* parent, QBoxLayout* into, const QString& text, const char* role)
{
    QLabel* l = label(parent, text, role);
    l->setAlignment(Qt::AlignCenter);
    into->addWidget(l);
    return l;
}

ui::Button* bigButton(QWidget* parent, QBoxLayout* into, const QString& caption, const char* role, int height,
                      QWidget* focusPanel, const QString& accessibleName)
{
    ui::Button* b = button(parent, caption, role, accessibleName);
    b->setMinimumHeight(height);
    into->addWidget(b);
    if (focusPanel) ui::focusOnShow(focusPanel, b);
    return b;
}

namespace {
// Owned by the picture, so the filter goes when the picture does and picture_ cannot dangle.
class HideWhenShort : public QObject {
public:
    HideWhenShort(QWidget* area, QWidget* picture, int minHeight) : QObject(picture), picture_(picture), minHeight_(minHeight)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Visibility changes only when the area is resized. With a minimum of 400, a height of 399
        // hides the picture and 400 shows it.
        if (event->type() == QEvent::Resize) picture_->setVisible(static_cast<QWidget*>(watched)->height() >= minHeight_);
        return false;
    }

private:
    QWidget* picture_;
    int minHeight_;
};
} // namespace

void hideWhenShort(QWidget* area, QWidget* picture, int minHeight) { new HideWhenShort(area, picture, minHeight); }

// `body` must not be null. The glyph goes in first, so what the caller adds to the body lands
// below it.
ui::Image* glyphCard(QWidget* parent, QBoxLayout* into, ui::Glyph::Kind kind, int size, QBoxLayout** body)
{
    ui::Image* c = ui::card(parent, body, 10);
    (*body)->setContentsMargins(22, 26, 22, 26);
    (*body)->addWidget(new ui::Glyph(kind, size, c), 0, Qt::AlignHCenter);
    into->addWidget(c);
    return c;
}

} // namespace layout
