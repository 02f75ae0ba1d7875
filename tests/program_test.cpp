// The desktop program as a user starts it: its options, and the failures a user can read
// (one line, exit code 1, never a crash).
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "app/AppConfig.h"
#include "engine/Clock.h"
#include "services/ShippedFiles.h"
#include "platform/desktop/DesktopBrowser.h"
#include "platform/common/ShippedFiles.h"
#include "platform/common/SimulatedAdSdk.h"
#include "platform/headless/HeadlessHost.h"

namespace {

// exitCode starts at -1, which no test here expects, so a run that never finishes fails the exit
// code check even though crashed stays false.
struct Outcome {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};

Outcome runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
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

Outcome runGame(const QStringList& args, const QProcessEnvironment& env) { return runProgram(QStringLiteral(ODDWORD_GAME), args, env); }

QProcessEnvironment offscreen(const QString& dataDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ODDWORD_AUDIO_DEVICE"), QStringLiteral("null"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dataDir);
    return env;
}

// The message lines of `program`, without Qt's notes about the environment of the test machine.
QStringList messageLines(const QString& err, const QString& program = QStringLiteral("oddword"))
{
    QStringList lines;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(program + QLatin1Char(':'))) lines.append(line);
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
        // The test driver's host refuses the same banks for the same reasons.
        if (c.args.first() != QLatin1String("--bank")) continue;
        const Outcome driven = runProgram(QStringLiteral(ODDWORD_DRIVE), QStringList{"--data-dir", data} + c.args, env);
        EXPECT_FALSE(driven.crashed);
        EXPECT_EQ(driven.exitCode, 2);
        EXPECT_EQ(messageLines(driven.err, QStringLiteral("oddword-drive")),
                  QStringList{"oddword-drive: the game did not start: " + c.message.mid(QStringLiteral("oddword: ").size())})
            << driven.err.toStdString();
    }
}

// Files that are no regular file where the program reads one: it neither waits on a FIFO
// nor reads /dev/zero until memory runs out, and says so in one line. (config.ini is only
// passed over: the game then starts, here to stop at its empty bank.)
TEST(Program, NoRegularFileIsNotReadAndSaysSo)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("bank.fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::mkfifo(QDir(data).filePath(QStringLiteral("config.ini")).toLocal8Bit().constData(), 0600), 0);
    const QString empty = dir.filePath(QStringLiteral("empty.csv"));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("category,name1,name2,child\n");
    f.close();
    const QProcessEnvironment env = offscreen(dir.path());
    const struct {
        QString bank;
        QStringList messages;
    } cases[] = {
        {fifo, {"oddword: cannot read the question bank " + fifo + ": not a regular file"}},
        {"/dev/zero", {"oddword: cannot read the question bank /dev/zero: not a regular file"}},
        {empty,
         {"oddword: " + QDir(data).filePath("config.ini") + " is not read: not a regular file",
          "oddword: the question bank " + empty + " holds no question"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank.toStdString());
        const Outcome o = runGame({"--data-dir", data, "--houseads", "off", "--bank", c.bank}, env);
        EXPECT_FALSE(o.crashed);
        EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
        EXPECT_EQ(messageLines(o.err), c.messages) << o.err.toStdString();
    }
}

// Runs `program` with each of `kinds` in turn, `runs` times in all, several at once (a loaded
// machine); the runs that crashed, and those that ended with another code than `code`.
std::pair<int, int> runMany(const QString& program, const std::vector<QStringList>& kinds, int runs, int code,
                            const QProcessEnvironment& env)
{
    constexpr int kAtOnce = 6;
    int crashes = 0, wrongCodes = 0;
    for (int started = 0; started < runs;) {
        std::vector<std::unique_ptr<QProcess>> batch;
        for (int i = 0; i < kAtOnce && started < runs; ++i, ++started) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(program, kinds[size_t(started) % kinds.size()]);
            batch.push_back(std::move(p));
        }
        for (auto& p : batch) {
            if (!p->waitForFinished(30000)) {
                p->kill();
                p->waitForFinished();
            }
            crashes += p->exitStatus() == QProcess::CrashExit;
            wrongCodes += p->exitStatus() == QProcess::NormalExit && p->exitCode() != code;
        }
    }
    return {crashes, wrongCodes};
}

