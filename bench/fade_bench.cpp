// Cost of the frames of a dialog's opening animation (dim fade and card) on the reveal and
// over the running talk: the process's CPU time for each frame's tick and painting, on
// Qt's offscreen platform at the density QT_SCALE_FACTOR gives. Also which frame after the
// opening takes the first animation step. Prints JSON.
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchGame.h"
#include "BenchTap.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Animations.h"

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Game : BenchGame {
    Game() { frames(10); }
    void frame() { frames(1); }
    void tap(const char* panel, const char* button)
    {
        benchTap(run->engine(), panel, button);
        QCoreApplication::processEvents();
        frames(40);
    }
};

// Opens the dialog with `button`, runs its animation, and reports the frames' costs.
void measure(Game& game, const char* name, const char* panel, const char* button, bool last)
{
    auto& e = game.run->engine();
    QWidget* layer = e.sceneRoot()->findChild<QObject*>(panel)->findChild<QWidget*>(QStringLiteral("Dialog"));
    auto* fade = layer ? engine::getComponent<FadeAnimation>(layer) : nullptr;
    benchTap(e, panel, button);
    QCoreApplication::processEvents(); // the dialog's first picture, before any step
    std::vector<double> costs;
    int firstStep = -1;
    for (int i = 1; i <= 20; ++i) {
        const double t0 = cpuMs();
        game.frame();
        costs.push_back(cpuMs() - t0);
        if (firstStep < 0 && fade && fade->Value() > 0) firstStep = i;
    }
    // The animation lasts some 14 frames; the mean over those is its cost per frame.
    const int n = int(AppearAnimation::OpenSeconds * 60) + 1;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += costs[size_t(i)];
    std::vector<double> sorted(costs.begin(), costs.begin() + n);
    std::sort(sorted.begin(), sorted.end());
    std::printf("  \"%s\": {\"frame_ms_mean\": %.3f, \"frame_ms_median\": %.3f, \"frame_ms_max\": %.3f, \"frames\": %d, "
                "\"first_step_frame\": %d}%s\n",
                name, sum / n, sorted[size_t(n / 2)], sorted.back(), n, firstStep, last ? "" : ",");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ODDWORD_AUDIO_DEVICE", "null");
    QApplication app(argc, argv);
    Game game;
    game.afterFirstPicture();
    std::printf("{\n  \"density\": %.1f,\n", qApp->devicePixelRatio());
    game.tap("Title", "StartButton");
    game.tap("GameSettings", "SettingCompleteButton");
    measure(game, "reveal", "ShowTheme", "ChangeQuestiongButton", false);
    auto* no = game.run->engine().sceneRoot()->findChild<QObject*>("ShowTheme")->findChild<QAbstractButton*>(QStringLiteral("No"));
    if (!no) return 2;
    no->click();
    for (int i = 0; i < 40; ++i) game.frame();
    for (int i = 0; i < 3; ++i) {
        game.tap("ShowTheme", "ShowButton");
        game.tap("ShowTheme", "LearnButton");
    }
    game.tap("ShowTheme", "GameStartButton");
    measure(game, "talk", "Talk", "FinishButton", true);
    std::printf("}\n");
    return 0;
}
