#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <limits>
#include <vector>

#include "TestRun.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/FrameLoop.h"
#include "engine/Presenter.h"
#include "engine/Random.h"
#include "engine/SettleGuard.h"

namespace {

// Records every hook it receives, in order.
class Probe : public engine::Component {
    Q_OBJECT
public:
    explicit Probe(QStringList* log = nullptr, QString tag = "p") : log_(log), tag_(std::move(tag)) {}
    void note(const QString& s)
    {
        if (log_) log_->append(tag_ + ":" + s);
    }

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }
    void onDestroy() override { note("destroy"); }

public:
    int updates = 0;

private:
    QStringList* log_;
    QString tag_;
};

// A screen that counts its entries.
class CountingPresenter : public engine::Presenter {
    Q_OBJECT
public:
    void Initialize() override { ++entries; }
    int entries = 0;
};

class EngineCoreTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Engine::registerScene("Empty", [](QWidget*) {});
        engine::Engine::registerScene("Other", [](QWidget*) {});
        e().loadSceneNow("Empty");
    }
    QStringList log; // outlives the engine: components write to it until the run ends
};

} // namespace

TEST_F(EngineCoreTest, LifecycleOfAComponentOnAnActiveObject)
{
    auto* obj = new QWidget(e().sceneRoot());
    auto* p = engine::addComponent<Probe>(obj, &log);
    EXPECT_EQ(log, QStringList({"p:awake", "p:enable"}));
    frames(1);
    EXPECT_EQ(log.last(), "p:start");
    EXPECT_EQ(p->updates, 1);
    frames(2);
    EXPECT_EQ(p->updates, 3);
    EXPECT_EQ(log.count("p:start"), 1);
}

