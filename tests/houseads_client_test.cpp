// The house-ad client against a real HTTP server on loopback: when the dialog shows, what it
// shows, what each failure leaves behind, and that addresses cannot be bent by their values.
#include <QStyle>
#include <QStyleOptionButton>
#include <QTcpServer>

#include "HouseAdFixture.h"
#include "houseads/PrivacyPolicyButton.h"
#include "screens/ui/Image.h"

namespace {

const QString kTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz");

} // namespace

TEST_F(HouseAdTest, FirstLaunchShowsTheDialogAndRemembersWhen)
{
    launch();
    EXPECT_EQ(launchCount(), 1);
    ASSERT_TRUE(houseAdShown());
    EXPECT_EQ(houseAd()._titleText->text(), QStringLiteral("新作"));
    EXPECT_EQ(houseAd()._descriptionText->text(), QStringLiteral("説明"));
    EXPECT_EQ(houseAd()._image->picture().size(), QSize(32, 18));
    EXPECT_EQ(requests, (QStringList{"/appinfo?bundle_identifier=example.oddword&os=Unknown&lang=Japanese", "/appimage/pic"}));
    // The stored time reads back as the moment of the display.
    const QDateTime stored = QDateTime::fromString(settings.getString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey), kTimeFormat);
    EXPECT_LE(std::abs(stored.msecsTo(clock.localNow())), 200);
}

TEST_F(HouseAdTest, DisplayRule)
{
    struct Case {
        const char* name;
        const char* isOpen; // nullptr: left out
        const char* startShow;
        const char* displayTime;
        int countBefore;       // stored launch count before this launch (-1: none)
        double lastShownAgo;   // seconds (-1: never shown)
        bool debug;
        bool shown;
    };
    const Case cases[] = {
        {"open, first launch", "1", "1", "5", -1, -1, false, true},
        {"switched off", "0", "1", "5", -1, -1, false, false},
        {"switched off whatever the counts", "0", "0", "0", 20, -1, false, false},
        {"is_open left out", nullptr, "1", "5", -1, -1, false, false},
        {"start 3: first launch", "1", "3", "5", -1, -1, false, false},
        {"start 3: second launch", "1", "3", "5", 1, -1, false, false},
        {"start 3: third launch", "1", "3", "5", 2, -1, false, true},
        {"start left out counts as 0", "1", nullptr, "5", -1, -1, false, true},
        {"0.5 minutes: 29 s after", "1", "1", "0.5", 3, 29, false, false},
        {"0.5 minutes: 31 s after", "1", "1", "0.5", 3, 31, false, true},
        {"default 5 minutes: 299 s after", "1", "1", nullptr, 3, 299, false, false},
        {"default 5 minutes: 301 s after", "1", "1", nullptr, 3, 301, false, true},
        {"debug mode: always", "0", "9", "60", -1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        requests.clear();
        record = QJsonObject{{"title", "T"}, {"description", "D"}, {"imageid", "pic"}};
        if (c.isOpen) record.insert("is_open", c.isOpen);
        if (c.startShow) record.insert("start_show_launch_count", c.startShow);
        if (c.displayTime) record.insert("display_time", c.displayTime);
        if (c.countBefore >= 0) settings.setInt(HttpClient::HouseAd_LaunchAppCountKey, c.countBefore);
        if (c.lastShownAgo >= 0) storeDisplayTime(c.lastShownAgo);
        AppConfig::get().houseAdsDebugMode = c.debug;
        relaunch(0);
        EXPECT_EQ(houseAdShown(), c.shown);
        // The picture is fetched only for a display, so only a display stores a time.
        EXPECT_EQ(pictureRequests().size(), c.shown ? 1 : 0);
    }
}

TEST_F(HouseAdTest, AfterADisplayTheNextOneWaitsForDisplayTime)
{
    record["display_time"] = "0.5";
    launch();
    ASSERT_TRUE(houseAdShown());
    relaunch(20);
    EXPECT_FALSE(houseAdShown());
    relaunch(11); // 31 s after the display
    EXPECT_TRUE(houseAdShown());
    EXPECT_EQ(launchCount(), 3);
}

TEST_F(HouseAdTest, FailuresShowNothingAndStoreNoDisplayTime)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"app info 404", [this] { appInfoReply = Reply{404, "text/plain", "no"}; }},
        {"app info 500", [this] { appInfoReply = Reply{500, "text/plain", "down"}; }},
        {"connection refused",
         [] {
             QTcpServer probe;
             probe.listen(QHostAddress::LocalHost);
             AppConfig::get().houseAdsLocalBase = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
         }},
        {"body not JSON", [this] { appInfoReply = Reply{200, "application/json", "<html>oops</html>"}; }},
        {"body a JSON array", [this] { appInfoReply = Reply{200, "application/json", "[{\"is_open\":\"1\"}]"}; }},
        {"member not a string", [this] { record["is_open"] = 1; }},
        {"is_open not a whole number", [this] { record["is_open"] = "yes"; }},
        {"start count not a whole number", [this] { record["start_show_launch_count"] = "1.5"; }},
        {"display_time not a number", [this] { record["display_time"] = "soon"; }},
        {"stored display time unreadable",
         [this] { settings.setString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey, QStringLiteral("yesterday")); }},
        {"no title", [this] { record.remove("title"); }},
        {"picture 404", [this] { pictureReply = Reply{404, "text/plain", "no"}; }},
        {"picture 500", [this] { pictureReply = Reply{500, "text/plain", "down"}; }},
        {"picture broken", [this] { pictureReply = Reply{200, "image/png", "\x89PNG not really"}; }},
        {"no service at all", [this] { services.web = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        serveDefaults();
        c.arrange();
        const QString storedBefore = settings.getString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey, QStringLiteral("(none)"));
        relaunch(0);
        EXPECT_FALSE(houseAdShown());
        EXPECT_FALSE(engine::isActiveInHierarchy(houseAd()._touchGuardPanel));
        EXPECT_EQ(launchCount(), 1); // counted before anything was asked
        EXPECT_EQ(settings.getString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey, QStringLiteral("(none)")), storedBefore);
    }
}