// An early exit (a bad option, a bad bank, a second launch: the runs share one data folder)
// leaves cleanly every time, also with several starting at once on a loaded machine:
// nothing the start began on another thread outlives what it uses. (Before the bank was
// parsed where it is loaded, a few in a hundred crashed.)
TEST(Program, EarlyExitsNeverCrash)
{
    QTemporaryDir dir;
    const QString badFlag = dir.filePath(QStringLiteral("flag.csv"));
    QFile f(badFlag);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("category,name1,name2,child\n一般,海,プール,yes\n");
    f.close();
    const QString data = dir.filePath(QStringLiteral("data"));
    const auto [crashes, wrongCodes] = runMany(QStringLiteral(ODDWORD_GAME),
                                               {{"--data-dir", data, "--no-such-option"}, {"--data-dir", data, "--bank", badFlag}},
                                               240, 1, offscreen(dir.path()));
    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(wrongCodes, 0);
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
        // The empty string stands for no display: DISPLAY is then removed rather than set to an
        // empty value.
        if (*display)
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(display));
        else
            env.remove(QStringLiteral("DISPLAY"));
        const Outcome o = runGame(args, env);
        EXPECT_FALSE(o.crashed);
        EXPECT_EQ(o.exitCode, 1);
        // Unlike messageLines(), this counts every non-empty line, so a note from Qt beside the
        // program's message fails the test too.
        const QStringList lines = o.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // An assertion, because lines[0] below must not be read from an empty list.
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
    ASSERT_TRUE(QFile::copy(QStringLiteral(ODDWORD_GAME_BINARY), alone));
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
    // Never loaded from a file, so it holds the built-in addresses.
    const AppConfig defaults;
    for (const auto& [url, heading] : {std::pair{defaults.helpUrl, QStringLiteral("あそびかた")},
                                      std::pair{defaults.privacyPolicyUrl, QStringLiteral("プライバシーポリシー")}}) {
        SCOPED_TRACE(url.toStdString());
        const QUrl parsed(url);
        ASSERT_TRUE(parsed.isLocalFile());
        QFile page(parsed.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        // Looking for the heading shows that each address leads to its own page: two swapped files
        // would exist but fail here.
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("<h1>") + heading + QStringLiteral("</h1>")));
    }

    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[links]\nhelpUrl=https://help.example/\n");
    // Closing writes out the buffered text before load() opens the file by name.
    ini.close();
    AppConfig config;
    config.load(ini.fileName());
    EXPECT_EQ(config.helpUrl, QStringLiteral("https://help.example/"));
    // The file sets only helpUrl, so the other address must keep its default.
    EXPECT_EQ(config.privacyPolicyUrl, defaults.privacyPolicyUrl);
}

TEST(ShippedFiles, LookedForBesideTheBinaryThenInTheShareFolder)
{
    // The order is the search order. The second folder is a sibling of the binary's: /opt/game/bin
    // leads to /opt/game/share/oddword.
    EXPECT_EQ(platform::shippedFileFolders(QStringLiteral("/opt/game/bin")),
              (QStringList{QStringLiteral("/opt/game/bin"), QStringLiteral("/opt/game/share/oddword")}));
    EXPECT_EQ(platform::shippedFile(QStringLiteral("no-such-file")), QString());
    // A folder is found as well as a file. This needs a "pages" entry beside the test binary
    // itself.
    EXPECT_EQ(platform::shippedFile(QStringLiteral("pages")), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pages")));
}

namespace {

QString writeIni(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile ini(path);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    return path;
}

// The warnings given while `fn` runs.
template <class Fn>
QStringList warningsOf(Fn fn)
{
    static QStringList* seen = nullptr;
    QStringList lines;
    seen = &lines;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { seen->append(m); });
    fn();
    qInstallMessageHandler(previous);
    seen = nullptr;
    return lines;
}

} // namespace