TEST_F(EngineCoreTest, HiddenObjectDefersCreationUntilFirstShownAndStopsFrames)
{
    auto* panel = new QWidget(e().sceneRoot());
    engine::setActive(panel, false);
    auto* child = new QWidget(panel);
    auto* p = engine::addComponent<Probe>(child, &log);
    frames(1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(engine::isActiveInHierarchy(child));
    EXPECT_TRUE(engine::isActiveSelf(child));

    engine::setActive(panel, true); // creation runs inside the call that shows the panel
    EXPECT_EQ(log, QStringList({"p:awake", "p:enable"}));
    frames(1);
    EXPECT_EQ(p->updates, 1);

    engine::setActive(panel, false);
    EXPECT_EQ(log.last(), "p:disable");
    frames(3);
    EXPECT_EQ(p->updates, 1);
    engine::setActive(panel, true);
    frames(1);
    EXPECT_EQ(log.count("p:awake"), 1);
    EXPECT_EQ(log.count("p:start"), 1);
    EXPECT_EQ(p->updates, 2);
}

// Hiding, showing and destroying an object reach the components of its subtree and no
// others, in the order they were made (here not the order of the object tree).
TEST_F(EngineCoreTest, HidingShowingAndDestroyingReachTheSubtreeInTheOrderComponentsWereMade)
{
    auto* panel = new QWidget(e().sceneRoot());
    auto* a = new QWidget(panel);
    auto* b = new QWidget(panel);
    engine::addComponent<Probe>(b, &log, "b");
    engine::addComponent<Probe>(panel, &log, "panel");
    engine::addComponent<Probe>(a, &log, "a");
    engine::addComponent<Probe>(new QWidget(e().sceneRoot()), &log, "out");
    log.clear();

    engine::setActive(panel, false);
    EXPECT_EQ(log, QStringList({"b:disable", "panel:disable", "a:disable"}));
    log.clear();
    engine::setActive(panel, true);
    EXPECT_EQ(log, QStringList({"b:enable", "panel:enable", "a:enable"}));
    log.clear();
    engine::destroyObject(panel);
    EXPECT_EQ(log, QStringList({"b:disable", "b:destroy", "panel:disable", "panel:destroy", "a:disable", "a:destroy"}));
    EXPECT_EQ(e().findComponents<Probe>().size(), 1u);
}

TEST_F(EngineCoreTest, SceneLoadDestroysSceneObjectsButKeepsPersistentOnes)
{
    auto* stays = engine::createObject("stays");
    engine::addComponent<Probe>(stays, &log, "stays");
    e().dontDestroyOnLoad(stays);
    auto* goes = new QWidget(e().sceneRoot());
    engine::addComponent<Probe>(goes, &log, "goes");
    log.clear();

    e().loadScene("Other"); // during a run: takes effect at the next frame
    EXPECT_EQ(e().currentSceneName(), "Empty");
    frames(1);
    EXPECT_EQ(e().currentSceneName(), "Other");
    EXPECT_TRUE(log.contains("goes:disable"));
    EXPECT_TRUE(log.contains("goes:destroy"));
    EXPECT_FALSE(log.contains("stays:destroy"));
    EXPECT_EQ(e().findComponents<Probe>().size(), 1u);
}

TEST_F(EngineCoreTest, PauseResumeAndQuitReachActiveComponents)
{
    engine::addComponent<Probe>(new QWidget(e().sceneRoot()), &log, "a");
    auto* hidden = new QWidget(e().sceneRoot());
    engine::setActive(hidden, false);
    engine::addComponent<Probe>(hidden, &log, "b");
    log.clear();
    e().setPaused(true);
    e().setPaused(true); // no second notification
    e().setPaused(false);
    EXPECT_EQ(log, QStringList({"a:pause", "a:resume"}));
    log.clear();
    e().quit();
    EXPECT_EQ(log, QStringList({"a:quit", "a:disable", "a:destroy"}));
}

TEST_F(EngineCoreTest, FindAndCountSkipInactiveObjects)
{
    auto* a = new QWidget(e().sceneRoot());
    auto* b = new QWidget(e().sceneRoot());
    auto* pa = engine::addComponent<Probe>(a);
    engine::addComponent<Probe>(b);
    EXPECT_EQ(e().findComponent<Probe>(), pa);
    EXPECT_EQ(e().countComponents<Probe>(), 2);
    engine::setActive(a, false);
    EXPECT_EQ(e().countComponents<Probe>(), 1);
    engine::destroy(pa);
    EXPECT_EQ(e().countComponents<Probe>(), 1);
}

namespace {
engine::Routine steps(QStringList* log)
{
    log->append("0");
    co_await engine::nextFrame();
    log->append("1");
    co_await engine::seconds(0.5);
    log->append("2");
    co_await engine::endOfFrame();
    log->append("3");
}
engine::Routine waitFlag(bool* flag, QStringList* log)
{
    co_await engine::until([flag] { return *flag; });
    log->append("flag");
}
engine::Routine outer(engine::Component* owner, QStringList* log)
{
    co_await engine::finished(owner->startRoutine(steps(log)));
    log->append("outer");
}
} // namespace

TEST_F(EngineCoreTest, RoutinesWaitFramesSecondsEndOfFrameAndConditions)
{
    auto* owner = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    owner->startRoutine(steps(&log));
    EXPECT_EQ(log, QStringList({"0"})); // runs at once up to its first wait
    frames(1, 0.1);
    EXPECT_EQ(log, QStringList({"0", "1"}));
    frames(4, 0.1);
    EXPECT_EQ(log.size(), 2); // 0.4 s of the 0.5 s
    frames(1, 0.1);
    EXPECT_EQ(log, QStringList({"0", "1", "2", "3"})); // end of frame: same frame

    bool flag = false;
    log.clear();
    owner->startRoutine(waitFlag(&flag, &log));
    frames(3);
    EXPECT_TRUE(log.isEmpty());
    flag = true;
    frames(1);
    EXPECT_EQ(log, QStringList({"flag"}));
}

TEST_F(EngineCoreTest, RoutineWaitsForAnotherAndEndsWithItsOwner)
{
    auto* owner = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    owner->startRoutine(outer(owner, &log));
    frames(1, 0.1);
    frames(5, 0.1);
    frames(1, 0.1);
    EXPECT_EQ(log.last(), "outer");

    log.clear();
    auto ref = owner->startRoutine(steps(&log));
    engine::destroy(owner);
    frames(10, 0.1);
    EXPECT_EQ(log, QStringList({"0"}));
    EXPECT_TRUE(ref.done());
}

TEST_F(EngineCoreTest, DelayedCallsRunOnceAfterTheirDelay)
{
    auto* owner = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    int calls = 0;
    owner->invoke([&] { ++calls; }, 1.0);
    owner->invoke([&] { ++calls; }, 1.0);
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 2);
    frames(120);
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineCoreTest, WantsFramesOnlyWhileSomethingMoves)
{
    auto* owner = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    EXPECT_TRUE(e().wantsFrames()); // its start belongs to the next frame
    frames(1);
    EXPECT_FALSE(e().wantsFrames());
    owner->invoke([] {}, 5.0); // a timed wait alone does not need full-rate frames
    EXPECT_FALSE(e().wantsFrames());
    bool flag = false;
    owner->startRoutine(waitFlag(&flag, &log));
    EXPECT_TRUE(e().wantsFrames());
    flag = true;
    frames(1);
    EXPECT_FALSE(e().wantsFrames());
}

