#include "Style.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include "Accessibility.h"
#include "Button.h"
#include "Image.h"
#include "Panel.h"
#include "Text.h"
#include "Toggle.h"

namespace ui {

QStringList fontFamilies()
{
    // In order of preference; the first that the system has is used. Asking the font
    // database which it has would read the whole font configuration at once, which the
    // first picture can do without until it lays its text out. First the game's own cut of
    // Noto Sans CJK JP (the platform provides it where it can), then the whole font (a rare
    // kanji typed in a name, such as 𠮷, is not in the cut), and last a colour emoji font
    // for the emoji players put in their names.
    static const QStringList families{QStringLiteral("Oddword Sans"),    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                                      QStringLiteral("Hiragino Sans"),   QStringLiteral("Yu Gothic UI"),     QStringLiteral("Noto Color Emoji"),
                                      QStringLiteral("Apple Color Emoji"), QStringLiteral("Segoe UI Emoji")};
    return families;
}

QFont font(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies(fontFamilies());
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString styleSheet()
{
    static const QString sheet = [] {
        QFile f(QStringLiteral(":/assets/style/oddword.qss"));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(f.readAll());
    }();
    return sheet;
}

void applyStyle(QWidget* root)
{
    installAccessibility(); // before any control is described
    root->setFont(font(20));
    root->setStyleSheet(styleSheet());
}

void setRole(QWidget* widget, const char* role)
{
    widget->setProperty("role", role ? QString::fromLatin1(role) : QString());
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

Button* button(QWidget* parent, const QString& caption, const char* role, const QString& accessibleName)
{
    auto* b = new Button(caption, parent);
    b->setProperty("role", QString::fromLatin1(role));
    b->setAccessibleName(accessibleName.isEmpty() ? QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')) : accessibleName);
    b->setMinimumHeight(48);
    if (!accessibleName.isEmpty()) b->setToolTip(accessibleName);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const char* role)
{
    auto* l = new Text(text, parent);
    l->setProperty("role", QString::fromLatin1(role));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    // No fixed accessible name: a label's is its current text.
    return l;
}

Toggle* toggle(QWidget* parent, const QString& caption)
{
    auto* t = new Toggle(caption, parent);
    t->setProperty("role", "toggle");
    return t;
}

Image* card(QWidget* parent, QBoxLayout** layout, int spacing)
{
    auto* c = new Image(parent);
    c->setProperty("role", "card");
    auto* v = new QVBoxLayout(c);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(spacing);
    if (layout) *layout = v;
    return c;
}

QWidget* panel(QWidget* parent, const QString& objectName, const char* role)
{
    // With a role, the style sheet draws it (a list row): it draws its picture of that look.
    QWidget* w = role ? new Panel(parent) : new QWidget(parent);
    w->setObjectName(objectName);
    if (role) w->setProperty("role", QString::fromLatin1(role));
    return w;
}

namespace {

class ContentScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        const QWidget* content = widget();
        if (!content || !content->hasHeightForWidth()) return hint;
        // The width the content has with the scroll bar shown: a hint that does not change
        // as the bar comes and goes cannot make the layout swing between the two.
        const int bar = verticalScrollBar()->sizeHint().width();
        const int width = std::max(1, (isVisible() || testAttribute(Qt::WA_Resized) ? this->width() : hint.width()) - bar - 2 * frameWidth());
        hint.setHeight(content->heightForWidth(width) + 2 * frameWidth());
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // Another width wraps the content to another height.
        if (event->size().width() != event->oldSize().width()) updateGeometry();
    }
};

QScrollArea* setUpList(QScrollArea* area, QWidget** content, int spacing)
{
    area->setProperty("role", "list");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar's own menu (Scroll here, Top, Bottom, …) would come up in English on a
    // right click, and a list this short needs none of it.
    area->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    area->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("ScrollViewContent")); // what views call a list's content
    inner->setProperty("role", "listContent");
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(spacing);
    // The rows sit at the top above a closing stretch, not by the layout's alignment: an
    // aligned layout takes its size hint's height, so wrapped rows (the help's steps) were
    // given less height than their lines need and drew over each other.
    v->addStretch(1);
    area->setWidget(inner);
    if (content) *content = inner;
    return area;
}

} // namespace

QScrollArea* scrollList(QWidget* parent, QWidget** content, int spacing)
{
    return setUpList(new QScrollArea(parent), content, spacing);
}

QScrollArea* contentScrollList(QWidget* parent, QWidget** content, int spacing)
{
    return setUpList(new ContentScrollArea(parent), content, spacing);
}

QScrollArea* listHolding(QWidget* w)
{
    for (w = w ? w->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

void addToList(QWidget* content, QWidget* row)
{
    auto* v = content ? qobject_cast<QBoxLayout*>(content->layout()) : nullptr;
    if (!v) return;
    // Before the closing stretch, after the rows already there.
    v->insertWidget(std::max(0, v->count() - 1), row);
}

void showTree(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool explicitlyHidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
        if (!explicitlyHidden && !w->isWindow()) w->setVisible(true);
    }
}

} // namespace ui
