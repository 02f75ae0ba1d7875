// oddword-screenshot OUTDIR [WIDTHxHEIGHT [PLAYERS]]
// Starts the game as the desktop program does, but on Qt's offscreen platform with a manual
// clock and a fresh data folder, plays one round of PLAYERS (5 by default, 3 to 30) by
// pressing the real controls and saves each screen as OUTDIR/<name>.png (540x960 by default).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Presenter.h"
#include "engine/Random.h"
#include "engine/View.h"
#include "model/SaveDataManager.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Dialog.h"
#include "screens/TalkPresenter.h"

namespace {

struct Shooter {
    engine::ManualClock clock{QDateTime(QDate(2026, 12, 23), QTime(20, 0, 0))};
    QWidget screen;
    std::unique_ptr<platform::HeadlessHost> run;
    QDir out;

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60.0);
            QCoreApplication::processEvents();
            run->engine().tick(1.0 / 60.0);
        }
        QCoreApplication::processEvents();
    }

    QObject* panel(const QString& name)
    {
        QObject* o = screen.findChild<QObject*>(name);
        if (!o) throw std::runtime_error(("no panel " + name).toStdString());
        return o;
    }

    QObject* control(const QString& panelName, const QString& accessor)
    {
        auto* view = engine::getComponent<engine::View>(panel(panelName));
        QObject* c = view ? view->control(accessor) : nullptr;
        if (!c) throw std::runtime_error(("no control " + panelName + "." + accessor).toStdString());
        return c;
    }

    // Lets `seconds` of game time pass in frames of a quarter second (a countdown, a wait).
    void pass(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            clock.advance(0.25);
            QCoreApplication::processEvents();
            run->engine().tick(0.25);
        }
        frames(1);
    }

    void tap(const QString& panelName, const QString& accessor)
    {
        qobject_cast<QAbstractButton*>(control(panelName, accessor))->click();
        frames(30); // let the animations settle
    }

    void tapDialog(const QString& panelName, bool yes)
    {
        auto* dialog = engine::getComponentInChildren<Dialog>(panel(panelName));
        (yes ? dialog->YesButton() : dialog->NoButton())->click();
        frames(30);
    }

    void shoot(const QString& name)
    {
        frames(2);
        const QString path = out.filePath(name + QStringLiteral(".png"));
        if (!screen.grab().save(path)) throw std::runtime_error(("cannot write " + path).toStdString());
        std::printf("%s\n", qPrintable(path));
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(QLatin1Char('-'))) { // --help is no folder to write into
        std::fprintf(stderr, "usage: oddword-screenshot OUTDIR [WIDTHxHEIGHT [PLAYERS]]\n");
        return 2;
    }
    QSize size(540, 960);
    if (args.size() > 2) {
        const QStringList wh = args[2].split(QLatin1Char('x'));
        if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    const int players = args.size() > 3 ? std::clamp(args[3].toInt(), 3, 30) : 5;
    try {
        QTemporaryDir data;
        Shooter s;
        s.out = QDir(args[1]);
        QDir().mkpath(args[1]);
        s.screen.resize(size);
        s.screen.show();
        // A house ad is no part of any screen shown here, whatever service happens to run
        // (no web requests); sound and ads as in the program.
        platform::HeadlessOptions options;
        options.dataDir = data.path();
        options.silentAudio = false;
        options.manualAds = false;
        s.run = std::make_unique<platform::HeadlessHost>(s.clock, &s.screen, options);
        s.run->start();
        s.frames(3);
        // A seed whose round shows a word with kanji and its reading (打ち上げ花火).
        engine::Random::initState(20261227);
        s.shoot(QStringLiteral("title"));

        // The two offers (their panels belong to the ad subsystem; the look is shared).
        for (const auto& [button, panel] : {std::pair{QStringLiteral("AddQuestionButton"), QStringLiteral("AddQuestion")},
                                            std::pair{QStringLiteral("DeleteAdButton"), QStringLiteral("DeleteAd")}}) {
            s.tap(QStringLiteral("Title"), button);
            s.shoot(panel.toLower());
            s.tap(panel, QStringLiteral("NoButton"));
        }

        // A running ad-free day: the offer shows when it ends, as its result does.
        SaveDataManager::Instance().SaveDeleteAdTime();
        s.tap(QStringLiteral("Title"), QStringLiteral("DeleteAdButton"));
        s.shoot(QStringLiteral("deletead-running"));
        s.tap(QStringLiteral("DeleteAd"), QStringLiteral("NoButton"));
        for (const QString& result : {QStringLiteral("DeleteAdResult"), QStringLiteral("AddQuestionResult")}) {
            engine::switchScreen(s.panel(QStringLiteral("Title")), s.panel(result));
            s.frames(30);
            s.shoot(result.toLower());
            s.tap(result, QStringLiteral("OKButton"));
        }

        s.tap(QStringLiteral("Title"), QStringLiteral("StartButton"));
        for (int p = 3; p < players; ++p) s.tap(QStringLiteral("GameSettings"), QStringLiteral("PlayerNumPlusButton"));
        s.shoot(QStringLiteral("settings"));

        s.tap(QStringLiteral("GameSettings"), QStringLiteral("NameSettingButton"));
        QObject* names = s.panel(QStringLiteral("PlayerSetting"));
        const QStringList typed = {QStringLiteral("ゆうき"), {}, QStringLiteral("さくら"), QStringLiteral("アレクサンドラ・ながいなまえ")};
        int i = 0;
        for (auto* field : names->findChildren<QLineEdit*>(QStringLiteral("NameInputField")))
            if (i < typed.size()) field->setText(typed[i++]);
        s.frames(5);
        s.shoot(QStringLiteral("names"));
        s.tap(QStringLiteral("PlayerSetting"), QStringLiteral("OKButton"));

        s.tap(QStringLiteral("GameSettings"), QStringLiteral("SettingCompleteButton"));
        s.shoot(QStringLiteral("reveal-ready"));
        // The show button half held: it fills as the press goes on.
        {
            auto* show = qobject_cast<QWidget*>(s.control(QStringLiteral("ShowTheme"), QStringLiteral("ShowButton")));
            const QPointF at = QRectF(show->rect()).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, show->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(show, &press);
            s.frames(15);
            s.shoot(QStringLiteral("reveal-hold"));
            QMouseEvent release(QEvent::MouseButtonRelease, at, show->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(show, &release);
            s.frames(2);
        }
        s.tap(QStringLiteral("ShowTheme"), QStringLiteral("ShowButton"));
        s.shoot(QStringLiteral("reveal-word"));
        s.tap(QStringLiteral("ShowTheme"), QStringLiteral("ChangeQuestiongButton"));
        s.shoot(QStringLiteral("reveal-dialog"));
        s.tapDialog(QStringLiteral("ShowTheme"), false);
        for (int p = 0; p < players; ++p) {
            s.tap(QStringLiteral("ShowTheme"), QStringLiteral("LearnButton"));
            if (p < players - 1) s.tap(QStringLiteral("ShowTheme"), QStringLiteral("ShowButton"));
        }
        s.shoot(QStringLiteral("reveal-start"));

        s.tap(QStringLiteral("ShowTheme"), QStringLiteral("GameStartButton"));
        s.frames(60 * 17);
        s.shoot(QStringLiteral("talk"));
        s.tap(QStringLiteral("Talk"), QStringLiteral("StopButton"));
        s.shoot(QStringLiteral("talk-stopped"));
        s.tap(QStringLiteral("Talk"), QStringLiteral("TalkResumeButton"));
        // Near the end: the warning colour, at the height of a pulse (seven seconds left).
        auto* talk = engine::getComponent<TalkPresenter>(s.panel(QStringLiteral("Talk")));
        s.pass(talk->TalkTime() - 7.25);
        while (talk->TalkTime() > 7.0f) s.frames(1);
        s.shoot(QStringLiteral("talk-end"));
        s.tap(QStringLiteral("Talk"), QStringLiteral("FinishButton"));
        s.shoot(QStringLiteral("talk-dialog"));
        s.tapDialog(QStringLiteral("Talk"), false);
        s.tap(QStringLiteral("Talk"), QStringLiteral("TalkFinishButton"));
        s.shoot(QStringLiteral("select-wolf"));
        s.tap(QStringLiteral("SelectWolf"), QStringLiteral("OKButton"));
        s.shoot(QStringLiteral("result-waiting")); // its ways out dimmed for a second
        s.frames(90); // the headline and the rows come in
        s.shoot(QStringLiteral("result"));

        s.tap(QStringLiteral("Result"), QStringLiteral("OKButton"));
        if (auto* rules = s.screen.findChild<QAbstractButton*>(QStringLiteral("RulesButton"))) {
            rules->click();
            s.frames(30);
            s.shoot(QStringLiteral("help"));
        }
        s.run->quit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "oddword-screenshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
