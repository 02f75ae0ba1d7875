#pragma once
// The player names screen: one row per player with a name field (the current name as its
// placeholder) and a reset button; OK copies the entered names into the players.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

// One name row, made from the template "Prefabs/UI/InputNameField".
class InputNameFieldView : public engine::View {
    Q_OBJECT
public:
    InputNameFieldView(QLineEdit* nameInputField, QAbstractButton* resetButton, QLabel* placeholderText)
        : nameInputField(nameInputField), resetButton(resetButton), placeholderText(placeholderText)
    {
    }
    QLineEdit* NameInputField() const { return nameInputField; }
    QAbstractButton* ResetButton() const { return resetButton; }
    int PlayerNo() const { return playerNo; }
    void SetPlayerNo(int value) { playerNo = value; }
    QLabel* PlaceholderText() const { return placeholderText; }
    QList<QPair<QString, QObject*>> controls() const override;

private:
    QPointer<QLineEdit> nameInputField;
    QPointer<QAbstractButton> resetButton;
    int playerNo = 0;
    QPointer<QLabel> placeholderText;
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

    PlayerSettingView(QWidget* scrollViewContent, QAbstractButton* okButton) : scrollViewContent(scrollViewContent), okButton(okButton) {}
    QWidget* ScrollViewContent() const { return scrollViewContent; }
    QAbstractButton* OKButton() const { return okButton; }
    QList<QPair<QString, QObject*>> controls() const override { return {{QStringLiteral("OKButton"), okButton.data()}}; }

    void Initialize();
    void UpdatePlayerName();

private:
    QPointer<QWidget> scrollViewContent;
    QPointer<QAbstractButton> okButton;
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
