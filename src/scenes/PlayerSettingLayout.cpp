// The player names screen and the template of its rows.
#include "ScreenLayout.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"

namespace layout {

using ui::button;

PlayerSettingView* buildPlayerSetting(GameSceneRefs& refs)
{
    QVBoxLayout* v = nullptr;
    QWidget* p = nullptr;
    refs.playerSetting = screenPanel(refs, QStringLiteral("PlayerSetting"), &v, &p, 12);
    headingRow(p, v, QStringLiteral("名前の入力"));
    centred(p, v, QStringLiteral("空欄なら、名前はそのままです。"), "body");
    v->addWidget(ui::scrollList(p, nullptr, 10), 1);
    named(bigButton(p, v, QStringLiteral("OK"), "primary", 64, refs.playerSetting), "OKButton");
    return engine::addComponent<PlayerSettingView>(refs.playerSetting);
}

namespace {

// A row narrower than this shows its reset as a clearing cross rather than its caption, so
// the name field keeps the room for a name (on a small phone the caption took a third of
// the row). Its accessible name stays リセット.
constexpr int kCompactRowWidth = 440;

class CompactReset : public QObject {
public:
    CompactReset(QWidget* row, QAbstractButton* reset) : QObject(row), reset_(reset) { row->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const bool compact = static_cast<QWidget*>(watched)->width() < kCompactRowWidth;
            const QString caption = compact ? QStringLiteral("×") : QStringLiteral("リセット");
            if (reset_->text() != caption) {
                reset_->setText(caption);
                reset_->setToolTip(compact ? QStringLiteral("リセット") : QString());
                reset_->setFixedWidth(compact ? 52 : QWIDGETSIZE_MAX);
                if (!compact) reset_->setMinimumWidth(0);
            }
        }
        return false;
    }

private:
    QAbstractButton* reset_;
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
    new CompactReset(row, reset);
    QLabel* placeholder = field->placeholderLabel();
    placeholder->setObjectName(QStringLiteral("PlaceholderText"));
    auto* view = engine::addComponent<InputNameFieldView>(row);
    engine::addComponent<InputNameFieldPresenter>(row, view);
    return row;
}

} // namespace layout
