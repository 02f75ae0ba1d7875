// oddword-houseads: serves the house-ad records and pictures of a folder on the loopback
// address, for the game's Local connection mode.
//
//   oddword-houseads [--port 3000] [--folder DIR]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "HouseAdService.h"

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
    parser.addOption(portOption);
    parser.addOption(folderOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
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
    LoopbackHttpServer server([&service](const QByteArray& method, const QUrl& url) { return service.answer(method, url); });
    server.onLog = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    if (!server.listenOnLoopback(quint16(port))) {
        std::fprintf(stderr, "oddword-houseads: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("oddword-houseads: serving %s on %s\n", qPrintable(folder), qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