TEST_F(HouseAdTest, DialogTextsFollowTheRecordsConventions)
{
    record["title"] = "A\\nB C"; // A, backslash, n, B, space, C
    record["description"] = "x y\\nz";
    launch();
    ASSERT_TRUE(houseAdShown());
    EXPECT_EQ(houseAd()._titleText->text(), QStringLiteral("A\nB\u00A0C"));
    EXPECT_EQ(houseAd()._descriptionText->text(), QStringLiteral("x\u00A0y\nz"));
    // Captions left out of the record are the defaults.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(houseAd()._yesButtonText.data())->text(), QStringLiteral("Yes"));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(houseAd()._noButtonText.data())->text(), QStringLiteral("No"));
    // Record text is shown as text, never as markup.
    EXPECT_EQ(houseAd()._titleText->textFormat(), Qt::PlainText);
}

// Control characters from the network show as boxes, and an override turns the text after it
// around: none of them reaches the dialog; the line breaks and an emoji's joiners do.
TEST_F(HouseAdTest, DialogTextsKeepNoControlCharacters)
{
    record["title"] = QStringLiteral("A\u202EBC\u0000D\u001B[31m\u061C\u200E\u200F\uFEFF\u200B");
    record["description"] = QStringLiteral("x\u2066y\u2028z\n👨\u200D👩");
    record["yes_button_text"] = QStringLiteral("O\nK\u202E");
    launch();
    ASSERT_TRUE(houseAdShown());
    EXPECT_EQ(houseAd()._titleText->text(), QStringLiteral("ABCD[31m"));
    EXPECT_EQ(houseAd()._descriptionText->text(), QStringLiteral("xyz\n👨\u200D👩"));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(houseAd()._yesButtonText.data())->text(), QStringLiteral("OK"));
}

