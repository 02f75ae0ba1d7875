// The driver's advertising commands, over the simulated ad network in its manual mode (every
// load is filled and completes a few frames after it is asked for):
//   ad fill on|off     whether the next loads find an ad
//   ad online on|off   whether the device reports a network
//   ad reward          the video on screen earns its reward
//   ad close           the ad on screen is closed
//   ad state           "interstitial=S reward=S", S one of none, loading, loaded, showing
//   log                the game's log lines since the last `log`, joined by " | "
// While an ad is on screen, `screen` ends with Ad.Interstitial or Ad.Reward and no control
// of the game can be tapped.
// The network's switches belong to the device, not the app: they survive `restart`.
#include <QMutex>
#include <QStringList>

#include "Commands.h"
#include "engine/Engine.h"
#include "platform/common/DesktopDevice.h"
#include "platform/common/SimulatedAdSdk.h"

namespace drive {
namespace {

struct NetworkSwitches {
    bool fill = true;
    bool online = true;
};
NetworkSwitches& switches()
{
    static NetworkSwitches s;
    return s;
}

platform::SimulatedAdSdk& network(Session& s) { return s.run().adNetwork(); }

void applyOnline(Session& s) { s.run().device().online = switches().online; }

bool onOff(const QString& word, const QString& command)
{
    if (word == QLatin1String("on")) return true;
    if (word == QLatin1String("off")) return false;
    throw Error(QStringLiteral("usage: ad %1 on|off").arg(command));
}

// Log lines arrive from the main loop and from the ad network's thread.
struct LogBuffer {
    QMutex mutex;
    QStringList lines;
};
LogBuffer& logBuffer()
{
    static LogBuffer b;
    return b;
}

LaunchHook launch({
    .configure = [](platform::HeadlessOptions& o) { o.manualAds = true; },
    .beforeStart =
        [](Session& s) {
            network(s).setFill(switches().fill);
            applyOnline(s);
            // Registered before the scene exists, so before any ad can report anything.
            engine::Engine::addLogObserver(&s.engine(), [](const QString& line) {
                QMutexLocker lock(&logBuffer().mutex);
                logBuffer().lines.append(line);
            });
        },
    .beforeEnd = {},
});

Command ad(QStringLiteral("ad"), [](Session& s, const QString& args) -> QString {
    const QStringList words = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString what = words.value(0);
    if ((what == QLatin1String("fill") || what == QLatin1String("online")) && words.size() == 2) {
        const bool on = onOff(words[1], what);
        if (what == QLatin1String("fill")) {
            switches().fill = on;
            network(s).setFill(on);
        } else {
            switches().online = on;
            applyOnline(s);
        }
        return {};
    }
    if (words.size() != 1) throw Error(QStringLiteral("usage: ad fill|online on|off, ad reward, ad close, ad state"));
    if (what == QLatin1String("reward")) {
        if (!network(s).earnReward()) throw Error(QStringLiteral("no rewarded video on screen"));
        return {};
    }
    if (what == QLatin1String("close")) {
        if (!network(s).closeShown()) throw Error(QStringLiteral("no ad on screen"));
        return {};
    }
    if (what == QLatin1String("state")) {
        return QStringLiteral("interstitial=%1 reward=%2")
            .arg(platform::adStateName(network(s).state(platform::AdKind::Interstitial)),
                 platform::adStateName(network(s).state(platform::AdKind::Rewarded)));
    }
    throw Error(QStringLiteral("unknown ad command: ") + args);
});

Command log(QStringLiteral("log"), [](Session&, const QString&) -> QString {
    QMutexLocker lock(&logBuffer().mutex);
    return std::exchange(logBuffer().lines, {}).join(QStringLiteral(" | "));
});

ScreenHook adOnScreen([](Session& s) {
    QList<Overlay> open;
    if (const platform::AdHandle shown = network(s).shown())
        open.append({network(s).kindOf(shown) == platform::AdKind::Rewarded ? QStringLiteral("Ad.Reward") : QStringLiteral("Ad.Interstitial"),
                     nullptr});
    return open;
});

} // namespace
} // namespace drive
