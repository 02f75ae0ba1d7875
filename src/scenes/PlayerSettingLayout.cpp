// The player names screen and the template of its rows.
#include "ScreenLayout.h"

#include <QBoxLayout>
#include <QScrollArea>

#include "GameSceneLayout.h"
#include "engine/Engine.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ui/Style.h"
#include "screens/ui/Widgets.h"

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

// The template of a name row: a name field (at most 12 characters) and a reset button.
QWidget* buildInputNameField(QWidget* parent)
{
    auto* row = ui::panel(parent, QStringLiteral("InputNameField"), "nameRow");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(10);
    auto* field = new ui::NameField(row);
    field->setObjectName(QStringLiteral("NameInputField"));
    field->setMaxCharacters(12);
    // No caption stands beside the field, so a screen reader needs this name to announce it.
    field->setAccessibleName(QStringLiteral("名前"));
    field->setMinimumHeight(52);
    h->addWidget(field, 1);
    auto* reset = button(row, QStringLiteral("リセット"), "onCard");
    reset->setObjectName(QStringLiteral("ResetButton"));
    reset->setPictureShared(true); // one look on every row
    reset->setMinimumHeight(52);
    h->addWidget(reset);
    // The label comes from the field itself, so it is named here but not added to the row's
    // layout.
    QLabel* placeholder = field->placeholderLabel();
    placeholder->setObjectName(QStringLiteral("PlaceholderText"));
    auto* view = engine::addComponent<InputNameFieldView>(row);
    // The presenter is handed the view, so the view must be added first.
    engine::addComponent<InputNameFieldPresenter>(row, view);
    return row;
}

} // namespace layout
