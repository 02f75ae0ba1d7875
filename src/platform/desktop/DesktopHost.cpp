#include "DesktopHost.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "platform/common/ShippedFiles.h"
#include "platform/desktop/RaiseChannel.h"
#include "platform/desktop/WindowPlace.h"
#include "screens/ui/Style.h"

namespace platform {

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

namespace {
// The window's content: the scene fills it; persistent full-window layers follow its size.
class Window : public QWidget {
public:
    OverlayWidget* overlay = nullptr;
    std::function<void()> leaveFullScreen;

protected:
    // Reached by an Escape that nothing on the screen took (a dialog takes it as its cancel).
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && isFullScreen() && leaveFullScreen) {
            leaveFullScreen();
            return;
        }
        QWidget::keyPressEvent(e);
    }

    void resizeEvent(QResizeEvent* e) override
    {
        // A window manager keeps the window at its minimum size; without one (or with one
        // that ignores the hint) the window asks for that size again itself.
        if (const QSize least = size().expandedTo(minimumSize()); least != size()) resize(least);
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child))
                if (w == overlay || !w->property("engine_persistent").toBool() || w->property("fill").toBool()) w->setGeometry(rect());
        if (overlay) overlay->raise();
        QWidget::resizeEvent(e);
    }
};
} // namespace

// The program's own fonts are among its shipped files (without them: the system's fonts).
DesktopHost::DesktopHost(DesktopServices::Options services, GameOptions game, StartUpWarmUp* warmUp)
    : ownWarmUp_(warmUp ? nullptr : std::make_unique<StartUpWarmUp>(platform::desktopShippedFile(QStringLiteral("fonts")))),
      warmUp_(warmUp ? warmUp : ownWarmUp_.get())
{
    if (ownWarmUp_) ownWarmUp_->applicationReady();
    // Every widget starts in the game's typeface, the window and those outside the scenes'
    // style too: one that measured its text in Qt's default font (the window, a list laid out
    // before its style reached it) had the system's sans-serif read in for nothing. Only the
    // family: sizes and hinting stay as each widget had them.
    QFont typeface = QApplication::font();
    typeface.setFamilies(ui::fontFamilies());
    QApplication::setFont(typeface);
    auto* window = new Window;
    window_.reset(window);
    window_->setWindowTitle(QStringLiteral("Oddword"));
    // The smallest phone the screens are laid out for: below it cards overlap their text
    // and buttons cut their captions.
    window_->setMinimumSize(SmallestWindowSize);
    window->leaveFullScreen = [this] { toggleFullScreen(); };
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), window_.get());
    connect(fullScreen, &QShortcut::activated, this, &DesktopHost::toggleFullScreen);
    overlay_ = new OverlayWidget(window_.get());
    window->overlay = overlay_;
    services_ = std::make_unique<DesktopServices>(std::move(services), clock_, window_.get());
    // Holding the folder's lock from here: this launch is the one a second one asks.
    place_ = std::make_unique<WindowPlace>(QDir(services_->dataDir()).filePath(QStringLiteral("window.ini")));
    place_->restore(*window_);
    raiseListener_ = new RaiseListener(services_->dataDir(), [this] { bringToFront(); }, this);
    run_ = std::make_unique<GameRun>(clock_, window_.get(), *services_, std::move(game));
    auto& engine = run_->engine();
    engine.onOverlayRepaint = [this] { overlay_->update(); };
    loop_ = std::make_unique<engine::FrameLoop>(engine);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) setPaused(true);
        if (state == Qt::ApplicationActive && !(window_->windowState() & Qt::WindowMinimized)) setPaused(false);
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        saveWindowPlace();
        loop_->stop();
        run_->quit();
    });
}

DesktopHost::~DesktopHost()
{
    saveWindowPlace();
    qApp->removeEventFilter(this);
    loop_->stop();
    run_.reset(); // quits and lets go of the services before the game is torn down
}

bool DesktopHost::start()
{
    try {
        run_->start();
        // The boot scene hands over at its first frame; run it before the window shows so
        // the first picture is already the title screen.
        run_->engine().tick(0);
    } catch (const std::exception& e) {
        // The built-in bank or scenes failing: a fault of the build, said in one line.
        std::fprintf(stderr, "oddword: start-up failed: %s\n", e.what());
        return false;
    }
    // The frames begin once the first picture is on the screen: the scene builds what is
    // hidden at its start in the first frame, which need not delay that picture. (Should no
    // paint come, e.g. a window that starts minimised, they begin shortly anyway.)
    warmUp_->waitForFonts(); // showing lays the text out
    waitingForFirstPaint_ = true;
    shown_ = true;
    window_->show();
    QTimer::singleShot(500, this, [this] { startFrames(); });
    return true;
}

bool DesktopHost::answersSecondLaunch() const { return raiseListener_->isListening(); }

void DesktopHost::saveWindowPlace()
{
    // Once, as the window closes (the program then quits), or as a host that was never
    // closed goes; a window never shown has no place of its own to keep.
    if (placeSaved_ || !shown_) return;
    placeSaved_ = true;
    place_->save(*window_);
}

void DesktopHost::toggleFullScreen()
{
    // Back to the state it had before (maximised or not): Qt keeps it beside the flag.
    window_->setWindowState(window_->windowState() ^ Qt::WindowFullScreen);
}

void DesktopHost::bringToFront()
{
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void useGameThreadPool() { QThreadPool::globalInstance()->setMaxThreadCount(2); }

void DesktopHost::startFrames()
{
    if (!waitingForFirstPaint_) return;
    waitingForFirstPaint_ = false;
    loop_->start();
    services_->firstPictureShown();
    // The other screens are built in the still moments from now on, not on their first tap.
    run_->engine().buildAheadWhenIdle(true);
    useGameThreadPool();
}

void DesktopHost::setPaused(bool paused)
{
    loop_->setPaused(paused);
    run_->engine().setPaused(paused);
}

bool DesktopHost::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (waitingForFirstPaint_ && watched == window_.get()) QTimer::singleShot(0, this, [this] { startFrames(); });
        break;
    case QEvent::Close:
        if (watched == window_.get()) saveWindowPlace();
        break;
    case QEvent::WindowStateChange:
        if (watched == window_.get()) setPaused(window_->windowState() & Qt::WindowMinimized);
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
        // The loop may have slept for a while: bring the frame time up to date before the
        // input is handled. Input usually starts something moving: give it frames at full
        // rate for a moment.
        if (!waitingForFirstPaint_) loop_->catchUp();
        run_->engine().wantFramesFor(0.5);
        break;
    default: break;
    }
    return false;
}

} // namespace platform
