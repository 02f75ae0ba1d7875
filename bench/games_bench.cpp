// Memory over many games in one run: plays whole games (or, with "abandoned", rounds given up
// at their start) through the screens, as players would, on a manual clock with the screen shown on Qt's offscreen platform, and prints the
// resident set size and the heap in use after some of them. A list that only grows shows as
// a slope. Prints JSON.
#include <QApplication>
#include <malloc.h>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "BenchTap.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Dialog.h"

namespace {

// The heap in use, apart from what the allocator keeps for later: a list that only grows
// shows here even when the resident size hides it among freed pages.
double heapMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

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
    Game game;
    try {
        game.tap("Title", "StartButton");
        std::string rss, anon, heap;
        for (int i = 1; i <= games; ++i) {
            if (abandoned) game.abandonOne();
            else game.playOne();
            if (i == 1 || i == 10 || i % 100 == 0) {
                const char* sep = rss.empty() ? "" : ", ";
                rss += sep + std::string("\"") + std::to_string(i) + "\": " + QString::number(statusMb("VmRSS"), 'f', 1).toStdString();
                anon += sep + std::string("\"") + std::to_string(i) + "\": " + QString::number(statusMb("RssAnon"), 'f', 1).toStdString();
                heap += sep + std::string("\"") + std::to_string(i) + "\": " + QString::number(heapMb(), 'f', 2).toStdString();
            }
        }
        std::printf("{\n  \"%s\": %d,\n  \"rss_mb_after\": {%s},\n  \"anonymous_mb_after\": {%s},\n  \"heap_in_use_mb_after\": {%s}\n}\n", abandoned ? "abandoned_rounds" : "games", games, rss.c_str(), anon.c_str(),
                    heap.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
