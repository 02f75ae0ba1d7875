#include "ResultPresenter.h"

#include <QStyle>

#include "ListRows.h"
#include "engine/Engine.h"
#include "engine/Presenter.h"
#include "ads/AdMobInterstitial.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "screens/ui/Text.h"

bool ResultView::Fill(int newRowsAtMost)
{
    using ui::updateText;
    auto* data = GameDataManager::Instance();
    const auto& players = GameSettings::Instance()->players;
    // The rows show the players' names and roles and the two words alone: filled from the
    // same again (the result filled ahead, as it shows), they are left as they are.
    Source source;
    for (const auto type : {GameSettings::PlayerType::Minority, GameSettings::PlayerType::Majority})
        source.words << data->GetSubject(type) << data->GetSubjectReading(type);
    source.players.reserve(players.size());
    for (const auto& player : players) source.players.push_back({player->Name(), player->PlayerType()});
    if (source == filledFrom_ && rows::all(ScrollViewContent()).size() == qsizetype(players.size())) {
        emit filled();
        return true;
    }
    filledFrom_ = {};
    // The rows of the last result are filled anew rather than made again.
    const QList<QWidget*> shown = rows::fit(ScrollViewContent(), RowTemplate, int(players.size()), newRowsAtMost);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto& player = players[size_t(i)];
        QWidget* row = shown[i];
        auto* content = engine::getComponent<ResultPlayerContent>(row);
        if (!content) continue;
        const auto type = player->PlayerType();
        // The name is held whole; the line breaks before the role if it must.
        updateText(content->PlayerText(),
                   ui::TextParts{{player->Name(), true}, {QStringLiteral(" (") + GameSettings::ToStringPlayerType(type) + QStringLiteral(")")}});
        // The word on one line where the row can give it one.
        updateText(content->ThemeText(), ui::TextParts{{data->GetSubject(type), true}});
        if (QLabel* reading = content->ThemeReadingText()) {
            updateText(reading, data->GetSubjectReading(type));
            reading->setVisible(!reading->text().isEmpty());
        }
        // Wolves' rows stand out (the style sheet colours them).
        const bool wolf = type == GameSettings::PlayerType::Minority;
        if (row->property("wolf") != QVariant(wolf)) {
            row->setProperty("wolf", wolf);
            row->style()->unpolish(row);
            row->style()->polish(row);
        }
    }
    const bool done = shown.size() == qsizetype(players.size());
    if (done) {
        filledFrom_ = std::move(source);
        emit filled();
    }
    return done;
}

void ResultView::Initialize()
{
    Fill();
    emit rowsBuilt();
}

void ResultView::PrepareWhenIdle()
{
    rows::fillWhenIdle(this, [this](int most) { return Fill(most); });
}

void ResultPresenter::awake() { SetEvents(); }

void ResultPresenter::SetEvents()
{
    engine::onClick(_view->OKButton(), this, &ResultPresenter::OnOKButtonClicked);
    engine::onClick(_view->RetryButton(), this, &ResultPresenter::OnRetryButtonClicked);
}

void ResultPresenter::Initialize()
{
    _view->Initialize();
    state = State::None;
}

void ResultPresenter::OnOKButtonClicked() { Next(); }
void ResultPresenter::OnRetryButtonClicked() { Retry(); }

void ResultPresenter::Next()
{
    if (!GameDataManager::Instance()->IsDeleteAdTime() && _adMobInterstitial) {
        // Once: an ad that never comes to close (none loaded) keeps it subscribed for the next.
        _adMobInterstitial->OnAdClose.AddOnce(this, &ResultPresenter::OnInterstitialClosed);
        _adMobInterstitial->Show();
        state = State::ShowAd;
    }
    engine::switchScreen(result, gameSetting);
}

void ResultPresenter::Retry()
{
    if (!GameDataManager::Instance()->IsDeleteAdTime() && _adMobInterstitial) {
        _adMobInterstitial->Show();
        state = State::ShowAd;
    }
    GameSettings::Instance()->DevideRole();
    GameDataManager::Instance()->DecideQuestion();
    engine::switchScreen(result, showTheme);
}

void ResultPresenter::OnInterstitialClosed()
{
    if (_adMobInterstitial) _adMobInterstitial->OnAdClose.Remove(this, &ResultPresenter::OnInterstitialClosed);
}