// A caption that is empty, or holds nothing to see, would leave a blank button.
TEST_F(HouseAdTest, EmptyButtonCaptionsFallBack)
{
    for (const QString& empty : {QString(), QStringLiteral("   "), QStringLiteral("\u200B\u3000")}) {
        SCOPED_TRACE(empty.toStdString());
        record["yes_button_text"] = empty;
        record["no_button_text"] = empty;
        settings = {};
        relaunch(0);
        ASSERT_TRUE(houseAdShown());
        EXPECT_EQ(qobject_cast<QAbstractButton*>(houseAd()._yesButtonText.data())->text(), QStringLiteral("Yes"));
        EXPECT_EQ(qobject_cast<QAbstractButton*>(houseAd()._noButtonText.data())->text(), QStringLiteral("閉じる"));
    }
}

// The longest captions, 16 full-width characters, are drawn whole inside their buttons on the
// narrowest screen and the usual one: smaller, on two lines, never cut at the edges.
TEST_F(HouseAdTest, LongButtonCaptionsAreDrawnWhole)
{
    record["yes_button_text"] = QStringLiteral("あいうえおかきくけこさしすせそた");
    record["no_button_text"] = QStringLiteral("アイウエオカキクケコサシスセソタ");
    ui::applyStyle(&screen); // the game's button sizes and fonts
    for (const int width : {360, 540}) {
        SCOPED_TRACE(width);
        screen.resize(width, 960);
        screen.show();
        settings = {};
        relaunch(0);
        ASSERT_TRUE(houseAdShown());
        QCoreApplication::processEvents();
        for (QWidget* target : {houseAd()._yesButtonText.data(), houseAd()._noButtonText.data()}) {
            auto* button = qobject_cast<QPushButton*>(target);
            ASSERT_TRUE(button);
            SCOPED_TRACE(button->text().toStdString());
            auto draw = [button] {
                QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                return image;
            };
            const QImage withCaption = draw();
            const QString caption = button->text();
            button->setText(QString());
            const QImage without = draw();
            button->setText(caption);
            // The caption's ink: what differs from the button drawn without it.
            QRect ink;
            for (int y = 0; y < withCaption.height(); ++y)
                for (int x = 0; x < withCaption.width(); ++x)
                    if (withCaption.pixel(x, y) != without.pixel(x, y)) ink |= QRect(x, y, 1, 1);
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.left(), contents.left());
            EXPECT_LE(ink.right(), contents.right());
            EXPECT_FALSE(ink.left() == contents.left() && ink.right() == contents.right()) << "cut at both edges";
            EXPECT_GE(ink.top(), 0);
            EXPECT_LT(ink.bottom(), button->height() - 2);
            // Readable: on two lines rather than in a tiny one, as wide as the button allows.
            EXPECT_GE(ink.height(), 2 * 11);
            EXPECT_GT(ink.width(), contents.width() / 2);
        }
    }
}

// Captions from the record are text: an ampersand shows as itself, never as the mark of a
// keyboard shortcut (which would hide it, underline the next letter and take Alt+J).
TEST_F(HouseAdTest, ButtonCaptionsShowAmpersandsLiterally)
{
    record["yes_button_text"] = "Tom & Jerry";
    record["no_button_text"] = "R&D";
    launch();
    ASSERT_TRUE(houseAdShown());
    for (auto [target, caption] : {std::pair{houseAd()._yesButtonText.data(), QStringLiteral("Tom & Jerry")},
                                   std::pair{houseAd()._noButtonText.data(), QStringLiteral("R&D")}}) {
        SCOPED_TRACE(caption.toStdString());
        auto* button = qobject_cast<QAbstractButton*>(target);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->shortcut().isEmpty());
        // What the button draws (its text with mnemonics resolved) is the caption as sent.
        const QFontMetrics fm(button->font());
        EXPECT_EQ(fm.size(Qt::TextShowMnemonic, button->text()), fm.size(0, caption));
        EXPECT_EQ(button->accessibleName(), caption);
    }
    EXPECT_EQ(houseAd()._descriptionText->textFormat(), Qt::PlainText);
}

