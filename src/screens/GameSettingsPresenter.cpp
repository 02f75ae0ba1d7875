/*
 * Connects the buttons and toggles of the settings screen to the GameSettings model and writes the
 * model's values back to the labels. awake wires the handlers and then fills the screen; from then
 * on a handler changes the model first and calls the Update methods for what that change can
 * affect. No setting is stored here, so a label or a dimmed button is right only if its Update
 * method runs after the change. The screen is left through engine::switchScreen.
 */
#include "GameSettingsPresenter.h"

#include "PlayerSettingPresenter.h"
#include "engine/Presenter.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "screens/ui/Button.h"
#include "screens/ui/Text.h"

namespace {
GameSettings& settings() { return *GameSettings::Instance(); }
} // namespace

// The connections are made here and not in Initialize, which is public: running Initialize again
// refreshes the screen without connecting a handler twice.
void GameSettingsPresenter::awake()
{
    SetEvents();
    Initialize();
}

// Needs a live _view. Either toggle may be absent from the layout and is then left unconnected.
void GameSettingsPresenter::SetEvents()
{
    using P = GameSettingsPresenter;
    engine::onClick(_view->PlayerNumPlusButton(), this, &P::OnPlayerNumPlusButtonClicked);
    engine::onClick(_view->PlayerNumMinusButton(), this, &P::OnPlayerNumMinusButtonClicked);
    engine::onClick(_view->MinorityPlayerNumButton(), this, &P::OnMinorityPlayerNumButtonClicked);
    engine::onClick(_view->MajorityPlayerNumButton(), this, &P::OnMajorityPlayerNumButtonClicked);
    engine::onClick(_view->CategoryPlusButton(), this, &P::OnCategoryPlusButtonClicked);
    engine::onClick(_view->CategoryMinusButton(), this, &P::OnCategoryMinusButtonClicked);
    engine::onClick(_view->TalkTimePlusButton(), this, &P::OnTalkTimePlusButtonClicked);
    engine::onClick(_view->TalkTimeMinusButton(), this, &P::OnTalkTimeMinusButtonClicked);
    engine::onClick(_view->NameSettingButton(), this, &P::OnNameSettingButtonClicked);
    engine::onClick(_view->SettingCompleteButton(), this, &P::OnSettingCompleteButtonClicked);
    // toggled also fires when code changes the checked state, not just on a player's click, so the
    // handler runs in both cases.
    if (auto* t = _view->OmakaseToggle()) connect(t, &QAbstractButton::toggled, this, [this](bool v) { OnOmakaseToggleValueChanged(v); });
    if (auto* t = _view->LoveAdultCategoryToggle())
        connect(t, &QAbstractButton::toggled, this, [this](bool v) { OnLoveAdultCategoryToggleValueChanged(v); });
    engine::onClick(_view->BackTitleButton(), this, &P::OnBackTitleButtonClicked);
    // _categorySettingButton has no behaviour.
}

void GameSettingsPresenter::Initialize()
{
    UpdatePlayerNum();
    UpdateCategory();
    UpdateMajorityPlayerNum();
    UpdateMinorityPlayerNum();
    UpdateTalkTime();
    UpdateIdleButtons();
}

void GameSettingsPresenter::UpdateIdleButtons()
{
    // The limits are read at this moment, so call this after the model has changed: called before
    // a step that reaches the limit, it would leave the button looking usable.
    const GameSettings& s = settings();
    ui::setIdle(_view->PlayerNumPlusButton(), !s.CanPlusPlayerNum());
    ui::setIdle(_view->PlayerNumMinusButton(), !s.CanMinusPlayerNum());
    // Under the automatic split the wolves and citizens are drawn: their buttons set nothing.
    ui::setIdle(_view->MinorityPlayerNumButton(), s.Omakase() || !s.CanPlusMinorityPlayerNum());
    ui::setIdle(_view->MajorityPlayerNumButton(), s.Omakase() || !s.CanPlusMajorityPlayerNum());
    ui::setIdle(_view->TalkTimePlusButton(), !s.CanPlusTalkTime());
    ui::setIdle(_view->TalkTimeMinusButton(), !s.CanMinusTalkTime());
}

void GameSettingsPresenter::UpdatePlayerNum()
{
    ui::updateText(_view->PlayerNumText(), QString::number(settings().PlayerNum()));
    // The names screen lists the players: while they are being set here, its rows are
    // filled and laid out in the still frames, so that opening it only shows them.
    if (auto* names = engine::getComponent<PlayerSettingView>(playerSetting)) names->PrepareWhenIdle();
}

