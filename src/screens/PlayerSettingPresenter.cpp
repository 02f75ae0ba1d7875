#include "PlayerSettingPresenter.h"

#include "ListRows.h"
#include "engine/Presenter.h"
#include "model/GameSettings.h"
#include "screens/ui/Characters.h"
#include "screens/ui/NameField.h"
#include "screens/ui/Text.h"

void InputNameFieldPresenter::awake() { SetEvents(); }

void InputNameFieldPresenter::SetEvents() { engine::onClick(_view->ResetButton(), this, &InputNameFieldPresenter::OnResetButtonClicked); }

void InputNameFieldPresenter::OnResetButtonClicked()
{
    if (auto* field = _view->NameInputField()) field->setText(QString());
}

bool PlayerSettingView::Fill(int newRowsAtMost)
{
    QList<ui::NameField*> fields;
    QList<QWidget*> resets;
    const auto& players = GameSettings::Instance()->players;
    // The rows of the last visit are filled anew rather than made again: empty, each with
    // its player's present name as the placeholder.
    const QList<QWidget*> shown = rows::fit(ScrollViewContent(), RowTemplate, int(players.size()), newRowsAtMost);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto& player = players[size_t(i)];
        auto* view = engine::getComponent<InputNameFieldView>(shown[i]);
        if (!view) continue;
        view->SetPlayerNo(player->No());
        ui::updateText(view->SeatText(), QString::number(player->No()));
        ui::updateText(view->PlaceholderText(), player->Name());
        if (auto* field = view->NameInputField()) {
            field->clear();
            field->setAccessibleName(QStringLiteral("%1番の人の名前").arg(player->No()));
        }
        if (auto* field = qobject_cast<ui::NameField*>(view->NameInputField())) fields.append(field);
        if (QWidget* reset = view->ResetButton()) resets.append(reset);
    }
    // Enter goes on to the next player's name, and after the last one to OK: never to the
    // row's reset, where a second Enter would erase the name just typed. Tab does the same:
    // from name to name, then OK, and only then the resets, row by row.
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* w) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        fields[i]->setNextOnReturn(i + 1 < fields.size() ? static_cast<QWidget*>(fields[i + 1]) : OKButton());
        chain(fields[i]);
    }
    if (OKButton()) chain(OKButton());
    for (QWidget* reset : resets) chain(reset);
    return shown.size() == qsizetype(players.size());
}

void PlayerSettingView::PrepareWhenIdle()
{
    rows::fillWhenIdle(this, [this](int most) { return Fill(most); });
}

void PlayerSettingView::UpdatePlayerName()
{
    auto& players = GameSettings::Instance()->players;
    for (QWidget* row : rows::all(ScrollViewContent())) {
        auto* view = engine::getComponent<InputNameFieldView>(row);
        if (!view || !view->NameInputField()) continue;
        // A name as the game's texts can hold it, on one line: shown inside the game's own
        // texts ("…が", " (ウルフ)"), a direction control left open in it would turn those
        // around too.
        const QString text = ui::withoutControls(view->NameInputField()->text());
        for (const auto& player : players)
            if (player->No() == view->PlayerNo()) {
                if (!text.isEmpty()) player->SetName(text);
                break;
            }
    }
}

void PlayerSettingPresenter::awake() { SetEvents(); }

void PlayerSettingPresenter::SetEvents() { engine::onClick(_view->OKButton(), this, &PlayerSettingPresenter::OnOKButtonClicked); }

void PlayerSettingPresenter::Initialize() { _view->Initialize(); }

void PlayerSettingPresenter::OnOKButtonClicked()
{
    _view->UpdatePlayerName();
    Next();
}

void PlayerSettingPresenter::Next() { engine::switchScreen(playerSetting, gameSettings); }
