#pragma once
// The theme reveal: the device goes round, each player in turn sees the ready sub-panel
// with their name, then their word, and hands the device on; after the last player the
// game start sub-panel leads to the talk. A yes/no dialog leads back to the settings.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

class ShowThemeView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* ShowButton() const { return get<QAbstractButton>(u"ShowButton"); }
    Q_INVOKABLE QAbstractButton* LearnButton() const { return get<QAbstractButton>(u"LearnButton"); }
    Q_INVOKABLE QAbstractButton* ChangeQuestiongButton() const { return get<QAbstractButton>(u"ChangeQuestiongButton"); }
    Q_INVOKABLE QLabel* ReadyThemeText() const { return get<QLabel>(u"ReadyThemeText"); }
    Q_INVOKABLE QLabel* ThemeText() const { return get<QLabel>(u"ThemeText"); }
    Q_INVOKABLE QLabel* ThemeReadingText() const { return get<QLabel>(u"ThemeReadingText"); }
    Q_INVOKABLE QAbstractButton* GameStartButton() const { return get<QAbstractButton>(u"GameStartButton"); }
    Q_INVOKABLE QAbstractButton* CancelGameStartButton() const { return get<QAbstractButton>(u"CancelGameStartButton"); }
    Q_INVOKABLE QLabel* PlayerText() const { return get<QLabel>(u"PlayerText"); }

    // The sub-panels, which the view switches between (tools and tests ask them too).
    Q_INVOKABLE QWidget* Ready() const { return get<QWidget>(u"Ready"); }
    Q_INVOKABLE QWidget* Learn() const { return get<QWidget>(u"Learn"); }
    Q_INVOKABLE QWidget* GameStart() const { return get<QWidget>(u"GameStart"); }

    void UpdatePlayerText(int playerNo);
    void ShowReady(int playerNo);
    void ShowLearn(int playerNo);
    void ShowGameStart();

signals:
    // After the sub-panel has been shown, for the layout's own additions to it.
    void readyShown(int playerNo);
    void gameStartShown();

private:
    void SetReadyActivate(bool active);
    void SetLearnActivate(bool active);
    void SetGameStartActivate(bool active);
};

class ShowThemePresenter : public engine::Presenter {
    Q_OBJECT
public:
    ShowThemePresenter(QWidget* showTheme, QWidget* talk, QWidget* gameSettings, ShowThemeView* view, QWidget* dialog)
        : showTheme(showTheme), talk(talk), gameSettings(gameSettings), _view(view), dialog(dialog)
    {
    }

    void Initialize() override;
    void OnDialogYes();
    void OnDialogNo();

    int RemainShowPlayerNum() const { return remainShowPlayerNum; }

protected:
    void awake() override;

private:
    void SetEvents();
    int GetPlayerNo() const;
    void OnShowButtonClicked();
    void OnLearnButtonClicked();
    void OnChangeQuestionButtonClicked();
    void OnGameStartButtonClicked();
    void OnCancelGameStartButtonClicked();
    void Next();
    void BackToGameSetting();

    QPointer<QWidget> showTheme;
    QPointer<QWidget> talk;
    QPointer<QWidget> gameSettings;
    QPointer<ShowThemeView> _view;
    QPointer<QWidget> dialog;
    qint32 remainShowPlayerNum = 0;
};