TEST_F(EngineCoreTest, APartBuiltNextFrameWaitsAFrameAndGoesWithItsScene)
{
    screen.show();
    engine::Engine::registerScene("TwoParts", [this](QWidget* root) {
        engine::Engine::instance().buildNextFrame([this, root] {
            auto* later = new QWidget(root); // under a root that is already shown
            later->setObjectName("later");
            engine::addComponent<Probe>(later, &log, "later");
        });
    });
    e().loadScene("TwoParts");
    frames(1); // the scene comes up in this frame; its later part waits
    EXPECT_EQ(e().sceneRoot()->findChild<QWidget*>("later"), nullptr);
    frames(1);
    auto* later = e().sceneRoot()->findChild<QWidget*>("later");
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->isVisible()) << "widgets added under a shown scene are shown as the layout left them";
    EXPECT_TRUE(log.contains("later:awake"));
    EXPECT_TRUE(log.contains("later:start")) << "a later part's components start in the frame that builds them";

    log.clear();
    e().loadScene("TwoParts");
    frames(1);
    e().finishBuild(); // wanted at once: nothing waits for the next frame
    EXPECT_NE(e().sceneRoot()->findChild<QWidget*>("later"), nullptr);
    e().loadScene("Empty");
    frames(2);
    EXPECT_EQ(log.count("later:awake"), 1) << "a part that waited is dropped with its scene";
    screen.hide();
}

