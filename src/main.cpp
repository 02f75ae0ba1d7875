// The desktop program: the game in a portrait, phone-shaped window.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/DesktopHost.h"

namespace {

// For start-up measurements: with ODDWORD_REPORT_FIRST_PAINT set, prints "first-paint" once
// the first frame has been painted; with the value "quit" it also quits a second later, so
// that the peak memory of the process is that of a fully started game; with "exit" it ends
// at once, for profiling the start-up alone.
class FirstPaintReporter : public QObject {
public:
    FirstPaintReporter(QWidget& window, QByteArray mode) : QObject(&window), mode_(std::move(mode)) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [m = mode_] {
                std::printf("first-paint\n");
                std::fflush(stdout);
                if (m == "quit") QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
                if (m == "exit") std::_Exit(0); // profiling start-up alone
            });
        }
        return false;
    }

private:
    QByteArray mode_;
    bool done_ = false;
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

    std::unique_ptr<platform::DesktopHost> host;
    try {
        host = std::make_unique<platform::DesktopHost>(options);
    } catch (const AlreadyRunningError& e) {
        // As desktop programs do: say so, and leave the running one alone.
        std::fprintf(stderr, "oddword: %s\n", e.what());
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::information(nullptr, QStringLiteral("Oddword"), QString::fromUtf8(e.what()));
        return 1;
    }
    if (const QByteArray mode = qgetenv("ODDWORD_REPORT_FIRST_PAINT"); !mode.isEmpty()) new FirstPaintReporter(host->window(), mode);
    if (!host->start()) return 1;
    return app.exec();
}
