// Memory over many games in one run: plays whole games (or, with "abandoned", rounds given up
// at their start) through the screens, as players would, on a manual clock with the screen shown on Qt's offscreen platform, and prints the
// resident set size and the heap in use after some of them. A list that only grows shows as
// a slope. Prints JSON.
#include <QApplication>
#include <malloc.h>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchTap.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Dialog.h"

namespace {

// The heap in use, apart from what the allocator keeps for later: a list that only grows
// shows here even when the resident size hides it among freed pages. Blocks the allocator
// maps on their own (pictures of a window's size, until it starts keeping such blocks on
// the heap) count too, or a picture held would show only once the heap held it.
double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A field of /proc/self/status in megabytes: VmRSS (all resident), RssAnon (the heap and
// other private memory, without the mapped files such as the fonts, whose pages come in as
// new glyphs are first drawn).
double statusMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

// Resident and anonymous kilobytes of each mapping in /proc/self/smaps, by what it maps (a
// file's path, [heap], [stack]; nameless mappings together as [anon]).
struct Resident {
    long rss = 0, anonymous = 0;
};
std::map<std::string, Resident> mappings()
{
    std::map<std::string, Resident> out;
    std::ifstream smaps("/proc/self/smaps");
    Resident* current = nullptr;
    for (std::string line; std::getline(smaps, line);) {
        const auto colon = line.find(':');
        if (colon != std::string::npos && line.find(' ') > colon) {
            // "Rss:   123 kB" and its like, for the mapping above.
            if (!current) continue;
            const std::string key = line.substr(0, colon);
            if (key == "Rss") current->rss += std::stol(line.substr(colon + 1));
            else if (key == "Anonymous") current->anonymous += std::stol(line.substr(colon + 1));
            continue;
        }
        // A mapping's header: address perms offset dev inode [name].
        std::istringstream fields(line);
        std::string address, perms, offset, dev, inode, name;
        fields >> address >> perms >> offset >> dev >> inode;
        std::getline(fields >> std::ws, name);
        current = &out[name.empty() ? "[anon]" : name];
    }
    return out;
}

// What changed per mapping between two readings, largest first, as JSON lines.
std::string mappingChange(const std::map<std::string, Resident>& before, const std::map<std::string, Resident>& after)
{
    struct Row {
        std::string name;
        long rss, anonymous, rssAfter;
    };
    std::vector<Row> rows;
    auto add = [&](const std::string& name) {
        const auto b = before.count(name) ? before.at(name) : Resident{};
        const auto a = after.count(name) ? after.at(name) : Resident{};
        if (a.rss != b.rss || a.anonymous != b.anonymous) rows.push_back({name, a.rss - b.rss, a.anonymous - b.anonymous, a.rss});
    };
    for (const auto& [name, r] : after) add(name);
    for (const auto& [name, r] : before)
        if (!after.count(name)) add(name);
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return std::abs(x.rss) > std::abs(y.rss); });
    std::string out;
    for (const auto& r : rows) {
        QString name = QString::fromStdString(r.name);
        name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        out += (out.empty() ? "" : ",\n") + QStringLiteral("    {\"mapping\": \"%1\", \"rss_kb\": %2, \"anonymous_kb\": %3, \"rss_kb_after\": %4}")
                                                 .arg(name).arg(r.rss).arg(r.anonymous).arg(r.rssAfter).toStdString();
    }
    return out;
}

