/*
 * Splits the screen into a view that only looks up widgets and a presenter that holds the
 * behaviour. The presenter reaches each label and button through the view's getters, and its
 * handlers pass a click on to GameSettings before the Update methods show the result. It keeps no
 * setting of its own, only pointers to the view and to the screens it switches between.
 */
#pragma once
// The game settings screen: player count, the split into wolves and citizens (or the
// automatic split), the category, the love/adult opt-in and the talk time.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

// Each getter looks its widget up under a string equal to the getter's own name, so a widget
// renamed on one side only is no longer found. Being Q_INVOKABLE, the getters can also be called
// by name through Qt's meta-object system, where the compiler will not notice a rename.
class GameSettingsView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* PlayerNumPlusButton() const { return get<QAbstractButton>(u"PlayerNumPlusButton"); }
    Q_INVOKABLE QAbstractButton* PlayerNumMinusButton() const { return get<QAbstractButton>(u"PlayerNumMinusButton"); }
    Q_INVOKABLE QLabel* PlayerNumText() const { return get<QLabel>(u"PlayerNumText"); }
    Q_INVOKABLE QAbstractButton* MinorityPlayerNumButton() const { return get<QAbstractButton>(u"MinorityPlayerNumButton"); }
    Q_INVOKABLE QLabel* MinorityPlayerNumText() const { return get<QLabel>(u"MinorityPlayerNumText"); }
    Q_INVOKABLE QAbstractButton* MajorityPlayerNumButton() const { return get<QAbstractButton>(u"MajorityPlayerNumButton"); }
    Q_INVOKABLE QLabel* MajorityPlayerNumText() const { return get<QLabel>(u"MajorityPlayerNumText"); }
    Q_INVOKABLE QAbstractButton* CategoryPlusButton() const { return get<QAbstractButton>(u"CategoryPlusButton"); }
    Q_INVOKABLE QAbstractButton* CategoryMinusButton() const { return get<QAbstractButton>(u"CategoryMinusButton"); }
    Q_INVOKABLE QLabel* CategoryText() const { return get<QLabel>(u"CategoryText"); }
    Q_INVOKABLE QAbstractButton* TalkTimePlusButton() const { return get<QAbstractButton>(u"TalkTimePlusButton"); }
    Q_INVOKABLE QAbstractButton* TalkTimeMinusButton() const { return get<QAbstractButton>(u"TalkTimeMinusButton"); }
    Q_INVOKABLE QLabel* TalkTimeText() const { return get<QLabel>(u"TalkTimeText"); }
    Q_INVOKABLE QAbstractButton* NameSettingButton() const { return get<QAbstractButton>(u"NameSettingButton"); }
    Q_INVOKABLE QAbstractButton* SettingCompleteButton() const { return get<QAbstractButton>(u"SettingCompleteButton"); }
    Q_INVOKABLE QAbstractButton* OmakaseToggle() const { return get<QAbstractButton>(u"OmakaseToggle"); }
    Q_INVOKABLE QAbstractButton* LoveAdultCategoryToggle() const { return get<QAbstractButton>(u"LoveAdultCategoryToggle"); }
    Q_INVOKABLE QAbstractButton* BackTitleButton() const { return get<QAbstractButton>(u"BackTitleButton"); }
    Q_INVOKABLE QAbstractButton* CategorySettingButton() const { return get<QAbstractButton>(u"CategorySettingButton"); }
};

class GameSettingsPresenter : public engine::Presenter {
    Q_OBJECT
public:
    // Just stores the pointers; no handler is connected and no label written until awake runs.
    GameSettingsPresenter(QWidget* gameSettings, QWidget* showTheme, QWidget* playerSetting, QWidget* title, GameSettingsView* view)
        : _gameSettings(gameSettings), _showTheme(showTheme), playerSetting(playerSetting), _title(title), _view(view)
    {
    }

    void Initialize() override;

protected:
    void awake() override;

private:
    void SetEvents();

    void UpdatePlayerNum();
    void UpdateMinorityPlayerNum();
    void UpdateMajorityPlayerNum();
    // Unlike the two number methods above, which do nothing while the automatic split is on, these
    // write "?" whatever the model says, so the caller has to check the setting first.
    void UpdateMinorityPlayerSecret();
    void UpdateMajorityPlayerSecret();
    void UpdateCategory();
    void UpdateTalkTime();

    // Dims the count buttons whose step would change nothing now.
    void UpdateIdleButtons();
    void OnPlayerNumPlusButtonClicked();
    void OnPlayerNumMinusButtonClicked();
    void OnMinorityPlayerNumButtonClicked();
    void OnMajorityPlayerNumButtonClicked();
    void OnCategoryPlusButtonClicked();
    void OnCategoryMinusButtonClicked();
    void OnTalkTimePlusButtonClicked();
    void OnTalkTimeMinusButtonClicked();
    void OnNameSettingButtonClicked();
    void OnSettingCompleteButtonClicked();
    // Takes the toggle's new state and swaps the split labels between "?" and the numbers.
    void OnOmakaseToggleValueChanged(bool value);
    void OnLoveAdultCategoryToggleValueChanged(bool value);
    void OnBackTitleButtonClicked();

    // QPointer does not own its widget and turns null when that widget is destroyed, so the
    // presenter neither deletes these nor keeps them alive.
    QPointer<QWidget> _gameSettings;
    QPointer<QWidget> _showTheme;
    QPointer<QWidget> playerSetting;
    QPointer<QWidget> _title;
    QPointer<GameSettingsView> _view;
};
