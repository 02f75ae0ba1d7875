// The house-ad records served by nginx, as a maker serving a real audience would: the sample
// folder published as static files (oddword-houseads --publish), the shipped site
// configuration, nginx as an unprivileged process on a free loopback port with a prefix of its
// own. The game sees exactly what our own service gives it.
#include <memory>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

#include "DriveClient.h"
#include "HouseAdService.h"
#include "LoopbackHttpServer.h"
#include "StaticSite.h"

namespace {

// Binding to port 0 makes the system pick an unused loopback port, which is given up again when
// probe is destroyed on return. Another process can take the number before nginx binds it, so
// start() asks for a fresh one on each attempt.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Owns one nginx process and the temporary prefix that holds its configuration, pid file, logs and
// temp folders. The destructor body stops the process before the members go, so the prefix is not
// removed under a running server.
class Nginx {
public:
    // Empty: started. Otherwise why not; `missing` tells a machine without nginx.
    QString start(const QString& site, bool* missing)
    {
        // Given a list of folders, findExecutable looks only in them and not in PATH; an ordinary
        // user's PATH often lacks /usr/sbin.
        const QString nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        *missing = nginx.isEmpty();
        if (*missing) return QStringLiteral("nginx is not installed (scripts/setup.sh installs nginx-light)");
        QString config = readFile(QStringLiteral(ODDWORD_NGINX_SITE));
        // The shipped configuration names the site by its installed path. Each occurrence is
        // pointed at the published folder, which must be complete by now because the configuration
        // takes its maps from there.
        config.replace(QStringLiteral("/srv/oddword-houseads"), site);
        // Only the IPv4 listen line is rewritten to the free port further down. Left in, this one
        // would still ask for port 80, which an unprivileged process normally may not bind.
        config.remove(QStringLiteral("listen [::]:80;"));
        QDir prefix(dir_.path());
        // nginx creates the last folder of a temp path such as tmp/body itself, but not its
        // parent, and it does not create the folder of its error log.
        for (const char* sub : {"logs", "tmp"}) prefix.mkpath(QLatin1String(sub));
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = freePort();
            // Each attempt starts from a copy that still says "listen 80;". Replacing in config
            // itself would leave the second attempt nothing to match, and so the first attempt's
            // port.
            QString server = config;
            server.replace(QStringLiteral("listen 80;"), QStringLiteral("listen 127.0.0.1:%1;").arg(port_));
            const QString p = prefix.absolutePath();
            // "daemon off" keeps nginx in the foreground, so the process started here is the
            // server itself and can be stopped through process_. Every path nginx writes to is
            // moved under the prefix, as its built-in ones usually need root. Both values go in
            // with one arg() call, which does not look for place markers inside the inserted site
            // configuration.
            QString main = QStringLiteral(
                               "daemon off;\nworker_processes 1;\npid %1/nginx.pid;\nerror_log %1/logs/error.log;\n"
                               "events { worker_connections 256; }\n"
                               "http {\n  include /etc/nginx/mime.types;\n  default_type application/octet-stream;\n"
                               "  access_log off;\n  client_body_temp_path %1/tmp/body;\n  proxy_temp_path %1/tmp/proxy;\n"
                               "  fastcgi_temp_path %1/tmp/fastcgi;\n  uwsgi_temp_path %1/tmp/uwsgi;\n  scgi_temp_path %1/tmp/scgi;\n"
                               "%2\n}\n")
                               .arg(p, server);
            writeFile(prefix.filePath(QStringLiteral("nginx.conf")), main.toUtf8());
            // The -e option sets the log for errors met before the configuration has been read,
            // which would otherwise go to the built-in path.
            QStringList args{QStringLiteral("-p"), p, QStringLiteral("-c"), prefix.filePath(QStringLiteral("nginx.conf")),
                             QStringLiteral("-e"), prefix.filePath(QStringLiteral("logs/error.log"))};
            QString program = nginx;
            // Never as root: as root it runs as nobody, which must then read the site.
            if (geteuid() == 0) {
                // setpriv changes the user and then turns into the program it is given, so
                // process_ still holds nginx and not a wrapper around it.
                const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
                if (setpriv.isEmpty()) return QStringLiteral("running as root without setpriv to drop privileges");
                // These are the ids setpriv switches to below. It runs after nginx.conf is
                // written, so that file changes owner too; nginx must also be able to write its
                // pid file and logs in the prefix.
                QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"), p, site});
                // QTemporaryDir makes folders that only their owner may enter. The site's parent
                // was not part of the chown and still belongs to root, so without this nginx could
                // not reach the site inside it.
                QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("a+rx"), p, QFileInfo(site).path()});
                // setpriv reads its own options first, then the program to run, then that
                // program's arguments, so nginx's path has to stand between the two groups.
                args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), nginx} + args;
                program = setpriv;
            }
            process_.start(program, args);
            // A refused loopback connection fails at once, so the pause below sets the pace: 100
            // rounds of 30 ms give nginx about three seconds to start listening.
            for (int i = 0; i < 100 && process_.state() != QProcess::NotRunning; ++i) {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                if (probe.waitForConnected(50)) return {};
                QThread::msleep(30);
            }
            // QProcess refuses to start again while its process is running, so the old one must be
            // gone before the next attempt.
            process_.kill();
            process_.waitForFinished();
        }
        return QStringLiteral("nginx did not start: ") + readFile(prefix.filePath(QStringLiteral("logs/error.log")));
    }

    ~Nginx()
    {
        // Asks nginx to stop, and kills it if it has not done so within three seconds. Where
        // start() never launched anything, as on a skipped test, these calls have nothing to act
        // on and return at once.
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished();
    }

    // Ends in a slash, so paths are appended without a leading one. The port is that of the last
    // attempt, so the address is of use only after start() has returned an empty string.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    static QString readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A failed ASSERT leaves only this function: the test is marked as failed, but the caller
    // carries on. The file is closed on return, so its bytes are written out before nginx reads
    // it.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

