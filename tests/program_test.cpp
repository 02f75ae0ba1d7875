// The desktop program as a user starts it: its options, and the failures a user can read
// (one line, exit code 1, never a crash).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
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
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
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

    // The game's options are judged before a display is looked for; Qt's own are left to
    // the application object.
    const struct {
        QStringList args;
        QString line;
    } wrong[] = {
        {{"--bogus"}, "oddword: Unknown option 'bogus' (oddword --help lists the options)"},
        {{"--data-dir"}, "oddword: Missing value after '--data-dir' (oddword --help lists the options)"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = runGame(c.args, env);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err.trimmed(), c.line);
    }
    const Outcome qtOptions = runGame({"-style", "Fusion", "-reverse", "--platformtheme=none", "--version"}, env);
    EXPECT_EQ(qtOptions.exitCode, 0) << qtOptions.err.toStdString();
    EXPECT_EQ(qtOptions.out.trimmed(), QStringLiteral("oddword " ODDWORD_VERSION_TEXT));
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
// a program without it starts and plays silently, saying so once.
TEST(Program, WithoutItsSoundModuleItStartsAndPlaysSilently)
{
    QTemporaryDir dir;
    const QString alone = dir.filePath(QStringLiteral("oddword"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ODDWORD_GAME_BINARY), alone));
    QProcessEnvironment env = offscreen(dir.path());
    env.insert(QStringLiteral("ODDWORD_REPORT_FIRST_PAINT"), QStringLiteral("quit")); // a second after the first picture
    const struct {
        QString program;
        bool silent;
    } cases[] = {{QStringLiteral(ODDWORD_GAME), false}, {alone, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        QStringList args{QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--houseads"), QStringLiteral("off")};
        // Cross-built, the copy runs under the emulator, as the program's own script runs it.
        const QStringList emulator = QStringLiteral(ODDWORD_EMULATOR).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (c.program == alone && !emulator.isEmpty())
            p.start(emulator.front(), emulator.mid(1) + QStringList{alone} + args);
        else
            p.start(c.program, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("first-paint"));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(err.count(QStringLiteral("playing silently: oddword-sdl-audio.so not found")), c.silent ? 1 : 0) << err.toStdString();
    }
}

// On a small screen the first window is the largest portrait that fits it, so the buttons at
// its bottom are on the screen; the next launch opens it as it was left.
TEST(Program, OnASmallScreenTheWindowFitsIt)
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}]})");
    config.close();
    QProcessEnvironment env = offscreen(dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("ODDWORD_REPORT_FIRST_PAINT"), QStringLiteral("quit"));
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString place = QDir(data).filePath(QStringLiteral("window.ini"));
    const auto launch = [&] {
        const Outcome o = runGame({"--data-dir", data, "--houseads", "off"}, env);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return QSettings(place, QSettings::IniFormat).value("window/size").toSize();
    };
    EXPECT_EQ(launch(), QSize(405, 720)) << "768 rows: 720 for the window, 48 for its title bar";
    {
        QSettings(place, QSettings::IniFormat).setValue("window/size", QSize(396, 704));
    }
    EXPECT_EQ(launch(), QSize(396, 704));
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
