#pragma once
// The house ad and the review request on a small scene of their own (a title panel with the
// privacy-policy button, then buildHouseAdPanels), against a house-ad service on a free
// loopback port that answers what the test puts in `record` and `picture`.
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <optional>

#include "LoopbackHttpServer.h"
#include "TestRun.h"
#include "app/AppConfig.h"
#include "houseads/AndroidReviewDialogPresenter.h"
#include "houseads/HttpClient.h"
#include "houseads/Review.h"
#include "services/WebRequests.h"
#include "platform/common/FetchProcessClient.h"
#include "platform/common/LateWebRequests.h"
#include "scenes/GameSceneLayout.h"
#include "screens/ui/Button.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/Style.h"

class HouseAdTest : public EngineTest {
protected:
    using Reply = LoopbackHttpServer::Reply;

    void SetUp() override
    {
        savedConfig = AppConfig::get();
        EngineTest::SetUp();
        services.web = &web;
        services.dataDir = dataDir.path();
        server = std::make_unique<LoopbackHttpServer>([this](const QByteArray&, const QUrl& url) { return answer(url); });
        ASSERT_NE(server->listenOnLoopback(), 0);
        serveDefaults();
        registerTestScene();
    }

    // The service and settings every test starts from: a record that shows on the first
    // launch, a small picture, the house ad in Local mode, no debug mode.
    void serveDefaults()
    {
        services.web = &web;
        appInfoReply.reset();
        pictureReply.reset();
        requests.clear();
        AppConfig& config = AppConfig::get();
        config.houseAdsLocalBase = server->baseUrl();
        config.houseAdsProductionBase = server->baseUrl();
        config.houseAdsUseProduction = false;
        config.houseAdsDebugMode = false;
        config.houseAdsDebugOs.clear();
        config.reviewLaunchCount = 4;
        record = QJsonObject{{"title", "新作"},         {"description", "説明"},
                             {"imageid", "pic"},        {"is_open", "1"},
                             {"start_show_launch_count", "1"}, {"url", "https://apps.example/other"},
                             {"display_time", "5"}};
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        picture.clear();
        QBuffer png(&picture);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        server.reset();
        AppConfig::get() = savedConfig;
    }

    // The service's answers: the record as JSON (or `appInfoReply`), the picture (or
    // `pictureReply`). Every request is kept as path and query, as sent.
    Reply answer(const QUrl& url)
    {
        requests.append(url.path(QUrl::FullyEncoded) + (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded) : QString()));
        if (url.path() == QLatin1String("/appinfo"))
            return appInfoReply ? *appInfoReply : Reply{200, "application/json", QJsonDocument(record).toJson()};
        if (url.path().startsWith(QLatin1String("/appimage/"))) return pictureReply ? *pictureReply : Reply{200, "image/png", picture};
        return {404, "text/plain", "not found"};
    }

    static void registerTestScene()
    {
        static const bool registered = [] {
            engine::Engine::registerScene(QStringLiteral("HouseAdTestScene"), [](QWidget* root) {
                GameSceneRefs refs;
                refs.root = root;
                refs.title = ui::panel(root, QStringLiteral("Title"));
                ui::fill(root, refs.title);
                refs.privacyPolicyButton = ui::button(refs.title, QStringLiteral("プライバシーポリシー"), "quiet");
                buildHouseAdPanels(refs);
                ui::showTree(root);
            });
            return true;
        }();
        (void)registered;
    }

    // One launch of the app: the scene comes up and runs until its requests are answered.
    void launch()
    {
        e().loadSceneNow(QStringLiteral("HouseAdTestScene"));
        settle();
    }

    // The next launch, `secondsLater` after this one; the settings store carries over.
    void relaunch(double secondsLater = 60)
    {
        engine.reset();
        clock.advance(secondsLater);
        engine = std::make_unique<engine::Engine>(clock, services, &screen);
        launch();
    }

    // Frames until no request has been under way for a few frames in a row. While a request
    // is under way the clocks stand still, so the waiting-time rule sees exact times.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        for (int quiet = 0; quiet < 3 && waited.elapsed() < 5000;) {
            if (web.inFlight() > 0) {
                quiet = 0;
                QEventLoop loop;
                QTimer::singleShot(20, &loop, &QEventLoop::quit);
                QObject::connect(&web, &platform::WebRequests::finished, &loop, &QEventLoop::quit);
                loop.exec();
            } else {
                ++quiet;
            }
            QCoreApplication::processEvents();
            frames(1);
        }
        ASSERT_EQ(web.inFlight(), 0) << "requests still under way";
    }

    QWidget* root() const { return engine->sceneRoot(); }
    HttpClient* client() const { return root()->findChild<HttpClient*>(); }
    QWidget* houseAdObject() const { return root()->findChild<QWidget*>(QStringLiteral("HouseAdClient")); }
    const HttpClient::Fields& houseAd() const { return client()->fields(); }
    bool houseAdShown() const { return engine::isActiveInHierarchy(houseAd()._dialog) && engine::isActiveInHierarchy(houseAd()._touchGuardPanel); }
    QWidget* reviewPanel() const { return root()->findChild<QWidget*>(QStringLiteral("ReviewDialog")); }
    bool reviewShown() const { return engine::isActiveInHierarchy(reviewPanel()); }
    AndroidReviewDialogView* reviewView() const { return engine::getComponent<AndroidReviewDialogView>(reviewPanel()); }

    int launchCount() const { return settings.hasKey(HttpClient::HouseAd_LaunchAppCountKey) ? settings.getInt(HttpClient::HouseAd_LaunchAppCountKey) : -1; }
    bool displayTimeStored() const { return settings.hasKey(HttpClient::HouseAd_LastDisplayOwnAdTimeKey); }
    // A stored display time `secondsAgo` before now, in the default's form.
    void storeDisplayTime(double secondsAgo)
    {
        settings.setString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey,
                           clock.localNow().addMSecs(-qint64(secondsAgo * 1000)).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    }
    QStringList appInfoRequests() const { return requests.filter(QStringLiteral("/appinfo")); }
    QStringList pictureRequests() const { return requests.filter(QStringLiteral("/appimage/")); }

    AppConfig savedConfig;
    QTemporaryDir dataDir;
    // The program's requests, each a run of the fetch program built beside this one, over a
    // client made here rather than looked for, so that a test can set its limits and watch
    // its workers.
    platform::LateWebRequests web{
        std::make_unique<platform::FetchProcessClient>(platform::fetchProgramCandidates(QCoreApplication::applicationDirPath()).first())};
    platform::FetchProcessClient& fetch = static_cast<platform::FetchProcessClient&>(*web.client());
    std::unique_ptr<LoopbackHttpServer> server;
    QJsonObject record;
    QByteArray picture;
    std::optional<Reply> appInfoReply;
    std::optional<Reply> pictureReply;
    QStringList requests;
};