// What the tests compare of one HTTP answer. Status stays 0 if no HTTP answer came, and a header
// that was not sent is empty.
struct Answer {
    int status = 0;
    QByteArray body, contentType, cacheControl, contentEncoding, server;
};

// Blocks until the answer is complete by running an event loop of its own. An error status such as
// 404 ends the request in the same way, with its status and body still readable.
Answer get(const QString& url, bool gzip = false)
{
    QNetworkAccessManager net;
    QNetworkRequest request{QUrl(url)};
    if (gzip) request.setRawHeader("Accept-Encoding", "gzip"); // set by hand: Qt then leaves the body as sent
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // The values are matched to the members of Answer by position, so a change of order there must
    // be repeated here.
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->rawHeader("Content-Type"),
             reply->rawHeader("Cache-Control"), reply->rawHeader("Content-Encoding"), reply->rawHeader("Server")};
    reply->deleteLater();
    return a;
}

// What the game shows of the house ad after its requests, as the driver reads it.
QStringList houseAdAsShown(const QString& base)
{
    // Each call starts a game of its own against the given service. The list has a fixed order
    // that the tests index: the screen at 0, four texts, the picture at 5, and the opened address
    // at 6.
    DriveClient game({QStringLiteral("--houseads"), base});
    game.ok("wait");
    QStringList seen;
    for (const char* command : {"screen", "text HouseAd.TitleText", "text HouseAd.DescriptionText", "text HouseAd.YesButtonText",
                                "text HouseAd.NoButtonText", "picture HouseAd.Image"})
        seen.append(game.ok(QLatin1String(command)));
    // Comes after the readings above, since the tap closes the house ad.
    game.ok("tap HouseAd.Yes");
    seen.append(game.ok("opened"));
    return seen;
}

} // namespace

// Tests that set a published site beside our own service: nginx serves the site, our
// service the folder it was published from, both on loopback until the test ends.
class HouseAdsOnNginx : public ::testing::Test {
protected:
    // Starts both; skips the test where nginx is not installed.
    void serve(const HouseAdService& service, const QString& site)
    {
        bool missing = false;
        const QString why = nginx.start(site, &missing);
        // Skipping or failing here returns from serve() only, not from the test. Each caller
        // therefore wraps the call in ASSERT_NO_FATAL_FAILURE and then checks IsSkipped().
        if (missing) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // The handler keeps a reference to the caller's service, so requests may be made only
        // while that object exists.
        ourService = std::make_unique<LoopbackHttpServer>([&service](const QByteArray& method, const QUrl& url) { return service.answer(method, url); });
        ASSERT_NE(ourService->listenOnLoopback(), 0);
    }

    Nginx nginx;
    std::unique_ptr<LoopbackHttpServer> ourService;
};