void GameSettingsPresenter::UpdateMinorityPlayerNum()
{
    // Under the automatic split the label holds "?", and a change of the player count must not
    // replace it with a number.
    if (settings().Omakase()) return;
    ui::updateText(_view->MinorityPlayerNumText(), QString::number(settings().MinorityPlayerNum()));
}

void GameSettingsPresenter::UpdateMajorityPlayerNum()
{
    if (settings().Omakase()) return;
    ui::updateText(_view->MajorityPlayerNumText(), QString::number(settings().MajorityPlayerNum()));
}

// These two write the mark directly, because the number methods above return early while the
// automatic split is on.
void GameSettingsPresenter::UpdateMinorityPlayerSecret() { ui::updateText(_view->MinorityPlayerNumText(), QStringLiteral("?")); }
void GameSettingsPresenter::UpdateMajorityPlayerSecret() { ui::updateText(_view->MajorityPlayerNumText(), QStringLiteral("?")); }

void GameSettingsPresenter::UpdateCategory()
{
    ui::updateText(_view->CategoryText(), GameDataManager::Instance()->CategoryToString(settings().Category()));
    if (auto* toggle = _view->LoveAdultCategoryToggle()) {
        // The toggle is enabled and active only while the category is All. Its checked state is
        // not touched here, so an earlier choice is still there when All comes round again.
        const bool all = settings().Category() == int(Category::All);
        toggle->setEnabled(all);
        engine::setActive(toggle, all);
    }
}

void GameSettingsPresenter::UpdateTalkTime() { ui::updateText(_view->TalkTimeText(), QString::number(settings().TalkTimeMinute())); }

void GameSettingsPresenter::OnPlayerNumPlusButtonClicked()
{
    settings().PlusPlayerNum();
    UpdatePlayerNum();
    // The split labels are read again too, so that they show the split the model holds for the new
    // count.
    UpdateMinorityPlayerNum();
    UpdateMajorityPlayerNum();
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnPlayerNumMinusButtonClicked()
{
    settings().MinusPlayerNum();
    UpdatePlayerNum();
    UpdateMinorityPlayerNum();
    UpdateMajorityPlayerNum();
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnMinorityPlayerNumButtonClicked()
{
    settings().PlusMinorityPlayerNum();
    // Both sides are refreshed, not just the one stepped, so the pair on screen is the model's
    // present split.
    UpdateMinorityPlayerNum();
    UpdateMajorityPlayerNum();
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnMajorityPlayerNumButtonClicked()
{
    settings().PlusMajorityPlayerNum();
    UpdateMinorityPlayerNum();
    UpdateMajorityPlayerNum();
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnCategoryPlusButtonClicked()
{
    settings().NextCategory();
    UpdateCategory();
}

void GameSettingsPresenter::OnCategoryMinusButtonClicked()
{
    settings().PrevCategory();
    UpdateCategory();
}

void GameSettingsPresenter::OnTalkTimePlusButtonClicked()
{
    settings().PlusTalkTime();
    UpdateTalkTime();
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnTalkTimeMinusButtonClicked()
{
    settings().MinusTalkTime();
    UpdateTalkTime();
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnOmakaseToggleValueChanged(bool value)
{
    // The model has to be set before the rest, since the number methods and UpdateIdleButtons ask
    // it for Omakase. If false were stored last, both number methods would still return early and
    // the labels would stay at "?".
    settings().SetOmakase(value);
    if (value) {
        UpdateMinorityPlayerSecret();
        UpdateMajorityPlayerSecret();
    } else {
        UpdateMinorityPlayerNum();
        UpdateMajorityPlayerNum();
    }
    UpdateIdleButtons();
}

void GameSettingsPresenter::OnLoveAdultCategoryToggleValueChanged(bool value) { settings().SetEnableLoveAduleCategory(value); }

void GameSettingsPresenter::OnNameSettingButtonClicked() { engine::switchScreen(_gameSettings, playerSetting); }

void GameSettingsPresenter::OnSettingCompleteButtonClicked()
{
    // Roles and question are settled before the switch, so both are in place when the next screen
    // comes up; FirstSpeaker counts on its own draw coming after them.
    settings().DevideRole();
    GameDataManager::Instance()->DecideQuestion();
    engine::switchScreen(_gameSettings, _showTheme);
}

// Nothing is undone on the way out: each click has already written its change to the model.
void GameSettingsPresenter::OnBackTitleButtonClicked() { engine::switchScreen(_gameSettings, _title); }
