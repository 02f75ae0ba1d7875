#pragma once
// The game settings screen: player count, the split into wolves and citizens (or the
// automatic split), the category, the love/adult opt-in and the talk time.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

class GameSettingsView : public engine::View {
    Q_OBJECT
public:
    struct Fields {
        QAbstractButton* playerNumPlusButton = nullptr;
        QAbstractButton* playerNumMinusButton = nullptr;
        QLabel* playerNumText = nullptr;
        QAbstractButton* minorityPlayerNumButton = nullptr;
        QLabel* minorityPlayerNumText = nullptr;
        QAbstractButton* majorityPlayerNumButton = nullptr;
        QLabel* majorityPlayerNumText = nullptr;
        QAbstractButton* categoryPlusButton = nullptr;
        QAbstractButton* categoryMinusButton = nullptr;
        QLabel* categoryText = nullptr;
        QAbstractButton* talkTimePlusButton = nullptr;
        QAbstractButton* talkTimeMinusButton = nullptr;
        QLabel* talkTimeText = nullptr;
        QAbstractButton* nameSettingButton = nullptr;
        QAbstractButton* settingCompleteButton = nullptr;
        QAbstractButton* omakaseToggle = nullptr;
        QAbstractButton* loveAdultCategoryToggle = nullptr;
        QAbstractButton* backTitleButton = nullptr;
        QAbstractButton* categorySettingButton = nullptr;
    };
    explicit GameSettingsView(const Fields& fields) : f(fields) {}

    QAbstractButton* PlayerNumPlusButton() const { return f.playerNumPlusButton; }
    QAbstractButton* PlayerNumMinusButton() const { return f.playerNumMinusButton; }
    QLabel* PlayerNumText() const { return f.playerNumText; }
    QAbstractButton* MinorityPlayerNumButton() const { return f.minorityPlayerNumButton; }
    QLabel* MinorityPlayerNumText() const { return f.minorityPlayerNumText; }
    QAbstractButton* MajorityPlayerNumButton() const { return f.majorityPlayerNumButton; }
    QLabel* MajorityPlayerNumText() const { return f.majorityPlayerNumText; }
    QAbstractButton* CategoryPlusButton() const { return f.categoryPlusButton; }
    QAbstractButton* CategoryMinusButton() const { return f.categoryMinusButton; }
    QLabel* CategoryText() const { return f.categoryText; }
    QAbstractButton* TalkTimePlusButton() const { return f.talkTimePlusButton; }
    QAbstractButton* TalkTimeMinusButton() const { return f.talkTimeMinusButton; }
    QLabel* TalkTimeText() const { return f.talkTimeText; }
    QAbstractButton* NameSettingButton() const { return f.nameSettingButton; }
    QAbstractButton* SettingCompleteButton() const { return f.settingCompleteButton; }
    QAbstractButton* OmakaseToggle() const { return f.omakaseToggle; }
    QAbstractButton* LoveAdultCategoryToggle() const { return f.loveAdultCategoryToggle; }
    QAbstractButton* BackTitleButton() const { return f.backTitleButton; }
    QAbstractButton* CategorySettingButton() const { return f.categorySettingButton; }

    QList<QPair<QString, QObject*>> controls() const override;

private:
    Fields f;
};

class GameSettingsPresenter : public engine::Presenter {
    Q_OBJECT
public:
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
    void UpdateMinorityPlayerSecret();
    void UpdateMajorityPlayerSecret();
    void UpdateCategory();
    void UpdateTalkTime();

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
    void OnOmakaseToggleValueChanged(bool value);
    void OnLoveAdultCategoryToggleValueChanged(bool value);
    void OnBackTitleButtonClicked();

    QPointer<QWidget> _gameSettings;
    QPointer<QWidget> _showTheme;
    QPointer<QWidget> playerSetting;
    QPointer<QWidget> _title;
    QPointer<GameSettingsView> _view;
};
