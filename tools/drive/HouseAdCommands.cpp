// House ads in the driver: the service's address (--houseads URL, Local mode) and `wait`,
// which runs frames until every web request under way has finished. The house ad and the
// review dialog are reached through the generic commands ("tap HouseAd.Yes",
// "text HouseAd.TitleText", "tap ReviewDialog.ReviewButton").
//
// Without --houseads the game makes no web requests at all, so a driven game never shows a
// house ad by accident (say, because a local service happens to run).
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "Commands.h"
#include "services/WebRequests.h"

namespace drive {
namespace {

constexpr int kWaitLimitMs = 5000;
constexpr double kFrame = 1.0 / 60.0;

Option houseAds(QStringLiteral("houseads"), QStringLiteral("URL"),
                QStringLiteral("Base address of the house-ad service (Local mode); without it the game makes no web requests."));

LaunchHook houseAdLaunch({
    .configure =
        [](platform::HeadlessOptions& o) {
            o.webRequests = houseAds.isSet();
            if (houseAds.isSet()) o.game.houseAdsBase = houseAds.value();
        },
    .beforeStart = {},
    .beforeEnd = {},
});

// Waits (in real time) until a request finishes or a little while has passed.
void awaitSomeAnswer(platform::WebRequests* web)
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    QObject::connect(web, &platform::WebRequests::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

Command wait(QStringLiteral("wait"), [](Session& s, const QString&) {
    platform::WebRequests* web = s.run().services().web;
    if (!web) return QString();
    QElapsedTimer timer;
    timer.start();
    // A finished request lets its routine go on in the next frame, which may start the next
    // request: done once two frames in a row have had nothing under way.
    int quietFrames = 0;
    while (quietFrames < 2) {
        if (web->inFlight() > 0) {
            quietFrames = 0;
            if (timer.elapsed() > kWaitLimitMs)
                throw Error(QStringLiteral("%1 web requests still under way after %2 seconds").arg(web->inFlight()).arg(kWaitLimitMs / 1000));
            awaitSomeAnswer(web);
        } else {
            ++quietFrames;
        }
        s.frame(kFrame);
    }
    return QString();
});

} // namespace
} // namespace drive