TEST_F(HouseAdTest, YesOpensOnlyWebAddressesAndAlwaysCloses)
{
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://apps.example/other?x=1", true},
        {"http://apps.example/", true},
        {"HTTPS://apps.example/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=x", false},
        {"//apps.example/no-scheme", false},
        {"/relative/path", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        settings = {};
        browser.opened.clear();
        record["url"] = c.url;
        relaunch(0);
        ASSERT_TRUE(houseAdShown());
        houseAd()._yesButton->click();
        EXPECT_EQ(browser.opened, c.opens ? QStringList{QString::fromUtf8(c.url)} : QStringList{});
        EXPECT_FALSE(engine::isActiveSelf(houseAdObject()));
    }
    // A record without url opens the maker's site; No opens nothing.
    settings = {};
    browser.opened.clear();
    record.remove("url");
    relaunch(0);
    houseAd()._yesButton->click();
    EXPECT_EQ(browser.opened, QStringList{AppConfig::get().makerSiteUrl});
    settings = {};
    relaunch(0);
    houseAd()._noButton->click();
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_FALSE(engine::isActiveSelf(houseAdObject()));
}

TEST_F(HouseAdTest, ValuesStayInsideTheirPartOfTheAddress)
{
    AppConfig::get().bundleIdentifier = QStringLiteral("ex&os=iOS#x ü");
    device.language = QStringLiteral("a=b&c");
    record["imageid"] = "../secret/pic?raw=1";
    launch();
    ASSERT_EQ(appInfoRequests().size(), 1);
    const QUrlQuery query{QUrl(appInfoRequests()[0]).query(QUrl::FullyEncoded)};
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 3);
    EXPECT_EQ(query.queryItemValue("bundle_identifier", QUrl::FullyDecoded), QStringLiteral("ex&os=iOS#x ü"));
    EXPECT_EQ(query.queryItemValue("os", QUrl::FullyDecoded), QStringLiteral("Unknown"));
    EXPECT_EQ(query.queryItemValue("lang", QUrl::FullyDecoded), QStringLiteral("a=b&c"));
    // The identifier is one segment under appimage/, whatever it holds.
    ASSERT_EQ(pictureRequests().size(), 1);
    const QStringList segments = pictureRequests()[0].split('/');
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(QUrl::fromPercentEncoding(segments[2].toLatin1()), QStringLiteral("../secret/pic?raw=1"));

    // A dot segment cannot be one: no picture is asked for, and nothing shows.
    for (const char* id : {"..", "."}) {
        settings = {};
        requests.clear();
        record["imageid"] = id;
        relaunch(0);
        EXPECT_TRUE(pictureRequests().isEmpty()) << id;
        EXPECT_FALSE(houseAdShown()) << id;
    }
}

TEST_F(HouseAdTest, OperatingSystemAndLanguageSent)
{
    const struct {
        platform::RuntimePlatform platform;
        bool debug;
        const char* debugOs;
        const char* os;
    } cases[] = {
        {platform::RuntimePlatform::Android, false, "", "Android"},
        {platform::RuntimePlatform::IOS, false, "", "iOS"},
        {platform::RuntimePlatform::Other, false, "", "Unknown"},
        {platform::RuntimePlatform::Android, false, "iOS", "Android"}, // _debugOS only in debug mode
        {platform::RuntimePlatform::Android, true, "iOS", "iOS"},
        {platform::RuntimePlatform::Android, true, "", "Android"},
    };
    device.language = QStringLiteral("English");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.os);
        settings = {};
        requests.clear();
        device.platform = c.platform;
        AppConfig::get().houseAdsDebugMode = c.debug;
        AppConfig::get().houseAdsDebugOs = QString::fromUtf8(c.debugOs);
        relaunch(0);
        ASSERT_EQ(appInfoRequests().size(), 1);
        const QUrlQuery query{QUrl(appInfoRequests()[0])};
        EXPECT_EQ(query.queryItemValue("os"), QString::fromUtf8(c.os));
        EXPECT_EQ(query.queryItemValue("lang"), QStringLiteral("English"));
    }
}

