// The first tap on each screen against a later tap on it: the wall time from the press to
// the end of the picture it brings (the tap, one frame, the painting), on Qt's offscreen
// platform with the game's own lazy building. Between taps the game idles for a second, as
// a player reads the screen. With "ahead", the game builds screens ahead in those idle
// frames (as the desktop program does once its first picture is up); with "lazy", each
// screen is built when it is first shown. A second argument sets the number of players (3).
// One launch per run, as a first tap happens once; bench/taps.py runs it several times.
// Prints JSON.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchTap.h"
#include "engine/Engine.h"
#include "platform/common/SimulatedAdSdk.h"

namespace {

struct Step {
    const char* name;   // what the tap brings
    const char* panel;
    const char* button;
};

// One round from the title, by way of the names screen, through to the result and back to
// the title. Of the reveal's taps the first and the last player's are kept.
std::vector<Step> round(int players)
{
    std::vector<Step> steps = {
        {"settings", "Title", "StartButton"},
        {"names", "GameSettings", "NameSettingButton"},
        {"settings_again", "PlayerSetting", "OKButton"},
        {"reveal", "GameSettings", "SettingCompleteButton"},
    };
    for (int i = 1; i <= players; ++i) {
        const bool kept = i == 1 || i == players;
        steps.push_back({kept ? (i == 1 ? "word" : "word_last") : nullptr, "ShowTheme", "ShowButton"});
        steps.push_back({kept ? (i == 1 ? "next_player" : "game_start") : nullptr, "ShowTheme", "LearnButton"});
    }
    steps.insert(steps.end(), {
        {"talk", "ShowTheme", "GameStartButton"},
        {"talk_stopped", "Talk", "StopButton"},
        {"select_wolf", "Talk", "TalkFinishButton"},
        {"result", "SelectWolf", "OKButton"},
        {"back_to_settings", "Result", "OKButton"},
        {"title", "GameSettings", "BackTitleButton"},
    });
    return steps;
}

struct Game : BenchGame {
    Game()
        : BenchGame([](platform::HeadlessOptions& o) {
              o.manualAds = true;
              o.webRequests = false;
          })
    {
    }
    double tap(const Step& s)
    {
        QElapsedTimer t;
        t.start();
        // A press gives the frames that follow to what it starts, as the desktop host does on
        // input: no work ahead in them.
        run->engine().wantFramesFor(0.5);
        benchTap(run->engine(), s.panel, s.button);
        QCoreApplication::processEvents();
        frames(1);
        return t.nsecsElapsed() / 1e6;
    }
};

// The later tap named by ODDWORD_PROFILE_TAP goes through here alone, so that a profiler can
// count it by itself (valgrind --tool=callgrind --toggle-collect='*profiledTap*').
[[gnu::noinline]] double profiledTap(Game& game, const Step& s) { return game.tap(s); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ODDWORD_AUDIO_DEVICE", "null");
    QApplication app(argc, argv);
    const bool ahead = argc > 1 && std::strcmp(argv[1], "ahead") == 0;
    const int players = argc > 2 ? std::atoi(argv[2]) : 3;
    Game game;
    game.frames(1); // the first picture
    game.afterFirstPicture(ahead);
    std::map<std::string, double> first, later;
    const QByteArray profiled = qgetenv("ODDWORD_PROFILE_TAP");
    try {
        for (int r = 0; r < 2; ++r)
            for (const Step& s : round(players)) {
                // A second to read a screen; a moment between the reveal's taps.
                game.frames(s.name ? 60 : 2);
                const bool alone = r == 1 && s.name && profiled == s.name;
                const double ms = alone ? profiledTap(game, s) : game.tap(s);
                if (s.name) (r == 0 ? first : later)[s.name] = ms;
                // The interstitial that the way back to the settings shows is closed, as a player
                // closes it: the taps after it are on the game, not under the ad.
                if (s.name && std::strcmp(s.name, "back_to_settings") == 0) {
                    game.run->adNetwork().closeShown();
                    game.frames(2);
                }
                // The title starts each game at the fewest players.
                if (s.name && std::strcmp(s.name, "settings") == 0)
                    for (int i = 3; i < players; ++i) game.tap({nullptr, "GameSettings", "PlayerNumPlusButton"});
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    auto print = [](const char* name, const std::map<std::string, double>& ms, const char* end) {
        std::printf("  \"%s\": {", name);
        const char* sep = "";
        for (const auto& [k, v] : ms) {
            std::printf("%s\"%s\": %.2f", sep, k.c_str(), v);
            sep = ", ";
        }
        std::printf("}%s\n", end);
    };
    std::printf("{\n  \"mode\": \"%s\",\n  \"players\": %d,\n", ahead ? "ahead" : "lazy", players);
    print("first_ms", first, ",");
    print("later_ms", later, "");
    std::printf("}\n");
    return 0;
}
