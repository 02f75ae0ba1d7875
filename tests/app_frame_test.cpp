/*
 * Checks the app's singletons, state machine, scene changes, fades, templates and waits on an
 * engine whose time moves when a test runs frames. Each test starts in an empty scene, hangs its
 * objects under that scene's root and looks at what a lookup, a state change or some frames leave
 * behind. A singleton lookup may find a component of the scene or create a persistent one. Scenes
 * are registered for the engine class, not for one engine, so a test that replaces one has to put
 * it back.
 */
#include <QLabel>

#include "TestRun.h"
#include "app/DebugManager.h"
#include "app/DebugMenu.h"
#include "app/FadeSceneManager.h"
#include "app/ResourceManager.h"
#include "app/SceneObjectHelper.h"
#include "app/UIManager.h"
#include "app/WaitForAnimation.h"
#include "engine/SingletonComponent.h"
#include "app/StartUp.h"
#include "app/StateManager.h"
#include "engine/Random.h"
#include "scenes/BootSceneLayout.h"
#include "scenes/GameSceneLayout.h"

// A singleton with no behaviour beyond counting its creation hook. Q_OBJECT in a .cpp file needs
// the .moc include at the end.
class Lonely : public SingletonComponent<Lonely> {
    Q_OBJECT
public:
    int awakeCalls = 0;

protected:
    void awake() override { ++awakeCalls; }
};

namespace {

class AppFrameTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Engine::registerScene("Plain", [](QWidget*) {});
        engine::Engine::registerScene("Plain2", [](QWidget*) {});
        registerBootScene();
        e().loadSceneNow("Plain");
    }
    QObject* sceneObject(const QString& name) { return engine::createObject(name, e().sceneRoot()); }
};

} // namespace

TEST_F(AppFrameTest, InstanceCreatesOnePersistentObjectNamedAfterTheClass)
{
    Lonely* a = Lonely::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->awakeCalls, 1); // the creation hook ran before Instance returned
    EXPECT_EQ(a->object()->objectName(), "Lonely (singleton)");
    EXPECT_EQ(Lonely::Instance(), a);
    EXPECT_EQ(e().countComponents<Lonely>(), 1);

    // loadScene needs a frame to take effect, loadSceneNow does not. The same pointer afterwards
    // shows that the created object did not go with the old scene.
    e().loadScene("Plain2");
    frames(1);
    EXPECT_EQ(e().currentSceneName(), "Plain2");
    EXPECT_EQ(Lonely::Instance(), a);
    EXPECT_FALSE(a->isDestroyed());
}

TEST_F(AppFrameTest, InstanceWithSeveralInTheSceneTakesTheFirstAndCreatesNothing)
{
    auto* first = engine::addComponent<Lonely>(sceneObject("one"));
    engine::addComponent<Lonely>(sceneObject("two"));
    EXPECT_EQ(Lonely::Instance(), first);
    EXPECT_EQ(e().countComponents<Lonely>(), 2);
    EXPECT_FALSE(first->object()->parent() != e().sceneRoot()) << "a found component is not made persistent";
}

TEST_F(AppFrameTest, AnyDestructionClearsTheCacheAndTheNextLookupSearches)
{
    auto* first = engine::addComponent<Lonely>(sceneObject("one"));
    auto* second = engine::addComponent<Lonely>(sceneObject("two"));
    EXPECT_EQ(Lonely::Instance(), first);
    engine::destroy(second); // not the cached one, still clears the cache
    EXPECT_EQ(Lonely::Instance(), first);
    engine::destroy(first);
    // Both components are gone, so the search finds nothing and a new object is made; a cache left
    // standing would hand out the destroyed first one.
    Lonely* created = Lonely::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->object()->objectName(), "Lonely (singleton)");
}

TEST_F(AppFrameTest, DestroyForgetsTheCacheButLeavesTheComponent)
{
    Lonely* a = Lonely::Instance();
    // Despite its name this drops the cached pointer and destroys nothing. The search then finds
    // the same component, so no second one is created.
    a->Destroy();
    EXPECT_FALSE(a->isDestroyed());
    EXPECT_EQ(Lonely::Instance(), a); // found again by search
    EXPECT_EQ(e().countComponents<Lonely>(), 1);
}

TEST_F(AppFrameTest, NothingIsReturnedOnceTheAppQuits)
{
    engine::addComponent<Lonely>(sceneObject("one"));
    ASSERT_NE(Lonely::Instance(), nullptr);
    e().quit();
    // Null is the answer instead of a newly created object, so code that runs during shutdown has
    // to check the result.
    EXPECT_EQ(Lonely::Instance(), nullptr);
}

TEST_F(AppFrameTest, QuittingDoesNotCarryOverToTheNextRun)
{
    Lonely::Instance();
    // Assigning directly would construct the new engine while the old one still exists; the reset
    // ends the first run before the second begins.
    engine.reset(); // the run ends
    engine = std::make_unique<engine::Engine>(clock, services, &screen);
    e().loadSceneNow("Plain");
    EXPECT_NE(Lonely::Instance(), nullptr);
}

