/*
 * Drives the engine by hand: a test moves a manual clock and ticks the engine frame by frame, so
 * nothing here waits for real time. One fixture holds a bare engine over fake services, the other
 * starts a whole headless game and works its widgets by panel name and accessor. Lookups build on
 * one another, from panel to view to control, and a missing widget is recorded as a test failure
 * where the search for it ends. The presses and dialog answers use those lookups, and tap() and
 * answer() then run a frame so that the game can react.
 */
#include "TestRun.h"

void EngineTest::SetUp()
{
    screen.resize(540, 960);
    engine = std::make_unique<engine::Engine>(clock, services, &screen);
}

// Drops the engine at a fixed point instead of with the members, so that a derived fixture can
// free what the engine uses afterwards, as AdsTest does with its ad network.
void EngineTest::TearDown() { engine.reset(); }

void EngineTest::frames(int n, double dt)
{
    for (int i = 0; i < n; ++i) {
        // The clock moves before the tick, so that code reading the time during the frame already
        // sees the frame's own time.
        clock.advance(dt);
        engine->tick(dt);
    }
}

// ---------------------------------------------------------------- game scene (screens)

#include <QAbstractButton>
#include <QCoreApplication>

#include "engine/View.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Dialog.h"

void GameSceneTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    screen.resize(540, 960);
    launch();
}

void GameSceneTest::TearDown() { run.reset(); }

void GameSceneTest::launch(bool buildAll)
{
    // A second launch in a test ends the earlier game first, so that two hosts never share the
    // screen and the data folder. The folder belongs to the fixture and keeps its files between
    // launches.
    run.reset();
    // Silent, no web requests, and ad loads that complete on frames, not on the wall clock:
    // deterministic.
    platform::HeadlessOptions options;
    options.dataDir = dir.path();
    run = std::make_unique<platform::HeadlessHost>(clock, &screen, options);
    run->start();
    frames(1); // the game scene comes up
    // Screens are built when first shown; the tests look into hidden ones too.
    if (buildAll) e().buildEverything();
    frames(2);
}

engine::Engine& GameSceneTest::e() { return run->engine(); }

void GameSceneTest::frames(int n, double dt)
{
    for (int i = 0; i < n; ++i) {
        clock.advance(dt);
        e().tick(dt);
    }
}

void GameSceneTest::background(double seconds)
{
    // The time passes in one jump with no tick, so the engine meets the whole gap when it resumes.
    e().setPaused(true);
    clock.advance(seconds);
    e().setPaused(false);
}

QWidget* GameSceneTest::panel(const QString& name)
{
    QWidget* found = e().sceneRoot() ? e().sceneRoot()->findChild<QWidget*>(name) : nullptr;
    if (!found) ADD_FAILURE() << "no panel " << name.toStdString();
    return found;
}

engine::View* GameSceneTest::view(const QString& panelName) { return engine::getComponent<engine::View>(panel(panelName)); }

QObject* GameSceneTest::control(const QString& panelName, const QString& accessor)
{
    engine::View* v = view(panelName);
    QObject* c = v ? v->control(accessor) : nullptr;
    if (!c) ADD_FAILURE() << "no control " << panelName.toStdString() << "." << accessor.toStdString();
    return c;
}

QString GameSceneTest::text(const QString& panelName, const QString& accessor)
{
    QObject* c = control(panelName, accessor);
    return c ? c->property("text").toString() : QString();
}

bool GameSceneTest::shown(const QString& panelName, const QString& accessor)
{
    return engine::isActiveInHierarchy(control(panelName, accessor));
}

bool GameSceneTest::enabled(const QString& panelName, const QString& accessor)
{
    auto* w = qobject_cast<QWidget*>(control(panelName, accessor));
    return w && w->isEnabled();
}

void GameSceneTest::tap(const QString& panelName, const QString& accessor)
{
    press(panelName, accessor);
    frames(1);
}

void GameSceneTest::press(const QString& panelName, const QString& accessor)
{
    auto* b = qobject_cast<QAbstractButton*>(control(panelName, accessor));
    if (!b) return;
    // click() ignores a disabled button but still works on a hidden one, so without this check a
    // test could press what no player can reach.
    if (!engine::isActiveInHierarchy(b) || !b->isEnabled()) {
        ADD_FAILURE() << panelName.toStdString() << "." << accessor.toStdString() << " cannot be pressed now";
        return;
    }
    b->click();
}

QStringList GameSceneTest::screens()
{
    QStringList shownPanels;
    // The result follows this list and not the order of showing, so tests can compare it with a
    // literal list. MessageDialog is not in it and leaves the result unchanged when it opens.
    for (const char* name : {"Title", "GameSettings", "PlayerSetting", "ShowTheme", "Talk", "SelectWolf", "Result", "AddQuestion",
                             "AddQuestionResult", "DeleteAd", "DeleteAdResult"})
        if (QWidget* p = e().sceneRoot()->findChild<QWidget*>(QString::fromLatin1(name)); p && engine::isActiveInHierarchy(p))
            shownPanels.append(QString::fromLatin1(name));
    return shownPanels;
}

Dialog* GameSceneTest::dialog(const QString& panelName) { return engine::getComponentInChildren<Dialog>(panel(panelName)); }

bool GameSceneTest::dialogOpen(const QString& panelName)
{
    Dialog* d = dialog(panelName);
    return d && engine::isActiveInHierarchy(d->object());
}

void GameSceneTest::answer(const QString& panelName, bool yes)
{
    Dialog* d = dialog(panelName);
    // A failed ASSERT leaves this helper only; the calling test records the failure and runs on.
    ASSERT_TRUE(d && engine::isActiveInHierarchy(d->object())) << "no open dialog on " << panelName.toStdString();
    (yes ? d->YesButton() : d->NoButton())->click();
    frames(1);
}

QList<engine::View*> GameSceneTest::rows(const QString& panelName)
{
    QList<engine::View*> found;
    QWidget* p = panel(panelName);
    if (!p) return found;
    for (QWidget* w : p->findChildren<QWidget*>())
        if (auto* v = engine::getComponent<engine::View>(w); v && w != p) found.append(v);
    return found;
}

void GameSceneTest::startRound()
{
    if (screens() == QStringList{"Title"}) tap("Title", "StartButton");
    tap("GameSettings", "SettingCompleteButton");
}

void GameSceneTest::revealAll()
{
    // Each pass shows the word to one player and confirms it, two frames in all; the loop ends
    // when no further player is offered the button.
    while (shown("ShowTheme", "ShowButton")) {
        tap("ShowTheme", "ShowButton");
        tap("ShowTheme", "LearnButton");
    }
    press("ShowTheme", "GameStartButton"); // the talk has not run a frame yet
}
