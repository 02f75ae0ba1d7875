// The yardstick for start-up: a bare Qt Widgets window of the game's size with one label,
// reporting its first painted frame the same way the game does. The size is the one the
// game's first launch takes on this screen (at a pixel density of 2 a 720x1280 screen holds
// only the smallest window): a larger window would weigh its larger backing store against
// the game.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/WindowPlace.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    const QScreen* screen = app.primaryScreen();
    window.resize(screen ? platform::portraitWindowSize(screen->availableGeometry().size()) : platform::PreferredWindowSize);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Oddword")));
    struct Filter : QObject {
        bool done = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !done) {
                done = true;
                QTimer::singleShot(0, [] {
                    std::printf("first-paint\n");
                    std::fflush(stdout);
                    const QByteArray mode = qgetenv("ODDWORD_REPORT_FIRST_PAINT");
                    if (mode == "quit") QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
                    if (mode == "exit") std::_Exit(0);
                });
            }
            return false;
        }
    } filter;
    window.installEventFilter(&filter);
    window.show();
    return app.exec();
}