// ---------------------------------------------------------------- state machine

namespace {
// Notes each hook with the number of the current state at that moment, which shows whether the
// state machine had already switched when the hook ran.
struct Recorder : BaseState {
    Recorder(QStringList* log, QString tag) : log(log), tag(std::move(tag)) {}
    void OnEnter() override { log->append(tag + ":enter:" + QString::number(int(StateManager::Instance()->GetCurrentState()))); }
    void OnUpdate() override { log->append(tag + ":update"); }
    void OnLeave() override { log->append(tag + ":leave:" + QString::number(int(StateManager::Instance()->GetCurrentState()))); }
    QStringList* log;
    QString tag;
};
} // namespace

TEST_F(AppFrameTest, ChangeStateLeavesTheOldStateAfterNamingTheNewOne)
{
    QStringList log;
    auto* sm = StateManager::Instance();
    EXPECT_EQ(sm->GetCurrentState(), StateManager::State::InGame);
    sm->RegisterState(StateManager::State::Opening, std::make_shared<Recorder>(&log, "open"));
    sm->RegisterState(StateManager::State::Ending, std::make_shared<Recorder>(&log, "end"));
    sm->ChangeState(StateManager::State::Opening);
    sm->ChangeState(StateManager::State::Ending);
    sm->ChangeState(StateManager::State::Ending); // the same state: leave, then enter again
    // Opening is 0 and Ending 3. open:leave:3 means that the old state, while leaving, already
    // sees the new one as current. The first change logs no leave, because InGame was current with
    // no state object registered.
    EXPECT_EQ(log, QStringList({"open:enter:0", "open:leave:3", "end:enter:3", "end:leave:3", "end:enter:3"}));
    log.clear();
    frames(2);
    EXPECT_EQ(log, QStringList({"end:update", "end:update"}));

    EXPECT_THROW(sm->RegisterState(StateManager::State::Ending, std::make_shared<BaseState>()), std::logic_error);
    EXPECT_THROW(sm->ChangeState(StateManager::State::GameSettings), std::logic_error);

    sm->OnGameEnd();
    EXPECT_EQ(sm->GetCurrentState(), StateManager::State::InGame);
    EXPECT_EQ(sm->RegisteredCount(), 0);
    // Drops whatever ending the game may have logged. Ending can be registered again below because
    // the registrations are gone.
    log.clear();
    frames(1);
    EXPECT_TRUE(log.isEmpty());
    sm->RegisterState(StateManager::State::Ending, std::make_shared<BaseState>());
    EXPECT_EQ(sm->RegisteredCount(), 1);
}

TEST_F(AppFrameTest, GameSceneStartUpSeedsFromMillisecondsAndEntersGameSettings)
{
    clock.setWall(QDateTime(QDate(2026, 12, 23), QTime(9, 30, 15, 123)));
    engine::Engine::registerScene("StartUpOnly", [](QWidget* root) {
        engine::addComponent<GameScene>(engine::createObject("GameScene", root));
    });
    e().loadSceneNow("StartUpOnly");
    // Start-up seeds with the wall clock's 123 milliseconds. This number must be drawn before
    // seeding again with 123; another draw between start-up and here would shift the sequence and
    // break the match.
    const int drawn = engine::Random::range(0, 1 << 30);
    engine::Random::initState(123);
    EXPECT_EQ(drawn, engine::Random::range(0, 1 << 30));

    auto* sm = StateManager::Instance();
    EXPECT_EQ(sm->GetCurrentState(), StateManager::State::GameSettings);
    EXPECT_EQ(sm->RegisteredCount(), 4);
    EXPECT_NE(dynamic_cast<GameSettingsState*>(sm->CurrentStateObject()), nullptr);
}

TEST_F(AppFrameTest, BootSceneHandsOverToTheGameSceneOnTheNextFrame)
{
    // The boot scene loads the scene named "GameScene"; stand a bare one in for the real
    // layout during this test and put the real one back afterwards.
    static int gameSceneLoads = 0;
    gameSceneLoads = 0;
    engine::Engine::registerScene("GameScene", [](QWidget*) { ++gameSceneLoads; });
    e().loadSceneNow("BootScene");
    EXPECT_EQ(e().currentSceneName(), "BootScene");
    frames(1);
    EXPECT_EQ(e().currentSceneName(), "GameScene");
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_NE(ApplicationEntryPoint::Instance(), nullptr); // marked itself persistent
    EXPECT_TRUE(e().isPersistent(ApplicationEntryPoint::Instance()->object()));
    EXPECT_FLOAT_EQ(BootScene::GetiOSVersion(), -1.0f);
    // Only EXPECTs stand above, so a failed check does not return before the real layout is
    // registered again; an ASSERT could leave the bare scene to later tests.
    registerGameScene();
}

// ---------------------------------------------------------------- fade, templates, debug

