// The desktop program as a user starts it: its options, and the failures a user can read
// (one line, exit code 1, never a crash).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/AppConfig.h"
#include "platform/ShippedFiles.h"
#include "platform/desktop/ShippedFiles.h"

namespace {

struct Outcome {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};

Outcome runGame(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ODDWORD_GAME), args);
    Outcome o;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        o.err = QStringLiteral("(still running)");
        return o;
    }
    o.crashed = p.exitStatus() == QProcess::CrashExit;
    o.exitCode = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

QProcessEnvironment offscreen(const QString& dataDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ODDWORD_AUDIO_DEVICE"), QStringLiteral("null"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dataDir);
    return env;
}

// The message lines, without Qt's notes about the environment of the test machine.
QStringList messageLines(const QString& err)
{
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("oddword:"))) lines.append(line);
    return lines;
}

} // namespace

TEST(Program, VersionAndHelpNeedNoDisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    const Outcome version = runGame({QStringLiteral("--version")}, env);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.trimmed(), QStringLiteral("oddword " ODDWORD_VERSION_TEXT));

    const Outcome help = runGame({QStringLiteral("--help")}, env);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--data-dir <dir>", "--bank <file>", "--houseads <url>", "--version"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option << "\n" << help.out.toStdString();
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: oddword"))) << help.out.toStdString();
}

TEST(Program, FailuresPrintOneLineAndExitWithOne)
{
    QTemporaryDir dir;
    const auto file = [&](const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    };
    const QString shortLine = file("short.csv", "category,name1,name2,child\n一般,海,プール,1\n一般,山\n");
    const QString badFlag = file("flag.csv", "category,name1,name2,child\n一般,海,プール,yes\n");
    const QString empty = file("empty.csv", "category,name1,name2,child\n");
    const QString binary = file("binary.csv", QByteArray("\xff\xfe\x00\x01", 4));
    QProcessEnvironment env = offscreen(dir.path());
    const QString data = dir.filePath(QStringLiteral("data"));

    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"--bank", dir.filePath("missing.csv")},
         "oddword: cannot read the question bank " + dir.filePath("missing.csv") + ": No such file or directory"},
        {{"--bank", shortLine}, "oddword: cannot use the question bank " + shortLine + ": line 3: 2 field(s), at least 4 expected"},
        {{"--bank", badFlag}, "oddword: cannot use the question bank " + badFlag + ": line 2: child flag \"yes\" is not an integer"},
        {{"--bank", binary}, "oddword: cannot use the question bank " + binary + ": not valid UTF-8"},
        {{"--bank", empty}, "oddword: the question bank " + empty + " holds no question"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = runGame(QStringList{"--data-dir", data} + c.args, env);
        EXPECT_FALSE(o.crashed);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(messageLines(o.err), QStringList{c.message}) << o.err.toStdString();
    }
}

TEST(Program, WithoutADisplayItSaysHowToRunIt)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    const QStringList args{"--data-dir", dir.path()};

    // No display at all, and a display that is not there (Qt itself would abort).
    for (const char* display : {"", ":1234"}) {
        SCOPED_TRACE(display);
        if (*display)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(display));
        else
            env.remove(QStringLiteral("DISPLAY"));
        const Outcome o = runGame(args, env);
        EXPECT_FALSE(o.crashed);
        EXPECT_EQ(o.exitCode, 1);
        const QStringList lines = o.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << o.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String(*display ? "oddword: cannot open the display \":1234\"" : "oddword: no display found")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("QT_QPA_PLATFORM=offscreen")));
    }
}

// Sound comes from a module beside the program (or in its library folder once installed):
// a program without it, or on a machine with no sound device, starts and plays silently,
// saying so in one line (ALSA's own paragraph of errors is not passed on).
TEST(Program, WithoutItsSoundModuleOrADeviceItStartsAndPlaysSilentlySayingSoOnce)
{
    QTemporaryDir dir;
    const QString alone = dir.filePath(QStringLiteral("oddword"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ODDWORD_GAME), alone));
    const struct {
        QString program;
        bool noDevice; // ALSA configured with nothing to play on
        const char* silentLine; // the one line about the sound, when silent
    } cases[] = {
        {QStringLiteral(ODDWORD_GAME), false, nullptr},
        {alone, false, "oddword.audio: playing silently: oddword-alsa-audio.so not found"},
        {QStringLiteral(ODDWORD_GAME), true, "oddword.audio: no audio device (ALSA: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        QProcessEnvironment env = offscreen(dir.path());
        env.insert(QStringLiteral("ODDWORD_REPORT_FIRST_PAINT"), QStringLiteral("quit")); // a second after the first picture
        if (c.noDevice) {
            env.remove(QStringLiteral("ODDWORD_AUDIO_DEVICE"));
            env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QStringLiteral("/dev/null"));
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(c.program, {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--houseads"), QStringLiteral("off")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("first-paint"));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QStringList about;
        for (const QString& line : err.split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("audio")) || line.contains(QLatin1String("ALSA")) || line.startsWith(QLatin1String("AL lib"))) about.append(line);
        if (!c.silentLine) {
            EXPECT_TRUE(about.isEmpty()) << err.toStdString();
        } else {
            ASSERT_EQ(about.size(), 1) << err.toStdString();
            EXPECT_TRUE(about[0].startsWith(QLatin1String(c.silentLine))) << about[0].toStdString();
        }
    }
}

// The help page and the privacy policy ship with the program: the default addresses are
// file URLs of those files, so the buttons open a page without a network. config.ini still
// has the last word.
TEST(ShippedFiles, DefaultHelpAndPrivacyAddressesAreTheShippedPages)
{
    const AppConfig defaults;
    for (const auto& [url, heading] : {std::pair{defaults.helpUrl, QStringLiteral("あそびかた")},
                                      std::pair{defaults.privacyPolicyUrl, QStringLiteral("プライバシーポリシー")}}) {
        SCOPED_TRACE(url.toStdString());
        const QUrl parsed(url);
        ASSERT_TRUE(parsed.isLocalFile());
        QFile page(parsed.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>") + heading + QStringLiteral("</h1>")));
    }

    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[links]\nhelpUrl=https://help.example/\n");
    ini.close();
    AppConfig config;
    config.load(ini.fileName());
    EXPECT_EQ(config.helpUrl, QStringLiteral("https://help.example/"));
    EXPECT_EQ(config.privacyPolicyUrl, defaults.privacyPolicyUrl);
}

TEST(ShippedFiles, LookedForBesideTheBinaryThenInTheShareFolder)
{
    EXPECT_EQ(platform::shippedFileFolders(QStringLiteral("/opt/game/bin")),
              (QStringList{QStringLiteral("/opt/game/bin"), QStringLiteral("/opt/game/share/oddword")}));
    EXPECT_EQ(platform::shippedFile(QStringLiteral("no-such-file")), QString());
    EXPECT_EQ(platform::shippedFile(QStringLiteral("pages")), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pages")));
}