// One order of precedence for every host: the launch's own options over config.ini over the
// build's defaults, laid down where the game starts.
TEST(Config, TheLaunchsOptionsWinOverConfigIni)
{
    const AppConfig before = AppConfig::get();
    QTemporaryDir dir;
    writeIni(dir, "[houseads]\nlocalBase=http://127.0.0.1:4321/\nuseProduction=true\n");
    engine::ManualClock clock{QDateTime(QDate(2026, 12, 23), QTime(10, 0, 0))};
    QWidget screen;
    const auto launch = [&](const QString& houseAds) {
        platform::HeadlessOptions options;
        options.dataDir = dir.path();
        options.game.houseAdsBase = houseAds;
        platform::HeadlessHost host(clock, &screen, options);
        return std::pair{AppConfig::get().houseAdsLocalBase, AppConfig::get().houseAdsUseProduction};
    };
    EXPECT_EQ(launch(QString()), std::pair(QStringLiteral("http://127.0.0.1:4321/"), true));
    EXPECT_EQ(launch(QStringLiteral("http://127.0.0.1:5555")), std::pair(QStringLiteral("http://127.0.0.1:5555/"), false));
    AppConfig::get() = before;
}

// Every key the README documents reaches its own field (a misspelt key would be read by none).
TEST(Config, EveryDocumentedKeyReachesItsField)
{
    using Text = QString (*)(const AppConfig&);
    using Net = QString (*)(const platform::AdNetworkSettings&);
    const struct {
        const char *key, *value;
        Text config;
        Net network;
    } table[] = {
        {"links/helpUrl", "https://a.example/help", [](const AppConfig& c) { return c.helpUrl; }, nullptr},
        {"links/privacyPolicyUrl", "https://a.example/privacy", [](const AppConfig& c) { return c.privacyPolicyUrl; }, nullptr},
        {"links/makerSiteUrl", "https://a.example/maker", [](const AppConfig& c) { return c.makerSiteUrl; }, nullptr},
        {"links/androidStoreUrl", "https://a.example/android", [](const AppConfig& c) { return c.androidStoreUrl; }, nullptr},
        {"links/iosStoreUrl", "https://a.example/ios", [](const AppConfig& c) { return c.iosStoreUrl; }, nullptr},
        {"links/feedbackFormUrl", "http://a.example/form", [](const AppConfig& c) { return c.feedbackFormUrl; }, nullptr},
        {"houseads/localBase", "http://127.0.0.1:4321/", [](const AppConfig& c) { return c.houseAdsLocalBase; }, nullptr},
        {"houseads/productionBase", "https://ads.a.example/", [](const AppConfig& c) { return c.houseAdsProductionBase; }, nullptr},
        {"houseads/useProduction", "true", [](const AppConfig& c) { return QString::number(c.houseAdsUseProduction); }, nullptr},
        {"houseads/bundleIdentifier", "a.example.game", [](const AppConfig& c) { return c.bundleIdentifier; }, nullptr},
        {"houseads/debugMode", "true", [](const AppConfig& c) { return QString::number(c.houseAdsDebugMode); }, nullptr},
        {"houseads/debugOs", "iOS", [](const AppConfig& c) { return c.houseAdsDebugOs; }, nullptr},
        {"ads/androidAppId", "aa", [](const AppConfig& c) { return c.adAndroidAppId; }, nullptr},
        {"ads/iosAppId", "ia", [](const AppConfig& c) { return c.adIosAppId; }, nullptr},
        {"ads/androidBannerUnitId", "ab", [](const AppConfig& c) { return c.adAndroidBannerUnitId; }, nullptr},
        {"ads/iosBannerUnitId", "ib", [](const AppConfig& c) { return c.adIosBannerUnitId; }, nullptr},
        {"ads/androidInterstitialUnitId", "ai", [](const AppConfig& c) { return c.adAndroidInterstitialUnitId; }, nullptr},
        {"ads/iosInterstitialUnitId", "ii", [](const AppConfig& c) { return c.adIosInterstitialUnitId; }, nullptr},
        {"ads/androidRewardUnitId", "ar", [](const AppConfig& c) { return c.adAndroidRewardUnitId; }, nullptr},
        {"review/launchCount", "7", [](const AppConfig& c) { return QString::number(c.reviewLaunchCount); }, nullptr},
        {"adnetwork/offline", "true", nullptr, [](const platform::AdNetworkSettings& s) { return QString::number(s.offline); }},
        {"adnetwork/fill", "false", nullptr, [](const platform::AdNetworkSettings& s) { return QString::number(!s.fill); }},
        {"adnetwork/failRate", "0.25", nullptr, [](const platform::AdNetworkSettings& s) { return QString::number(s.failRate); }},
        {"adnetwork/loadSeconds", "2.5", nullptr, [](const platform::AdNetworkSettings& s) { return QString::number(s.loadSeconds); }},
        {"adnetwork/closeDelaySeconds", "4.5", nullptr,
         [](const platform::AdNetworkSettings& s) { return QString::number(s.closeDelaySeconds); }},
        {"adnetwork/videoSeconds", "6.5", nullptr, [](const platform::AdNetworkSettings& s) { return QString::number(s.videoSeconds); }},
        {"adnetwork/rewardAmount", "3", nullptr, [](const platform::AdNetworkSettings& s) { return QString::number(s.reward.amount); }},
        {"adnetwork/rewardType", "Coins", nullptr, [](const platform::AdNetworkSettings& s) { return s.reward.type; }},
    };
    QByteArray text;
    QByteArray group;
    for (const auto& row : table) {
        const QByteArray key(row.key);
        const QByteArray g = key.left(key.indexOf('/'));
        if (g != group) text += "[" + (group = g) + "]\n";
        text += key.mid(key.indexOf('/') + 1) + "=" + row.value + "\n";
    }
    QTemporaryDir dir;
    const QString path = writeIni(dir, text);
    AppConfig config;
    const QStringList warnings = warningsOf([&] { config.load(path); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    const auto network = platform::AdNetworkSettings::fromIni(path);
    const AppConfig defaults;
    const platform::AdNetworkSettings networkDefaults;
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        const QString expected = QString::fromLatin1(row.value) == "true" || QString::fromLatin1(row.value) == "false"
            ? QStringLiteral("1")
            : QString::fromLatin1(row.value);
        if (row.config) {
            EXPECT_EQ(row.config(config), expected);
            EXPECT_NE(row.config(defaults), expected) << "the value differs from the default";
        } else {
            EXPECT_EQ(row.network(network), expected);
            EXPECT_NE(row.network(networkDefaults), expected) << "the value differs from the default";
        }
    }
}

// A value that is no use keeps the default, with one line naming it: an address other than
// http or https (a script, a file, text the browser's launcher would take as its option), a
// count out of its range, a flag that is neither.
TEST(Config, AnUnusableValueKeepsTheDefaultWithOneLine)
{
    const AppConfig defaults;
    const struct {
        const char *group, *key, *value;
        QString (*field)(const AppConfig&);
    } cases[] = {
        {"links", "helpUrl", "javascript:alert(1)", [](const AppConfig& c) { return c.helpUrl; }},
        {"links", "privacyPolicyUrl", "file:///etc/passwd", [](const AppConfig& c) { return c.privacyPolicyUrl; }},
        {"links", "makerSiteUrl", "--help", [](const AppConfig& c) { return c.makerSiteUrl; }},
        {"links", "androidStoreUrl", "market://details?id=x", [](const AppConfig& c) { return c.androidStoreUrl; }},
        {"links", "feedbackFormUrl", "https://", [](const AppConfig& c) { return c.feedbackFormUrl; }},
        {"houseads", "localBase", "ftp://127.0.0.1/", [](const AppConfig& c) { return c.houseAdsLocalBase; }},
        {"houseads", "useProduction", "maybe", [](const AppConfig& c) { return QString::number(c.houseAdsUseProduction); }},
        {"review", "launchCount", "-1", [](const AppConfig& c) { return QString::number(c.reviewLaunchCount); }},
        {"review", "launchCount", "four", [](const AppConfig& c) { return QString::number(c.reviewLaunchCount); }},
        {"review", "launchCount", "99999999999", [](const AppConfig& c) { return QString::number(c.reviewLaunchCount); }},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const QString path = writeIni(dir, QByteArray("[") + c.group + "]\n" + c.key + "=" + c.value + "\n");
        AppConfig config;
        const QStringList warnings = warningsOf([&] { config.load(path); });
        EXPECT_EQ(c.field(config), c.field(defaults));
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("oddword: config.ini: [%1] %2=").arg(c.group, c.key))) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("keeping"))) << warnings[0].toStdString();
    }
    // The edge of the range is in it.
    AppConfig config;
    config.load(writeIni(dir, "[review]\nlaunchCount=0\n"));
    EXPECT_EQ(config.reviewLaunchCount, 0);
}

