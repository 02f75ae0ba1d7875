// The desktop program: the game in a portrait, phone-shaped window.
#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

#include "app/GameRun.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"

namespace {

// Draws the engine's immediate-mode overlay above the scenes; it never takes input.
class OverlayWidget : public QWidget {
public:
    explicit OverlayWidget(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!engine::Engine::exists()) return;
        QPainter p(this);
        engine::Engine::instance().paintOverlay(p, size());
    }
};

// The window's content: the scenes fill it, the overlay covers it.
class Screen : public QWidget {
public:
    Screen()
    {
        setWindowTitle(QStringLiteral("Oddword"));
        resize(540, 960);
        setMinimumSize(320, 480);
        overlay = new OverlayWidget(this);
    }
    OverlayWidget* overlay;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child)) {
                if (w == overlay || !w->property("engine_persistent").toBool() || w->property("fill").toBool()) w->setGeometry(rect());
            }
        overlay->raise();
        QWidget::resizeEvent(e);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("oddword"));
    QApplication::setOrganizationName(QStringLiteral("oddword"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Oddword, a pass-and-play word game"));
    parser.addHelpOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the settings store."), QStringLiteral("dir"));
    QCommandLineOption bank(QStringLiteral("bank"), QStringLiteral("Question bank file to use instead of the built-in one."),
                            QStringLiteral("file"));
    parser.addOptions({dataDir, bank});
    parser.process(app);

    LaunchOptions options;
    options.dataDir = parser.value(dataDir);
    options.bankFile = parser.value(bank);

    engine::RealClock clock;
    Screen screen;
    GameRun run(clock, &screen, options);
    auto& engine = run.engine();
    engine.onOverlayRepaint = [&] { screen.overlay->update(); };
    engine::FrameLoop loop(engine);

    // Minimising the window (or the session hiding the app) pauses the game; coming back
    // resumes it. Closing the window quits.
    auto setPaused = [&](bool paused) {
        loop.setPaused(paused);
        engine.setPaused(paused);
    };
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, [&](Qt::ApplicationState state) {
        if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) setPaused(true);
        if (state == Qt::ApplicationActive && !(screen.windowState() & Qt::WindowMinimized)) setPaused(false);
    });
    struct StateFilter : QObject {
        std::function<void(bool)> onMinimized;
        engine::Engine* e;
        QWidget* window;
        bool eventFilter(QObject* o, QEvent* ev) override
        {
            if (ev->type() == QEvent::WindowStateChange && o == window) onMinimized(window->windowState() & Qt::WindowMinimized);
            if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonRelease)
                e->wantFramesFor(0.5);
            return false;
        }
    } filter;
    filter.onMinimized = setPaused;
    filter.e = &engine;
    filter.window = &screen;
    app.installEventFilter(&filter);

    try {
        run.start();
    } catch (const std::exception& e) {
        qCritical("start-up failed: %s", e.what());
        return 1;
    }
    screen.show();
    loop.start();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] {
        loop.stop();
        run.quit();
    });
    return app.exec();
}