// Parts waiting for their first showing are built ahead only once that is turned on, one
// piece a frame and only in frames where nothing moves: a part, then a drawing of its panel
// and of each sub-panel hidden in it. A panel built ahead shows without being built again.
TEST_F(EngineCoreTest, PartsAreBuiltAheadOnePieceAFrameOnlyWhenStillAndOnlyOnce)
{
    screen.show();
    int builds = 0;
    QList<QWidget*> panels;
    for (const char* name : {"first", "second"}) {
        auto* panel = new QWidget(e().sceneRoot());
        panel->setObjectName(name);
        panel->resize(100, 100);
        engine::setActive(panel, false);
        panels << panel;
        e().buildOnFirstShow(panel, [this, panel, name, &builds] {
            ++builds;
            auto* sub = new QWidget(panel); // hidden on purpose, as the sub-panels of a screen
            sub->resize(50, 50);
            sub->hide();
            engine::addComponent<Probe>(panel, &log, name);
        });
    }
    frames(5);
    EXPECT_EQ(builds, 0) << "off: nothing is built before its showing";
    EXPECT_EQ(e().secondsToNextFrame(), std::numeric_limits<double>::infinity());

    e().buildAheadWhenIdle(true);
    EXPECT_LE(e().secondsToNextFrame(), 1.0 / 60) << "the work ahead asks for frames";
    e().wantFramesFor(0.1); // something moves: no work ahead in these frames
    frames(3);
    EXPECT_EQ(builds, 0);
    frames(4); // still again: the first part
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(log.isEmpty()) << "built while hidden: its components wake as it shows";
    EXPECT_FALSE(panels[0]->testAttribute(Qt::WA_WState_Polished));
    frames(1); // its drawing out of sight: styled and laid out
    EXPECT_TRUE(panels[0]->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(panels[0]->isVisible());
    frames(1); // its hidden sub-panel's drawing
    EXPECT_EQ(builds, 1);
    frames(1);
    EXPECT_EQ(builds, 2);
    frames(2);
    EXPECT_EQ(e().secondsToNextFrame(), std::numeric_limits<double>::infinity()) << "all done: the loop may sleep";

    engine::setActive(panels[0], true);
    EXPECT_EQ(builds, 2) << "shown: not built again";
    EXPECT_EQ(log, QStringList({"first:awake", "first:enable"}));
    screen.hide();
}

// Work a hidden screen does ahead: one piece a frame in still frames until it says it is
// done, then a drawing of its panel out of sight; a later request for the same owner takes
// the place of the one waiting, and an owner that goes takes its work with it.
TEST_F(EngineCoreTest, WorkAheadRunsAPieceAStillFrameThenDrawsItsPanelOutOfSight)
{
    screen.show();
    auto* panel = new QWidget(e().sceneRoot());
    panel->resize(100, 100);
    auto* inner = new QLabel("text", panel);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(inner);
    engine::setActive(panel, false);
    auto* owner = engine::createObject("owner");
    QStringList pieces;
    auto work = [&pieces](const QString& name, int count) {
        return [&pieces, name, count, done = 0]() mutable {
            pieces << name;
            return ++done == count;
        };
    };
    e().prepareWhenIdle(owner, work("old", 3), panel);
    frames(3);
    EXPECT_TRUE(pieces.isEmpty()) << "off: nothing is done ahead";

    e().buildAheadWhenIdle(true);
    frames(1);
    EXPECT_EQ(pieces, QStringList{"old"});
    e().prepareWhenIdle(owner, work("new", 2), panel); // what the screen shows changed meanwhile
    e().wantFramesFor(0.1);
    frames(3);
    EXPECT_EQ(pieces, QStringList{"old"}) << "no work ahead while something moves";
    for (int i = 0; i < 10 && pieces.size() < 2; ++i) frames(1);
    EXPECT_EQ(pieces, QStringList({"old", "new"})) << "the later request alone";
    frames(1);
    EXPECT_EQ(pieces, QStringList({"old", "new", "new"})) << "to its end, a piece a frame";
    EXPECT_FALSE(panel->testAttribute(Qt::WA_WState_Polished));
    frames(1);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_WState_Polished)) << "drawn out of sight once done";
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(inner->geometry(), panel->contentsRect().marginsRemoved(layout->contentsMargins())) << "and laid out";
    frames(2);
    EXPECT_EQ(e().secondsToNextFrame(), std::numeric_limits<double>::infinity());

    e().prepareWhenIdle(owner, work("gone", 1), panel);
    delete owner;
    frames(3);
    EXPECT_EQ(pieces.count("gone"), 0) << "its owner went";
    EXPECT_EQ(e().secondsToNextFrame(), std::numeric_limits<double>::infinity());
    screen.hide();
}

namespace {
// Counts the moves and resizes that the widgets it watches are told of.
class GeometryCount : public QObject {
public:
    int told = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) ++told;
        return false;
    }
};
} // namespace