TEST_F(AppFrameTest, FadeGoesBlackLoadsTheSceneAndClearsFrameByFrame)
{
    auto* fade = FadeSceneManager::Instance();
    frames(1, 0.125); // each step adds the duration of the last frame; exact binary steps
    fade->LoadLevel("Plain2", 0.5f);
    // Taken before a frame runs, so index i holds the picture after i frames. Each step is 0.125 /
    // 0.5 = 0.25: four frames out, one for the load, four in.
    std::vector<float> alphas{fade->FadeAlpha()};
    std::vector<QString> scenes{e().currentSceneName()};
    for (int i = 0; i < 12; ++i) {
        frames(1, 0.125);
        // -1 stands for no fade in progress, which sets it apart from a fade whose alpha is 0.
        alphas.push_back(fade->IsFading() ? fade->FadeAlpha() : -1.0f);
        scenes.push_back(e().currentSceneName());
    }
    // Out: 0, .25, .5, .75, 1 (t = 0.5 is still <= the interval); the frame of the load is
    // already at 1; in: .75 … 0; then nothing is drawn.
    const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, -1.0f, -1.0f, -1.0f};
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-4) << "frame " << i;
    EXPECT_EQ(scenes[4], "Plain");
    EXPECT_EQ(scenes[5], "Plain2");
    EXPECT_EQ(FadeSceneManager::Instance(), fade);
    EXPECT_EQ(fade->BlackTexture().size(), QSize(32, 32));
    EXPECT_EQ(fade->BlackTexture().pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(AppFrameTest, ALaterFadeManagerRemovesItself)
{
    auto* first = FadeSceneManager::Instance();
    auto* later = engine::addComponent<FadeSceneManager>(sceneObject("another"));
    EXPECT_TRUE(later->isDestroyed());
    EXPECT_EQ(FadeSceneManager::Instance(), first);
}

TEST_F(AppFrameTest, TemplatesAreCopiedFreshAndMissingOnesGiveNone)
{
    engine::Engine::registerTemplate("Prefabs/Test/Row", [](QWidget* parent) {
        auto* row = new QLabel("row", parent);
        engine::addComponent<Lonely>(row);
        return row;
    });
    auto* rm = ResourceManager::Instance();
    EXPECT_TRUE(rm->LoadTemplate("Prefabs/Test/Missing").isEmpty());
    EXPECT_EQ(rm->InstantiateFromTemplate("Prefabs/Test/Missing", {}), nullptr);
    QWidget* a = rm->InstantiateFromTemplate("Prefabs/Test/Row", {}, e().sceneRoot());
    QWidget* b = rm->InstantiateFromTemplate("Prefabs/Test/Row", {}, e().sceneRoot());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine::getComponent<Lonely>(a)->awakeCalls, 1);
}

TEST_F(AppFrameTest, DebugMenuCloseHidesThePanelAndChildLookup)
{
    auto* panel = new QWidget(e().sceneRoot());
    panel->setObjectName("DebugMenu");
    auto* close = new QWidget(panel);
    close->setObjectName("Close");
    auto* ui = engine::addComponent<UIManager>(sceneObject("UI"));
    ui->DebugMenu = panel;
    auto* menu = engine::addComponent<DebugMenu>(panel);
    menu->OnCloseButton();
    EXPECT_FALSE(engine::isActiveSelf(panel));

    EXPECT_EQ(SceneObjectHelper::FindSceneObject(nullptr, "Close"), nullptr);
    // The path is walked by object names under the given root. The panel is hidden by now, so
    // hidden objects are found too.
    EXPECT_EQ(SceneObjectHelper::FindSceneObject(e().sceneRoot(), "DebugMenu/Close"), close);
    EXPECT_EQ(SceneObjectHelper::FindSceneObject(panel, "Nope"), nullptr);
    EXPECT_FALSE(DebugManager::Instance()->IsAdOff);
    EXPECT_FALSE(DebugManager::Instance()->Debug());
}

TEST_F(AppFrameTest, WaitForAnimationEndsWhenTheStateChangesOrHasPlayedOnce)
{
    auto* animator = engine::addComponent<engine::Animator>(sceneObject("anim"));
    animator->play("Open", 0.5);
    WaitForAnimation wait(animator, 0);
    EXPECT_TRUE(wait.keepWaiting());
    // 0.3 s of the 0.5 s have played after these frames and 0.6 s after the next three, so the
    // wait ends in the second group.
    frames(3, 0.1);
    EXPECT_TRUE(wait.keepWaiting());
    frames(3, 0.1);
    EXPECT_FALSE(wait.keepWaiting());

    animator->play("Open", 0.5);
    WaitForAnimation left;
    // Waits on Close while the animator plays Open: the states differ, so the wait is over at
    // once, although Open has just begun again.
    left.Init(animator, 0, engine::Animator::stateHash("Close"));
    EXPECT_FALSE(left.keepWaiting());
}

#include "app_frame_test.moc"