TEST_F(HouseAdTest, ConnectionLabelAndDebugRequestButton)
{
    // Local: the label shows without debug mode; there is no request button.
    launch();
    EXPECT_TRUE(engine::isActiveSelf(houseAd()._debugRemoteText));
    EXPECT_EQ(houseAd()._debugRemoteText->text(), QStringLiteral("接続先:Local"));
    EXPECT_EQ(houseAd()._debugRequestButton, nullptr);

    // Production: no label.
    settings = {};
    AppConfig::get().houseAdsUseProduction = true;
    relaunch(0);
    EXPECT_TRUE(houseAdShown());
    EXPECT_FALSE(engine::isActiveSelf(houseAd()._debugRemoteText));

    // Debug mode: each press of the request button, even after the house ad has closed,
    // fetches the record and the picture again and shows the dialog anew.
    AppConfig::get().houseAdsDebugMode = true;
    relaunch(0);
    ASSERT_TRUE(houseAdShown());
    houseAd()._noButton->click();
    ASSERT_FALSE(engine::isActiveInHierarchy(houseAd()._dialog));
    requests.clear();
    houseAd()._debugRequestButton->click();
    EXPECT_FALSE(houseAdShown()); // until both downloads are in
    settle();
    EXPECT_TRUE(houseAdShown());
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(HouseAdTest, TheTouchGuardTakesClicksOnlyWhileTheHouseAdIsUp)
{
    screen.show(); // hit-testing needs a laid-out window
    // What a click on the title's privacy button would reach.
    auto hit = [this] {
        QCoreApplication::processEvents();
        auto* privacy = root()->findChild<PrivacyPolicyButton*>()->widget();
        return screen.childAt(privacy->mapTo(&screen, privacy->rect().center()));
    };
    record["is_open"] = "0";
    launch();
    EXPECT_EQ(hit(), root()->findChild<PrivacyPolicyButton*>()->widget());
    record["is_open"] = "1";
    relaunch(0);
    ASSERT_TRUE(houseAdShown());
    EXPECT_EQ(hit(), houseAd()._touchGuardPanel.data());
    // Closed: the house-ad object is gone from the screen altogether.
    houseAd()._noButton->click();
    EXPECT_FALSE(engine::isActiveSelf(houseAdObject()));
}

// A display time further ahead than a day comes from a clock set back since (or an edited
// file): it holds the house ad back a day from now and no longer, and is stored so. One a
// little ahead (a clock corrected by minutes) waits as it is.
TEST_F(HouseAdTest, DisplayTimeFarAheadCountsAsADayAhead)
{
    record["display_time"] = "5";
    for (const double ahead : {365.0 * 86400, 86400.0 + 120, 120.0}) {
        SCOPED_TRACE(ahead);
        settings = {};
        storeDisplayTime(-ahead);
        relaunch(0);
        EXPECT_FALSE(houseAdShown());
        const QDateTime stored = QDateTime::fromString(settings.getString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey),
                                                       QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
        if (ahead > 86400) {
            EXPECT_NEAR(double(clock.localNow().msecsTo(stored)), 86400e3, 1000); // the frames since
        }
        // Past the day and the wait, it shows.
        relaunch(86400 + 5 * 60 + 1);
        EXPECT_TRUE(houseAdShown());
    }
}