// config.ini as a FIFO (or anything else that is no regular file, or a file far too large)
// is not read: the start neither waits for a writer nor reads without end.
TEST(Config, AFileThatIsNoRegularFileIsNotRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    auto loaded = std::async(std::launch::async, [&] {
        AppConfig config;
        const QStringList warnings = warningsOf([&] { config.load(fifo); });
        (void)platform::AdNetworkSettings::fromIni(fifo);
        return warnings;
    });
    if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "config.ini as a FIFO blocks the start";
        QFile writer(fifo); // lets the reader go
        (void)writer.open(QIODevice::WriteOnly);
    }
    EXPECT_EQ(loaded.get(), QStringList{"oddword: " + fifo + " is not read: not a regular file"});

    QTemporaryDir other;
    const QString big = writeIni(other, "[links]\nhelpUrl=https://a.example/\n" + QByteArray(AppConfig::kMaxConfigBytes, '#'));
    AppConfig config;
    const QStringList warnings = warningsOf([&] { config.load(big); });
    EXPECT_EQ(config.helpUrl, AppConfig().helpUrl);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("larger than %1 bytes").arg(AppConfig::kMaxConfigBytes))) << warnings[0].toStdString();
}

namespace {
// Stands in for the desktop's launcher: what reaches it, by scheme.
class Launched : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls.append(url.toString()); }
};
} // namespace

// The desktop browser hands the launcher only a web address or a page of the game's own on
// this machine: never text it would take for one of its options, nor a script or another
// program's scheme, whatever a setting or a server says.
TEST(DesktopBrowser, OpensOnlyWebAddressesAndOwnPages)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("help.html"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<h1>help</h1>");
    f.close();
    const QString own = AppConfig().helpUrl; // the shipped page
    ASSERT_TRUE(QUrl(own).isLocalFile());
    Launched launched;
    const QStringList schemes{"http", "https", "file", "javascript", "mailto", "market"};
    for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &launched, "open");
    platform::DesktopBrowser browser;
    const QStringList refused{"--help", "-a evil", "javascript:alert(1)", "file:///etc/passwd", QUrl::fromLocalFile(page).toString(),
                              "mailto:a@b.example", "market://details?id=x", "https://", ""};
    const QStringList opened{"https://a.example/help", "http://127.0.0.1:8080/x?y=1", own};
    QStringList warnings = warningsOf([&] {
        for (const QString& url : refused + opened) browser.openUrl(url);
    });
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(launched.urls, opened);
    EXPECT_EQ(warnings.size(), refused.size()) << warnings.join('\n').toStdString();
}

#include "program_test.moc"
