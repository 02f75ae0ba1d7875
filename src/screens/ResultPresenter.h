#pragma once
// The result: every player with role and word.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Presenter.h"
#include "engine/View.h"
#include "model/GameSettings.h"

class AdMobInterstitial;

// One result row, made from the template "Prefabs/Result/ResultPlayerContent".
class ResultPlayerContent : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QLabel* PlayerText() const { return get<QLabel>(u"PlayerText"); }
    Q_INVOKABLE QLabel* ThemeText() const { return get<QLabel>(u"ThemeText"); }
    Q_INVOKABLE QLabel* ThemeReadingText() const { return get<QLabel>(u"ThemeReadingText"); }

    // The reading is left out: a row reads as its name and word (tools find the reading
    // by its object name, ThemeReadingText).
    QList<QPair<QString, QObject*>> controls() const override
    {
        QList<QPair<QString, QObject*>> list = View::controls();
        list.removeIf([](const auto& entry) { return entry.first == u"ThemeReadingText"; });
        return list;
    }
};

class ResultView : public engine::View {
    Q_OBJECT
public:
    static inline const QString RowTemplate = QStringLiteral("Prefabs/Result/ResultPlayerContent");

    Q_INVOKABLE QWidget* ScrollViewContent() const { return get<QWidget>(u"ScrollViewContent"); }
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
    Q_INVOKABLE QAbstractButton* RetryButton() const { return get<QAbstractButton>(u"RetryButton"); }

    // Fills the rows from the players, their roles and words; a row that already shows its
    // player as it should is left as it is, so a result filled ahead costs nothing more as
    // it shows. At most `newRowsAtMost` rows are made from the template; true once every
    // player has a row.
    bool Fill(int newRowsAtMost = std::numeric_limits<int>::max());
    // The entry: the rows filled, then rowsBuilt.
    void Initialize();
    // Fills the rows ahead, in the engine's still frames, and lays the screen out out of
    // sight, while it stays hidden.
    void PrepareWhenIdle();

signals:
    // Every player has a row showing what it should (also when filled ahead).
    void filled();
    // The rows of a result have been built as it shows, for the layout's own additions.
    void rowsBuilt();

private:
    // What the rows were last filled from, in full.
    struct Source {
        QStringList words; // each side's word and its reading
        std::vector<std::pair<QString, GameSettings::PlayerType>> players;
        bool operator==(const Source&) const = default;
    };
    Source filledFrom_;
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
