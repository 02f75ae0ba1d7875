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
    struct Fields {
        QWidget* ready = nullptr;
        QAbstractButton* showButton = nullptr;
        QWidget* learn = nullptr;
        QAbstractButton* learnButton = nullptr;
        QAbstractButton* _changeQuestionButton = nullptr;
        QLabel* readyThemeText = nullptr;
        QLabel* themeText = nullptr;
        QLabel* themeReadingText = nullptr;
        QWidget* gameStart = nullptr;
        QAbstractButton* gameStartButton = nullptr;
        QAbstractButton* cancelGameStartButton = nullptr;
        QLabel* playerText = nullptr;
    };
    explicit ShowThemeView(const Fields& fields) : f(fields) {}

    QAbstractButton* ShowButton() const { return f.showButton; }
    QAbstractButton* LearnButton() const { return f.learnButton; }
    QAbstractButton* ChangeQuestiongButton() const { return f._changeQuestionButton; }
    QLabel* ReadyThemeText() const { return f.readyThemeText; }
    QLabel* ThemeText() const { return f.themeText; }
    QLabel* ThemeReadingText() const { return f.themeReadingText; }
    QAbstractButton* GameStartButton() const { return f.gameStartButton; }
    QAbstractButton* CancelGameStartButton() const { return f.cancelGameStartButton; }
    QLabel* PlayerText() const { return f.playerText; }
    QList<QPair<QString, QObject*>> controls() const override;

    // The sub-panels, for tools and tests (they have no accessor of the screen's own).
    QWidget* Ready() const { return f.ready; }
    QWidget* Learn() const { return f.learn; }
    QWidget* GameStart() const { return f.gameStart; }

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
    Fields f;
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