// A panel laid out ahead is told of its widgets' places and sizes ahead too, as it would be
// as it shows: the showing then has nothing left to tell (a long list answering its resizes
// on the tap that shows it), and every widget is where it was told it is.
TEST_F(EngineCoreTest, APanelLaidOutAheadShowsWithNothingLeftToTell)
{
    screen.show();
    // A list in a scroll area, as the screens have them, filled ahead as a screen's view
    // fills its list: a text that wraps, and more rows than the view holds.
    auto* panel = new QWidget(e().sceneRoot());
    panel->resize(200, 300);
    auto* layout = new QVBoxLayout(panel);
    auto* area = new QScrollArea(panel);
    area->setWidgetResizable(true);
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    auto* text = new QLabel(QString(12, QChar(0x3042)) + " " + QString(12, QChar(0x3044)), inner);
    text->setWordWrap(true);
    innerLayout->addWidget(text);
    area->setWidget(inner);
    layout->addWidget(area);
    engine::setActive(panel, false);
    std::vector<QWidget*> rows;
    e().prepareWhenIdle(engine::createObject("owner"), [&] {
        for (int i = 0; i < 12; ++i) {
            auto* row = rows.emplace_back(new QWidget(inner));
            row->setMinimumHeight(40);
            innerLayout->addWidget(row);
            row->show();
        }
        return true;
    }, panel);
    e().buildAheadWhenIdle(true);
    frames(3);
    ASSERT_FALSE(panel->isVisible());
    ASSERT_EQ(rows.size(), 12u);
    std::vector<QRect> placed;
    for (QWidget* row : rows) placed.push_back(row->geometry());

    GeometryCount count;
    for (QWidget* w : panel->findChildren<QWidget*>()) w->installEventFilter(&count);
    engine::setActive(panel, true);
    EXPECT_EQ(count.told, 0) << "moves and resizes left for the showing";
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->geometry(), placed[i]) << "row " << i;
    EXPECT_GT(rows.back()->geometry().bottom(), area->viewport()->height()) << "more rows than the view holds";
    screen.hide();
}

// A control that has just appeared, or been uncovered, takes no press for the settle time,
// to the frame on the manual clock. To be uncovered is to lose a widget that covered all of
// one's parent (however deep it sat in layers over it), not a small one (a name field's
// placeholder).
TEST_F(EngineCoreTest, AControlThatHasJustAppearedTakesNoPressForTheSettleTime)
{
    screen.resize(200, 200);
    screen.show();
    auto* panel = new QWidget(e().sceneRoot());
    panel->setGeometry(0, 0, 200, 200);
    auto* button = new QPushButton("b", panel);
    button->setGeometry(10, 10, 80, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto clicked = [&] {
        const int before = clicks;
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        QCoreApplication::sendEvent(button, &release);
        return clicks > before;
    };
    const double settle = engine::SettleGuard::kSettleSeconds;
    EXPECT_GE(settle, 0.3);
    EXPECT_LE(settle, 0.5);

    panel->show();
    EXPECT_FALSE(clicked());
    const int frames60 = int(std::lround(settle * 60));
    frames(frames60 - 1);
    EXPECT_FALSE(clicked());
    frames(1);
    EXPECT_TRUE(clicked());

    // A layer over the whole panel (letting clicks through) with a cover over all of it.
    auto* layer = new QWidget(panel);
    layer->setGeometry(panel->rect());
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->show();
    auto* cover = new QWidget(layer);
    cover->setGeometry(layer->rect());
    cover->show();
    auto* small = new QLabel("x", panel);
    small->setGeometry(100, 100, 20, 20);
    small->show();
    frames(frames60);
    small->hide();
    EXPECT_TRUE(clicked());
    cover->hide(); // uncovers the layer, and with it the panel
    EXPECT_FALSE(clicked());
}

TEST(RandomTest, SeededDrawsRepeatAndStayInRange)
{
    engine::Random::initState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(engine::Random::range(1, 7));
    engine::Random::initState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::range(1, 7), first[size_t(i)]);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int v = engine::Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[size_t(v)];
    }
    for (int c : seen) EXPECT_GT(c, 850);
    EXPECT_EQ(engine::Random::range(5, 5), 5);
}

