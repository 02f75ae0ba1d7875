#pragma once
// The wolf selection (the players decide among themselves whom they suspect; nothing is
// recorded) and the result: every player with role and word.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

class AdMobInterstitial;

class SelectWolfView : public engine::View {
    Q_OBJECT
public:
    SelectWolfView(QAbstractButton* okButton, QAbstractButton* extraButton) : okButton(okButton), extraButton(extraButton) {}
    QAbstractButton* OKButton() const { return okButton; }
    QAbstractButton* ExtraButton() const { return extraButton; }
    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{QStringLiteral("OKButton"), okButton.data()}, {QStringLiteral("ExtraButton"), extraButton.data()}};
    }

private:
    QPointer<QAbstractButton> okButton;
    QPointer<QAbstractButton> extraButton;
};

class SelectWolfPresenter : public engine::Presenter {
    Q_OBJECT
public:
    SelectWolfPresenter(QWidget* talk, QWidget* result, QWidget* selectWolf, SelectWolfView* view)
        : talk(talk), result(result), selectWolf(selectWolf), _view(view)
    {
    }
    void Initialize() override {}

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void OnExtraTalkButtonClicked();
    void Next();
    void Back();

    QPointer<QWidget> talk;
    QPointer<QWidget> result;
    QPointer<QWidget> selectWolf;
    QPointer<SelectWolfView> _view;
};

// One result row, made from the template "Prefabs/Result/ResultPlayerContent".
class ResultPlayerContent : public engine::View {
    Q_OBJECT
public:
    ResultPlayerContent(QLabel* playerText, QLabel* themeText, QLabel* themeReadingText = nullptr)
        : playerText(playerText), themeText(themeText), themeReadingText(themeReadingText)
    {
    }
    QLabel* PlayerText() const { return playerText; }
    QLabel* ThemeText() const { return themeText; }
    QLabel* ThemeReadingText() const { return themeReadingText; }
    // The reading is left out: a row reads as its name and word (tools find the reading
    // by its object name, ThemeReadingText).
    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{QStringLiteral("PlayerText"), playerText.data()}, {QStringLiteral("ThemeText"), themeText.data()}};
    }

private:
    QPointer<QLabel> playerText;
    QPointer<QLabel> themeText;
    QPointer<QLabel> themeReadingText;
};

class ResultView : public engine::View {
    Q_OBJECT
public:
    static inline const QString RowTemplate = QStringLiteral("Prefabs/Result/ResultPlayerContent");

    ResultView(QWidget* scrollViewContent, QAbstractButton* okButton, QAbstractButton* retryButton)
        : scrollViewContent(scrollViewContent), okButton(okButton), retryButton(retryButton)
    {
    }
    QWidget* ScrollViewContent() const { return scrollViewContent; }
    QAbstractButton* OKButton() const { return okButton; }
    QAbstractButton* RetryButton() const { return retryButton; }
    QList<QPair<QString, QObject*>> controls() const override
    {
        return {{QStringLiteral("OKButton"), okButton.data()}, {QStringLiteral("RetryButton"), retryButton.data()}};
    }

    void Initialize();

signals:
    // The rows of a result have been built, for the layout's own additions.
    void rowsBuilt();

private:
    QPointer<QWidget> scrollViewContent;
    QPointer<QAbstractButton> okButton;
    QPointer<QAbstractButton> retryButton;
};

class ResultPresenter : public engine::Presenter {
    Q_OBJECT
public:
    enum class State : qint32 { None = 0, ShowAd = 1 };

    ResultPresenter(QWidget* result, QWidget* title, QWidget* talk, QWidget* showTheme, QWidget* gameSetting, ResultView* view,
                    AdMobInterstitial* adMobInterstitial)
        : result(result), title(title), talk(talk), showTheme(showTheme), gameSetting(gameSetting), _view(view),
          _adMobInterstitial(adMobInterstitial)
    {
    }

    void Initialize() override;
    State CurrentState() const { return state; }
    // The interstitial is set with the layout once the ad components exist.
    void SetAdMobInterstitial(AdMobInterstitial* interstitial) { _adMobInterstitial = interstitial; }

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void OnRetryButtonClicked();
    void Next();
    void Retry();
    void OnInterstitialClosed();

    QPointer<QWidget> result;
    QPointer<QWidget> title;
    QPointer<QWidget> talk;
    QPointer<QWidget> showTheme;
    QPointer<QWidget> gameSetting;
    QPointer<ResultView> _view;
    AdMobInterstitial* _adMobInterstitial = nullptr; // on the scene's ads object, as long-lived as this
    State state = State::None;
};
