// The real desktop program, moved to a given screen for idle measurements: "title" stays on
// the title screen; "talk" plays through to a running talk countdown. Prints "ready" once
// it is there, then idles until it is terminated.
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/View.h"
#include "platform/desktop/DesktopHost.h"

namespace {
void tap(engine::Engine& e, const char* panel, const char* accessor)
{
    auto* view = engine::getComponent<engine::View>(e.sceneRoot()->findChild<QObject*>(QLatin1String(panel)));
    auto* button = view ? qobject_cast<QAbstractButton*>(view->control(QLatin1String(accessor))) : nullptr;
    if (!button) {
        std::fprintf(stderr, "no %s.%s\n", panel, accessor);
        std::exit(2);
    }
    button->click();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString where = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("title");
    QTemporaryDir dir;
    LaunchOptions options;
    options.dataDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
    platform::DesktopHost host(options);
    if (!host.start()) return 1;
    QTimer::singleShot(1500, [&] {
        auto& e = host.run().engine();
        if (where == QLatin1String("talk")) {
            tap(e, "Title", "StartButton");
            tap(e, "GameSettings", "TalkTimePlusButton"); // long enough for the whole measurement
            tap(e, "GameSettings", "SettingCompleteButton");
            for (int i = 0; i < 3; ++i) {
                tap(e, "ShowTheme", "ShowButton");
                tap(e, "ShowTheme", "LearnButton");
            }
            tap(e, "ShowTheme", "GameStartButton");
        }
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
