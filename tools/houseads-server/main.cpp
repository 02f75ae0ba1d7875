// oddword-houseads: serves the house-ad records and pictures of a folder on the loopback
// address, for the game's Local connection mode.
//
//   oddword-houseads [--port 3000] [--folder DIR]
//   oddword-houseads --publish OUT [--folder DIR]   writes the folder as a static site
//                                                   (StaticSite.h) and ends
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "HouseAdService.h"
#include "StaticSite.h"

// Turns the command line into one of two jobs on the same record folder: writing its answers out
// as static files and ending, or answering HTTP requests until the event loop stops. Both go
// through one HouseAdService, so the port and folder are checked before either starts, even though
// publishing opens no port. The exit code is 2 for a bad port or folder and 1 when publishing or
// listening fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oddword-houseads"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local house-ad service of Oddword (listens on 127.0.0.1 only)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 3000)."), QStringLiteral("N"),
                                        QStringLiteral("3000"));
    const QCommandLineOption folderOption(QStringLiteral("folder"),
                                          QStringLiteral("Folder with records/*.json and images/ (default: the shipped sample)."),
                                          QStringLiteral("DIR"), QStringLiteral(HOUSEADS_SAMPLE_DIR));
    const QCommandLineOption publishOption(QStringLiteral("publish"),
                                           QStringLiteral("Write the folder's records as a static site into OUT (for nginx or any static host) and end."),
                                           QStringLiteral("OUT"));
    parser.addOption(portOption);
    parser.addOption(folderOption);
    parser.addOption(publishOption);
    // Ends the program itself on --help or an unknown option, so the code below runs only with
    // options it knows.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // 70000 parses as a number but is refused here; the quint16 cast below would wrap it to 4464.
    // 0 passes and lets the server pick a free port.
    if (!ok || port > 65535) {
        std::fprintf(stderr, "oddword-houseads: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    const QString folder = QDir(parser.value(folderOption)).absolutePath();
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "oddword-houseads: no such folder: %s\n", qPrintable(folder));
        return 2;
    }

    HouseAdService service(folder);
    if (parser.isSet(publishOption)) {
        const QString out = QDir(parser.value(publishOption)).absolutePath();
        const StaticSiteReport report = publishStaticSite(service, out);
        // Printed before the result is checked, so skipped records are reported even when
        // publishing then fails.
        for (const QString& note : report.notes) std::fprintf(stderr, "oddword-houseads: %s\n", qPrintable(note));
        if (!report.ok) {
            std::fprintf(stderr, "oddword-houseads: %s\n", qPrintable(report.error));
            return 1;
        }
        std::printf("oddword-houseads: %d answers and %d pictures written to %s", report.answers, report.pictures, qPrintable(out));
        if (report.removed > 0) std::printf(" (%d files of an earlier run that no record holds removed)", report.removed);
        std::printf("\n");
        return 0;
    }
    // The handler keeps a reference to the service, which must therefore be declared first and so
    // destroyed after the server.
    LoopbackHttpServer server([&service](const QByteArray& method, const QUrl& url) { return service.answer(method, url); });
    server.onLog = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        // Output to a pipe or file is usually block-buffered; without the flush, request lines
        // would show up late.
        std::fflush(stdout);
    };
    if (!server.listenOnLoopback(quint16(port))) {
        std::fprintf(stderr, "oddword-houseads: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Takes the address from the server, not the option, since with --port 0 only the server knows
    // the port.
    std::printf("oddword-houseads: serving %s on %s\n", qPrintable(folder), qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
