// The player names screen and the template of its rows.
#include "ScreenLayout.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "screens/ui/NameField.h"

namespace layout {

using ui::button;

// Lays out the fixed parts from top to bottom and adds no rows to the list.
PlayerSettingView* buildPlayerSetting(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.playerSetting = screenPanel(refs, QStringLiteral("PlayerSetting"), &v, &p, 12);
    headingRow(p, v, QStringLiteral("名前の入力"));
    centred(p, v, QStringLiteral("空欄なら、名前はそのままです。"), "body");
    // Stretch 1 gives the list the spare height, so OK stays at the bottom however few rows there
    // are.
    v->addWidget(ui::scrollList(p, nullptr, 10), 1);
    // Given the panel, OK takes the focus whenever the screen shows, not a name field.
    named(bigButton(p, v, QStringLiteral("OK"), "primary", 64, refs.playerSetting), "OKButton");
    return engine::addComponent<PlayerSettingView>(refs.playerSetting);
}

namespace {

// A row narrower than this (a small phone's) is drawn tighter: its reset shows a clearing
// cross rather than its caption, which took a third of the row, and its seat number and
// margins shrink, so the name field keeps the room for a name. The reset's accessible name
// stays リセット.
constexpr int kCompactRowWidth = 440;

class CompactRow : public QObject {
public:
    CompactRow(QWidget* row, QBoxLayout* layout, QLabel* seat, QAbstractButton* reset)
        : QObject(row), layout_(layout), seat_(seat), reset_(reset)
    {
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize) return false;
        const bool compact = static_cast<QWidget*>(watched)->width() < kCompactRowWidth;
        if (compact == compact_) return false;
        compact_ = compact;
        reset_->setText(compact ? QStringLiteral("×") : QStringLiteral("リセット"));
        reset_->setToolTip(compact ? QStringLiteral("リセット") : QString());
        if (compact) {
            reset_->setFixedWidth(48);
        } else {
            reset_->setMinimumWidth(0);
            reset_->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        layout_->setContentsMargins(compact ? QMargins(6, 8, 6, 8) : QMargins(10, 10, 12, 10));
        layout_->setSpacing(compact ? 6 : 8);
        for (QWidget* w : {static_cast<QWidget*>(seat_), static_cast<QWidget*>(reset_)}) {
            w->setProperty("compact", compact);
            w->style()->unpolish(w);
            w->style()->polish(w);
        }
        return false;
    }

private:
    QBoxLayout* layout_;
    QLabel* seat_;
    QAbstractButton* reset_;
    bool compact_ = false;
};

} // namespace

// The template of a name row: the player's seat number (with 30 players, the rows'
// placeholders alone no longer tell which row is whose once names are typed), a name field
// (at most 12 characters) and a reset button.
QWidget* buildInputNameField(QWidget* parent)
{
    auto* row = ui::panel(parent, QStringLiteral("InputNameField"), "nameRow");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(10, 10, 12, 10);
    h->setSpacing(8);
    QLabel* seat = ui::label(row, QString(), "badge");
    seat->setObjectName(QStringLiteral("SeatText"));
    seat->setWordWrap(false);
    seat->setAlignment(Qt::AlignCenter);
    h->addWidget(seat);
    auto* field = new ui::NameField(row);
    field->setObjectName(QStringLiteral("NameInputField"));
    field->setMaxCharacters(12);
    field->setAccessibleName(QStringLiteral("名前"));
    field->setMinimumHeight(52);
    h->addWidget(field, 1);
    auto* reset = button(row, QStringLiteral("リセット"), "onCard");
    reset->setObjectName(QStringLiteral("ResetButton"));
    reset->setPictureShared(true); // one look on every row
    reset->setMinimumHeight(52);
    h->addWidget(reset);
    new CompactRow(row, h, seat, reset);
    QLabel* placeholder = field->placeholderLabel();
    placeholder->setObjectName(QStringLiteral("PlaceholderText"));
    auto* view = engine::addComponent<InputNameFieldView>(row);
    engine::addComponent<InputNameFieldPresenter>(row, view);
    return row;
}

} // namespace layout
