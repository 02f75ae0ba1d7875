#pragma once
// The player names screen: one row per player with a name field (the current name as its
// placeholder) and a reset button; OK copies the entered names into the players.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <limits>

#include "engine/Presenter.h"
#include "engine/View.h"

// One name row, made from the template "Prefabs/UI/InputNameField".
class InputNameFieldView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QLineEdit* NameInputField() const { return get<QLineEdit>(u"NameInputField"); }
    Q_INVOKABLE QAbstractButton* ResetButton() const { return get<QAbstractButton>(u"ResetButton"); }
    int PlayerNo() const { return playerNo; }
    void SetPlayerNo(int value) { playerNo = value; }
    Q_INVOKABLE QLabel* PlaceholderText() const { return get<QLabel>(u"PlaceholderText"); }
    // The seat number in front of the field.
    Q_INVOKABLE QLabel* SeatText() const { return get<QLabel>(u"SeatText"); }

private:
    int playerNo = 0;
};

class InputNameFieldPresenter : public engine::Component {
    Q_OBJECT
public:
    explicit InputNameFieldPresenter(InputNameFieldView* view) : _view(view) {}
    void Initialize() {}

protected:
    void awake() override;

private:
    void SetEvents();
    void OnResetButtonClicked();
    QPointer<InputNameFieldView> _view;
};

class PlayerSettingView : public engine::View {
    Q_OBJECT
public:
    static inline const QString RowTemplate = QStringLiteral("Prefabs/UI/InputNameField");

    Q_INVOKABLE QWidget* ScrollViewContent() const { return get<QWidget>(u"ScrollViewContent"); }
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }

    // One empty row per player with the player's present name as its placeholder; rows
    // that are so already are left as they are. At most `newRowsAtMost` rows are made from
    // the template; true once every player has a row.
    bool Fill(int newRowsAtMost = std::numeric_limits<int>::max());
    // The entry: the rows filled.
    void Initialize() { Fill(); }
    // Fills the rows ahead, in the engine's still frames, and lays the screen out out of
    // sight, while it stays hidden.
    void PrepareWhenIdle();
    void UpdatePlayerName();
};

class PlayerSettingPresenter : public engine::Presenter {
    Q_OBJECT
public:
    PlayerSettingPresenter(QWidget* playerSetting, QWidget* gameSettings, PlayerSettingView* view)
        : playerSetting(playerSetting), gameSettings(gameSettings), _view(view)
    {
    }
    void Initialize() override;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void Next();

    QPointer<QWidget> playerSetting;
    QPointer<QWidget> gameSettings;
    QPointer<PlayerSettingView> _view;
};