TEST_F(EngineCoreTest, TheSwitchEntersTheOnePresenterOnTheTargetPanel)
{
    auto* from = new QWidget(e().sceneRoot());
    auto* to = new QWidget(e().sceneRoot());
    to->setObjectName("Target");
    engine::setActive(to, false);
    auto* target = engine::addComponent<CountingPresenter>(to);
    auto* source = engine::addComponent<CountingPresenter>(from);
    engine::switchScreen(from, to);
    EXPECT_FALSE(engine::isActiveSelf(from));
    EXPECT_TRUE(engine::isActiveSelf(to));
    EXPECT_EQ(target->entries, 1);
    EXPECT_EQ(source->entries, 0);

    // A second presenter on a panel would leave which one is entered to the order they
    // were added in: the switch refuses it.
    engine::addComponent<CountingPresenter>(from);
    EXPECT_THROW(engine::switchScreen(to, from), std::logic_error);
}

#include "engine_test.moc"

// ---------------------------------------------------------------- what is due, and the loop

TEST_F(EngineCoreTest, TheNextFrameIsTheNearestTimedWaitOrRequest)
{
    constexpr double kNever = std::numeric_limits<double>::infinity();
    auto* a = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    auto* b = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    frames(1);
    EXPECT_EQ(e().secondsToNextFrame(), kNever);

    a->invoke([] {}, 5.0);
    EXPECT_DOUBLE_EQ(e().secondsToNextFrame(), 5.0);
    b->startRoutine([]() -> engine::Routine { co_await engine::realSeconds(2.0); }());
    EXPECT_DOUBLE_EQ(e().secondsToNextFrame(), 2.0);
    b->requestFrameIn(0.4);
    EXPECT_DOUBLE_EQ(e().secondsToNextFrame(), 0.4);
    b->requestFrameIn(1.5); // replaces the earlier request
    EXPECT_DOUBLE_EQ(e().secondsToNextFrame(), 1.5);
    frames(1, 1.5); // the frame that meets it uses it up
    EXPECT_NEAR(e().secondsToNextFrame(), 0.5, 1e-9);
    frames(1, 0.5);
    EXPECT_NEAR(e().secondsToNextFrame(), 3.0, 1e-9);

    // A disabled component's request waits for nothing.
    a->requestFrameIn(0.1);
    a->setEnabled(false);
    EXPECT_NEAR(e().secondsToNextFrame(), 3.0, 1e-9);
    frames(1, 3.0);
    EXPECT_EQ(e().secondsToNextFrame(), kNever);
}

TEST_F(EngineCoreTest, AWokenConditionAsksForNoFramesButResumesAtTheNextOne)
{
    auto* owner = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
    frames(1);
    bool flag = false;
    owner->startRoutine([](bool* f, QStringList* l) -> engine::Routine {
        co_await engine::untilWoken([f] { return *f; });
        l->append("woken");
    }(&flag, &log));
    EXPECT_FALSE(e().wantsFrames());
    EXPECT_EQ(e().secondsToNextFrame(), std::numeric_limits<double>::infinity());
    flag = true;
    frames(1);
    EXPECT_TRUE(log.contains("woken"));
}

class FrameLoopTest : public EngineCoreTest {
protected:
    void SetUp() override
    {
        EngineCoreTest::SetUp();
        owner = engine::addComponent<Probe>(new QWidget(e().sceneRoot()));
        loop = std::make_unique<engine::FrameLoop>(e());
        loop->start();
        clock.advance(0.02);
        loop->catchUp(); // the probe's first frame
    }
    void TearDown() override
    {
        loop.reset();
        EngineCoreTest::TearDown();
    }
    Probe* owner = nullptr;
    std::unique_ptr<engine::FrameLoop> loop;
};

