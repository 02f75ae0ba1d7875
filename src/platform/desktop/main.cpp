// The desktop program: the game in a portrait, phone-shaped window.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "app/AppConfig.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/common/InstanceLock.h"
#include "platform/common/ShippedFiles.h"
#include "platform/desktop/RaiseChannel.h"

namespace {

// Runs `then` once, in the event loop's next turn after the window's first paint.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && then_) QTimer::singleShot(0, std::exchange(then_, {}));
        return false;
    }

private:
    std::function<void()> then_;
};

// For start-up measurements: with ODDWORD_REPORT_FIRST_PAINT set, prints "first-paint" once
// the first frame has been painted; with the value "quit" it also quits a second later, so
// that the peak memory of the process is that of a fully started game; with "exit" it ends
// at once, for profiling the start-up alone.
void reportFirstPaint(QWidget& window, QByteArray mode)
{
    new AfterFirstPaint(window, [mode] {
        std::printf("first-paint\n");
        std::fflush(stdout);
        if (mode == "quit") QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
        if (mode == "exit") std::_Exit(0); // profiling start-up alone
    });
}

// The game's own options. Parsed once before the application object exists (for --help and
// --version, which need no display) and again by it (which also takes Qt's own options).
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Folder of the settings store (default: %1).").arg(platform::DesktopServices::defaultDataDir()),
                               QStringLiteral("dir")};
    QCommandLineOption bank{QStringLiteral("bank"), QStringLiteral("Question bank file to use instead of the built-in one. Every question in it "
                                                           "can come up; the count of questions and its unlocks belong "
                                                           "to the built-in bank."),
                            QStringLiteral("file")};
    QCommandLineOption houseAds{QStringLiteral("houseads"),
                                QStringLiteral("Base address of the local house-ad service (default from config.ini: %1), "
                                               "or \"off\" for no web requests.").arg(AppConfig().houseAdsLocalBase),
                                QStringLiteral("url")};

    Options()
    {
        parser.setApplicationDescription(QStringLiteral("Oddword, a pass-and-play word game"));
        parser.addOptions({dataDir, bank, houseAds});
    }

    // What the options given ask of the platform and of the game (after process()).
    platform::DesktopServices::Options services() const
    {
        platform::DesktopServices::Options o;
        o.dataDir = parser.value(dataDir);
        o.webRequests = parser.value(houseAds) != QLatin1String("off");
        return o;
    }
    GameOptions game() const
    {
        GameOptions o;
        o.bankFile = parser.value(bank);
        if (const QString base = parser.value(houseAds); base != QLatin1String("off")) o.houseAdsBase = base;
        return o;
    }
};

// The arguments without the options that Qt's application object takes for itself (its
// platform, style, window geometry, ...), so that the game's own options can be judged
// before any display is looked for.
QStringList withoutQtOptions(const QStringList& arguments)
{
    static const QStringList withValue{
        "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle", "title",
        "qwindowicon", "icon", "session", "style", "stylesheet", "display", "name", "visual", "qmljsdebugger"};
    static const QStringList flags{"reverse", "testability", "widgetcount", "nograb", "dograb"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (i == 0 || !a.startsWith(QLatin1Char('-'))) {
            kept.append(a);
            continue;
        }
        if (a == QLatin1String("--")) { // the rest are not options
            kept.append(arguments.mid(i));
            break;
        }
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        if (flags.contains(name)) continue;
        if (withValue.contains(name)) {
            if (!a.contains(QLatin1Char('='))) ++i; // its value follows
            continue;
        }
        kept.append(a);
    }
    return kept;
}

// Qt's messages while it connects to the display are held back: when that fails, the
// player reads one line saying what to do, not Qt's plugin diagnostics and an abort.
QStringList heldMessages;

// The window's icon, in the sizes a window manager draws it at (title bar, task switcher)
// on this screen. Every size given is decoded and sent to the X server: the large ones of
// the menu's icon cost tens of milliseconds. Shells that know the desktop file show the
// installed themed icon of any size instead.
QIcon windowIcon()
{
    const qreal density = qApp->primaryScreen() ? qApp->primaryScreen()->devicePixelRatio() : 1;
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        const QString file = QStringLiteral(":/icons/%1.png").arg(size);
        if (size <= 64 * density && QFile::exists(file)) icon.addFile(file, QSize(size, size));
    }
    return icon;
}

