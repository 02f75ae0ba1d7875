// The real desktop program, moved to a given screen for idle measurements: "title" stays on
// the title screen; "talk" plays through to a running talk countdown; with "-muted" after
// either, the sound is switched off on the title first. Prints "ready" once it is there,
// then idles until it is terminated.
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "BenchTap.h"
#include "engine/Engine.h"
#include "platform/desktop/DesktopHost.h"


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString where = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("title");
    QTemporaryDir dir;
    platform::DesktopServices::Options options;
    options.dataDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
    platform::DesktopHost host(options);
    if (!host.start()) return 1;
    QTimer::singleShot(1500, [&] {
        try {
            auto& e = host.run().engine();
            if (where.endsWith(QLatin1String("-muted"))) {
                auto* mute = qobject_cast<QAbstractButton*>(e.sceneRoot()->findChild<QObject*>(QStringLiteral("MuteButton")));
                if (!mute) throw std::runtime_error("no mute button");
                mute->click();
            }
            if (where.startsWith(QLatin1String("talk"))) {
                benchTap(e, "Title", "StartButton");
                benchTap(e, "GameSettings", "TalkTimePlusButton"); // long enough for the whole measurement
                benchTap(e, "GameSettings", "SettingCompleteButton");
                for (int i = 0; i < 3; ++i) {
                    benchTap(e, "ShowTheme", "ShowButton");
                    benchTap(e, "ShowTheme", "LearnButton");
                }
                benchTap(e, "ShowTheme", "GameStartButton");
            }
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "%s\n", ex.what());
            std::exit(2);
        }
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