TEST_F(HouseAdsOnNginx, TheGameSeesTheSameHouseAdAsFromOurService)
{
    QTemporaryDir siteDir;
    const QString site = siteDir.filePath(QStringLiteral("site"));
    const HouseAdService service(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE));
    // Must come before serve(), because nginx reads the published maps when it starts.
    const StaticSiteReport report = publishStaticSite(service, site);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.pictures, 1);

    ASSERT_NO_FATAL_FAILURE(serve(service, site));
    if (IsSkipped()) return;
    LoopbackHttpServer& ours = *ourService;


    const QStringList fromOurs = houseAdAsShown(ours.baseUrl());
    const QStringList fromNginx = houseAdAsShown(nginx.baseUrl());
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(fromOurs.size(), 7);
    EXPECT_EQ(fromOurs[0], QStringLiteral("Title HouseAd"));
    const QImage sample(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE "/images/eshiritori.png"));
    // The sample's picture, kept as large as the dialog shows it: its shape, no larger.
    const QStringList size = fromOurs[5].section(QLatin1Char(' '), 0, 0).split(QLatin1Char('x'));
    ASSERT_EQ(size.size(), 2) << fromOurs[5].toStdString();
    const int width = size[0].toInt(), height = size[1].toInt();
    EXPECT_TRUE(width > 0 && width <= sample.width() && height <= sample.height()) << fromOurs[5].toStdString();
    // Cross-multiplied to stay in integers: the height may be off by at most one pixel from the
    // exact shape. For a 200x100 picture shown 101 wide, the exact height is 50.5: 50 gives |10100
    // - 10000| = 100, within 200, while 52 gives 300 and fails.
    EXPECT_LE(std::abs(width * sample.height() - height * sample.width()), sample.width()) << fromOurs[5].toStdString();
    EXPECT_EQ(fromNginx, fromOurs);

    // The same answers over HTTP, for the requests the game makes and for those it must not.
    const QString info = QStringLiteral("appinfo?bundle_identifier=example.oddword&os=Unknown&lang=Japanese");
    const QString self = QStringLiteral("appinfo?bundle_identifier=example.eshiritori&os=Android&lang=English");
    for (const QString& path : {info, self, QStringLiteral("appimage/eshiritori"), QStringLiteral("appimage/eshiritori.png"),
                                QStringLiteral("health")}) {
        SCOPED_TRACE(path.toStdString());
        const Answer a = get(ours.baseUrl() + path), b = get(nginx.baseUrl() + path);
        EXPECT_EQ(b.status, 200);
        EXPECT_EQ(b.body, a.body);
        EXPECT_EQ(b.contentType, a.contentType);
        // Asked of nginx alone, and with any value.
        EXPECT_FALSE(b.cacheControl.isEmpty());
    }
    EXPECT_EQ(QJsonDocument::fromJson(get(nginx.baseUrl() + self).body).object(), (QJsonObject{{"is_open", "0"}})); // never its own ad
    for (const char* path : {"appinfo?os=iOS&lang=English", "appimage/..%2Fnginx-maps.conf", "appimage/missing", "nginx-maps.conf", "appinfo/"}) {
        SCOPED_TRACE(path);
        // Only the status is compared, so the two may word their errors differently. Our service
        // answers 400 without a bundle identifier and 404 for an unknown picture, and the site
        // configuration has to do the same.
        EXPECT_EQ(get(nginx.baseUrl() + QLatin1String(path)).status, get(ours.baseUrl() + QLatin1String(path)).status);
    }
    // The record goes out compressed to a client that asks for it.
    EXPECT_EQ(get(nginx.baseUrl() + info, true).contentEncoding, QByteArray("gzip"));
    // Nothing says which nginx it is.
    EXPECT_EQ(get(nginx.baseUrl() + info).server, QByteArray("nginx"));
    // nginx's built-in error pages can carry its name and version as the Server header does, so
    // the body is checked as well.
    EXPECT_FALSE(get(nginx.baseUrl() + "missing").body.contains("nginx/"));
}