[[noreturn]] void noDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray what = display.isEmpty() ? QByteArray("no display found") : "cannot open the display \"" + display + '"';
    std::fprintf(stderr, "oddword: %s: start it from a desktop session (DISPLAY or WAYLAND_DISPLAY set), "
                         "or with QT_QPA_PLATFORM=offscreen to run it without a window\n", what.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void holdStartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) noDisplay();
    heldMessages.append(message);
}

// Whether Qt is about to look for a window system that cannot be there: no platform chosen
// and no display of either kind in the environment.
bool displayMissing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "-platform") || !std::strcmp(argv[i], "--platform")) return false;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Leaves with one line on stderr (already written), at once: work begun ahead on other
// threads would otherwise outlive the application it works for.
[[noreturn]] void leaveAfterMessage()
{
    std::fflush(nullptr);
    std::_Exit(1);
}

// The host of this launch, or the program leaves saying why it cannot start.
std::unique_ptr<platform::DesktopHost> buildHost(const platform::DesktopServices::Options& services, const GameOptions& game,
                                                 platform::StartUpWarmUp& warmUp)
{
    try {
        return std::make_unique<platform::DesktopHost>(services, game, &warmUp);
    } catch (const platform::AlreadyRunningError& e) {
        // As single-instance desktop programs do: the running one comes to the front and
        // this one ends without a word. Only a launch that does not answer (hung, or one
        // that could not listen) is told in a box, which stays until it is read.
        if (platform::askRunningLaunchToRaise(platform::DesktopServices::dataDirFor(services.dataDir))) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        std::fprintf(stderr, "oddword: %s\n", e.what());
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
            QApplication::setWindowIcon(windowIcon());
            QMessageBox::information(nullptr, QStringLiteral("Oddword"), QString::fromUtf8(e.what()));
        }
    } catch (const GameRun::StartError& e) {
        // A bank file the game refuses: the one line says which and why.
        std::fprintf(stderr, "oddword: %s\n", e.what());
    } catch (const std::exception& e) {
        // A data folder that cannot be made or locked: one line that says what, not an abort.
        std::fprintf(stderr, "oddword: start-up failed: %s\n", e.what());
    }
    leaveAfterMessage();
}

} // namespace

int main(int argc, char** argv)
{
    platform::setShippedFileLookup(platform::desktopShippedFile);
    QCoreApplication::setApplicationName(QStringLiteral("oddword"));
    QCoreApplication::setOrganizationName(QStringLiteral("oddword"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ODDWORD_VERSION));
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
        Options early;
        if (!early.parser.parse(withoutQtOptions(arguments))) {
            // Said before a display is needed: a typo is not a missing display.
            QString error = early.parser.errorText();
            if (error.endsWith(QLatin1Char('.'))) error.chop(1);
            std::fprintf(stderr, "oddword: %s (oddword --help lists the options)\n", qPrintable(error));
            return 1;
        }
        if (early.parser.isSet(early.help)) {
            // Without an application object Qt cannot name the program in the usage line.
            QString text = early.parser.helpText();
            text.replace(QStringLiteral("<executable_name>"), QStringLiteral("oddword"));
            std::fputs(qPrintable(text), stdout);
            return 0;
        }
        if (early.parser.isSet(early.version)) early.parser.showVersion();
    }
    if (displayMissing(argc, argv)) noDisplay();

    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // The system's font configuration is read while the application object is made.
    platform::StartUpWarmUp warmUp(platform::desktopShippedFile(QStringLiteral("fonts")));
    const QtMessageHandler previous = qInstallMessageHandler(holdStartUpMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString& message : std::as_const(heldMessages)) qWarning("%s", qPrintable(message));
    QGuiApplication::setDesktopFileName(QStringLiteral(ODDWORD_APP_ID));

    Options options;
    options.parser.process(app);
    // From here the program either starts, which waits for the warm-up before its first
    // text, or leaves at once: the warm-up's use of the application ends before the
    // application does.
    warmUp.applicationReady();
    const std::unique_ptr<platform::DesktopHost> host = buildHost(options.services(), options.game(), warmUp);
    // The icon comes after the first picture: reading its pictures and looking for it in the
    // icon theme took a fifth of the time to that picture. (Installed first, it is set after
    // the first paint is reported.)
    new AfterFirstPaint(host->window(), [] { QApplication::setWindowIcon(windowIcon()); });
    if (const QByteArray mode = qgetenv("ODDWORD_REPORT_FIRST_PAINT"); !mode.isEmpty()) reportFirstPaint(host->window(), mode);
    if (!host->start()) leaveAfterMessage(); // nothing was saved
    return app.exec();
}