struct Game : BenchGame {
    Game()
        : BenchGame([](platform::HeadlessOptions& o) {
              o.manualAds = true;
              o.webRequests = false;
          })
    {
        frames(10, false);
        QCoreApplication::processEvents();
    }
    void tap(const char* panel, const char* button)
    {
        benchTap(run->engine(), panel, button);
        frames(2, false);
        QCoreApplication::processEvents();
    }
    // The yes of the dialog that a screen has open.
    void yes(const char* panel)
    {
        QObject* under = run->engine().sceneRoot()->findChild<QObject*>(panel);
        auto* dialog = under ? engine::getComponent<Dialog>(under->findChild<QObject*>(QStringLiteral("Dialog"))) : nullptr;
        if (!dialog || !dialog->YesButton()) throw std::runtime_error(std::string("no dialog on ") + panel);
        dialog->YesButton()->click();
        frames(2, false);
        QCoreApplication::processEvents();
    }
    void playOne()
    {
        tap("GameSettings", "PlayerNumPlusButton");
        tap("GameSettings", "SettingCompleteButton");
        for (int i = 0; i < 4; ++i) {
            tap("ShowTheme", "ShowButton");
            tap("ShowTheme", "LearnButton");
        }
        tap("ShowTheme", "GameStartButton");
        frames(30, false);
        tap("Talk", "StopButton");
        tap("Talk", "TalkFinishButton");
        tap("SelectWolf", "OKButton");
        tap("Result", "OKButton");
        tap("GameSettings", "PlayerNumMinusButton");
    }
    // A round given up at its start: three of four players look at their words, then the
    // question is changed, which asks and goes back to the settings.
    void abandonOne()
    {
        tap("GameSettings", "PlayerNumPlusButton");
        tap("GameSettings", "SettingCompleteButton");
        for (int i = 0; i < 3; ++i) {
            tap("ShowTheme", "ShowButton");
            tap("ShowTheme", "LearnButton");
        }
        tap("ShowTheme", "ChangeQuestiongButton");
        yes("ShowTheme");
        frames(30, false);
        tap("GameSettings", "PlayerNumMinusButton");
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ODDWORD_AUDIO_DEVICE", "null");
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    // "abandoned": rounds given up at their start instead of whole games.
    const bool abandoned = argc > 2 && std::string(argv[2]) == "abandoned";
    // GAMES_BENCH_MAPPINGS=FILE: writes there what each mapping of /proc/self/smaps gained
    // from game 100 (or the first, in a shorter run) to the last, to tell file pages (fonts,
    // libraries) from the heap.
    const QString mappingsFile = qEnvironmentVariable("GAMES_BENCH_MAPPINGS");
    const int mappingsFrom = games >= 100 ? 100 : 1;
    std::map<std::string, Resident> mappingsBefore;
    Game game;
    try {
        game.tap("Title", "StartButton");
        std::string rss, anon, heap;
        for (int i = 1; i <= games; ++i) {
            if (abandoned) game.abandonOne();
            else game.playOne();
            if (!mappingsFile.isEmpty() && i == mappingsFrom) mappingsBefore = mappings();
            if (i == 1 || i == 10 || i % 100 == 0) {
                const char* sep = rss.empty() ? "" : ", ";
                rss += sep + std::string("\"") + std::to_string(i) + "\": " + QString::number(statusMb("VmRSS"), 'f', 1).toStdString();
                anon += sep + std::string("\"") + std::to_string(i) + "\": " + QString::number(statusMb("RssAnon"), 'f', 1).toStdString();
                heap += sep + std::string("\"") + std::to_string(i) + "\": " + QString::number(heapMb(), 'f', 2).toStdString();
            }
        }
        std::printf("{\n  \"%s\": %d,\n  \"rss_mb_after\": {%s},\n  \"anonymous_mb_after\": {%s},\n  \"heap_in_use_mb_after\": {%s}\n}\n", abandoned ? "abandoned_rounds" : "games", games, rss.c_str(), anon.c_str(),
                    heap.c_str());
        if (!mappingsFile.isEmpty()) {
            std::ofstream out(mappingsFile.toStdString());
            out << "{\n  \"from\": " << mappingsFrom << ",\n  \"to\": " << games << ",\n  \"change\": [\n"
                << mappingChange(mappingsBefore, mappings()) << "\n  ]\n}\n";
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