// A picture in two formats under one name gets the same answer from both; published again
// after one is taken out of the folder, nginx no longer has it either.
TEST_F(HouseAdsOnNginx, PicturesOfOneNameAndPicturesTakenOutAnswerAsFromOurService)
{
    QTemporaryDir folder, siteDir;
    const QString site = siteDir.filePath(QStringLiteral("site"));
    // QFile::copy does not create missing folders.
    QDir().mkpath(folder.filePath(QStringLiteral("records")));
    QDir().mkpath(folder.filePath(QStringLiteral("images")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE "/records/eshiritori.json"), folder.filePath(QStringLiteral("records/eshiritori.json"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ODDWORD_HOUSEADS_SAMPLE "/images/eshiritori.png"), folder.filePath(QStringLiteral("images/eshiritori.png"))));
    // Differs from the sample in format and content, so if nginx chose the other file for the name
    // without an extension, both the body and the content type would show it.
    QImage other(64, 36, QImage::Format_RGB32);
    other.fill(Qt::darkMagenta);
    ASSERT_TRUE(other.save(folder.filePath(QStringLiteral("images/eshiritori.jpg")), "JPEG"));
    const HouseAdService service(folder.path());
    ASSERT_TRUE(publishStaticSite(service, site).ok);

    ASSERT_NO_FATAL_FAILURE(serve(service, site));
    if (IsSkipped()) return;
    LoopbackHttpServer& ours = *ourService;

    // Our service is held to the expected status and nginx to ours, so both being wrong in the
    // same way still fails. Bodies and types are compared for 200 only.
    auto sameAnswers = [&](const QStringList& paths, int status) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            const Answer a = get(ours.baseUrl() + path), b = get(nginx.baseUrl() + path);
            EXPECT_EQ(a.status, status);
            EXPECT_EQ(b.status, a.status);
            if (status == 200) {
                EXPECT_EQ(b.body, a.body);
                EXPECT_EQ(b.contentType, a.contentType);
            }
        }
    };
    sameAnswers({"appimage/eshiritori", "appimage/eshiritori.png", "appimage/eshiritori.jpg"}, 200);
    EXPECT_EQ(houseAdAsShown(nginx.baseUrl()), houseAdAsShown(ours.baseUrl()));

    // Neither side is restarted: the same service object answers from the changed folder, and
    // nginx keeps running while the site is published again beneath it.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("images/eshiritori.png"))));
    const StaticSiteReport again = publishStaticSite(service, site);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.removed, 1);
    sameAnswers({"appimage/eshiritori.png"}, 404);
    sameAnswers({"appimage/eshiritori", "appimage/eshiritori.jpg"}, 200);
}

// The https server shipped commented out is a working configuration once it has a
// certificate.
TEST_F(HouseAdsOnNginx, TheShippedHttpsServerIsAValidConfiguration)
{
    // The fixture's nginx is not used here; this test runs the program itself, only to check a
    // configuration.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (program.isEmpty() || openssl.isEmpty()) GTEST_SKIP() << "needs nginx and openssl";
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem")), key = dir.filePath(QStringLiteral("key.pem"));
    QProcess make;
    // A self-signed certificate, valid for one day. With -nodes the key has no passphrase, so
    // nginx can load it without asking for one.
    make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost", "-keyout", key, "-out", cert});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    QString config = Nginx::readFile(QStringLiteral(ODDWORD_NGINX_SITE));
    // Finds the line break before the block, so left(at) is all that precedes it and mid(at + 1)
    // begins at the "#".
    const qsizetype at = config.indexOf(QStringLiteral("\n#server {"));
    ASSERT_GE(at, 0) << "no https server in the shipped configuration";
    QString https;
    // From there to the end of the file, each line starting with "#" loses that one character and
    // other lines are dropped. "#server {" becomes "server {", while a remark inside the block
    // needs a second "#" to remain one.
    for (const QString& line : config.mid(at + 1).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('#'))) https += line.mid(1) + QLatin1Char('\n');
    https.replace(QStringLiteral("/etc/letsencrypt/live/houseads.oddword.example/fullchain.pem"), cert);
    https.replace(QStringLiteral("/etc/letsencrypt/live/houseads.oddword.example/privkey.pem"), key);
    // A replace that finds nothing changes nothing, so a renamed path is caught here rather than
    // as a certificate nginx cannot find.
    EXPECT_TRUE(https.contains(cert) && https.contains(key)) << "the certificate paths moved";
    config = config.left(at) + QLatin1Char('\n') + https;
    // Done after the two parts are joined, so that it covers the paths of the https server too.
    config.replace(QStringLiteral("/srv/oddword-houseads"), dir.filePath(QStringLiteral("site")));
    // A site published from nothing gives the configuration its maps.
    ASSERT_TRUE(publishStaticSite(HouseAdService(dir.filePath(QStringLiteral("none"))), dir.filePath(QStringLiteral("site"))).ok);
    const QString p = dir.path();
    Nginx::writeFile(dir.filePath(QStringLiteral("nginx.conf")),
                     QStringLiteral("pid %1/nginx.pid;\nerror_log %1/error.log;\nevents {}\nhttp {\n  include /etc/nginx/mime.types;\n%2\n}\n")
                         .arg(p, config)
                         .toUtf8());
    QProcess test;
    // With -t nginx reads the configuration, loads the certificate and exits without serving; exit
    // code 0 means it was accepted. -q leaves out everything but errors, which the failure message
    // below then shows.
    test.start(program, {"-t", "-q", "-p", p, "-c", dir.filePath(QStringLiteral("nginx.conf")), "-e", dir.filePath(QStringLiteral("error.log"))});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardError().toStdString();
}