TEST_F(FrameLoopTest, AWakeBringsTheFrameThatChecksAWokenWait)
{
    // A web request's end wakes the engine: with nothing else due, the loop must still
    // run the frame in which the waiting routine sees it (the house ad hung here for good).
    bool done = false;
    owner->startRoutine([](bool* f, QStringList* l) -> engine::Routine {
        co_await engine::untilWoken([f] { return *f; });
        l->append("resumed");
    }(&done, &log));
    EXPECT_EQ(loop->plannedWaitMs(), -1);
    done = true;
    e().wake();
    QCoreApplication::processEvents(); // the wake arrives on the main thread
    EXPECT_GE(loop->plannedWaitMs(), 0);
    EXPECT_LE(loop->plannedWaitMs(), engine::FrameLoop::kActiveIntervalMs);
    clock.advance(0.02);
    loop->catchUp();
    EXPECT_TRUE(log.contains("resumed"));
    EXPECT_EQ(loop->plannedWaitMs(), -1); // and back to sleep
}

TEST_F(FrameLoopTest, SleepsUntilWhatIsDueAndWakesSoonerForNewWork)
{
    EXPECT_EQ(loop->plannedWaitMs(), -1); // nothing due: no timer at all
    owner->invoke([] {}, 2.0);
    EXPECT_NEAR(loop->plannedWaitMs(), 2000, 5);
    owner->requestFrameIn(0.25); // from a click handler: the sleep is cut short
    EXPECT_NEAR(loop->plannedWaitMs(), 250, 5);
    owner->startRoutine([]() -> engine::Routine { co_await engine::nextFrame(); }());
    EXPECT_LE(loop->plannedWaitMs(), engine::FrameLoop::kActiveIntervalMs);
    owner->requestFrameIn(1.0); // a later request never delays a frame that is due
    EXPECT_LE(loop->plannedWaitMs(), engine::FrameLoop::kActiveIntervalMs);
    loop->setPaused(true);
    EXPECT_EQ(loop->plannedWaitMs(), -1);
}

TEST_F(FrameLoopTest, APlannedSleepCountsAsFrameTimeAnIdleOneDoesNot)
{
    owner->requestFrameIn(1.0);
    clock.advance(1.0);
    loop->catchUp();
    EXPECT_DOUBLE_EQ(e().deltaTime(), 1.0); // a countdown that slept a second counts it

    owner->requestFrameIn(0.5);
    clock.advance(5.0); // a stall far beyond the plan is cut
    loop->catchUp();
    EXPECT_NEAR(e().deltaTime(), 0.5 + engine::FrameLoop::kMaxFrameTime, 1e-9);

    EXPECT_EQ(loop->plannedWaitMs(), -1);
    clock.advance(60.0); // asleep with nothing due: input brings an ordinary frame
    loop->catchUp();
    EXPECT_LE(e().deltaTime(), engine::FrameLoop::kActiveIntervalMs / 1000.0);
}

TEST(EventTest, MemberHandlersAreRemovedByOwnerAndFunctionAndRaisingUsesTheListAsItWas)
{
    struct Owner {
        QStringList* out;
        QString name;
        void A() { *out << name + ".A"; }
        void B() { *out << name + ".B"; }
    };
    QStringList out;
    Owner x{&out, "x"}, y{&out, "y"};
    engine::Event<> event;
    event.Add(&x, &Owner::A);
    event.Add(&y, &Owner::A);
    // Changes the list while it is being raised: removes a handler still to come and adds one.
    const auto id = event.Add([&] {
        out << "lambda";
        event.Remove(&x, &Owner::B);
        event.AddOnce(&y, &Owner::B);
    });
    event.Add(&x, &Owner::B);
    EXPECT_TRUE(event.Contains(&x, &Owner::B));
    event.Remove(&x, &Owner::A);
    EXPECT_FALSE(event.Contains(&x, &Owner::A));
    EXPECT_TRUE(event.Contains(&y, &Owner::A)) << "another owner's subscription of the same function stays";
    event.Invoke();
    EXPECT_EQ(out, (QStringList{"y.A", "lambda", "x.B"})) << "every handler subscribed when raising began runs, and only those";
    out.clear();
    event.Invoke();
    EXPECT_EQ(out, (QStringList{"y.A", "lambda", "y.B"}));
    event.Remove(id);
    event.Remove(&y, &Owner::A);
    event.Remove(&y, &Owner::B);
    EXPECT_FALSE(event.HasSubscribers());
}
