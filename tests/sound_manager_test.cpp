/*
 * Runs SoundManager on a silent output and checks how it picks clips, reuses players, rejects
 * unknown names and keeps to a single instance. The fixture puts its output into the engine's
 * services, and place() builds a manager with its clip lists in an otherwise empty scene. The
 * tests then look from two sides: at the player components under the manager's object, and at the
 * output's own account of sounds. In that account takeStarted() is a log emptied by each read,
 * while playing() is the present state, so tests drain the log before a step whose starts they
 * want to see alone.
 */
#include <functional>

#include "TestRun.h"
#include "services/Audio.h"
#include "services/AudioComponents.h"
#include "services/doubles/SilentAudio.h"
#include "sound/SoundManager.h"

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::AudioListener;
using platform::AudioPlayer;
using platform::AudioStream;

namespace {

// The clip has no sound data, as the tests work with its name and identity. Each call makes a
// separate object, so two clips of one name can still be told apart by pointer.
AudioClipPtr clip(const QString& name, double length = 1.0) { return std::make_shared<const AudioClip>(name, QByteArray(), length); }

// The manager on a test output without a clock: a clip plays until the test finishes it.
class SoundManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so that the output is already in the services when that
        // runs.
        services.audio = &audio;
        EngineTest::SetUp();
        // Both scenes build nothing, so whatever a test finds was placed by it or made by the
        // manager. The second one gives a test somewhere else to go.
        engine::Engine::registerScene("Plain", [](QWidget*) {});
        engine::Engine::registerScene("Plain2", [](QWidget*) {});
        e().loadSceneNow("Plain");
    }

    // A manager placed in the scene the way a layout does: the lists are set before it wakes.
    SoundManager* place(QList<AudioClipPtr> bgm, QList<AudioClipPtr> se, const QString& name = "Sound")
    {
        // Waking is held back until endBuild(), so the manager finds its lists filled. When this
        // returns it has woken, and a manager that found an earlier one is already marked
        // destroyed.
        e().beginBuild();
        auto* m = engine::addComponent<SoundManager>(engine::createObject(name, e().sceneRoot()));
        m->BGMList = std::move(bgm);
        m->SEList = std::move(se);
        e().endBuild();
        return m;
    }

    // Looks only at direct children of the manager's object, in the order they were added, so an
    // index here tells which player was made first, second and so on.
    static QList<AudioPlayer*> players(const SoundManager* m, AudioStream stream)
    {
        QList<AudioPlayer*> found;
        for (QObject* child : m->object()->children())
            if (auto* p = qobject_cast<AudioPlayer*>(child); p && p->stream() == stream) found.append(p);
        return found;
    }
    // Null as long as the manager has no music player, since value(0) on an empty list gives a
    // default pointer.
    static AudioPlayer* music(const SoundManager* m) { return players(m, AudioStream::Music).value(0); }

    platform::SilentAudio audio;
};

} // namespace

TEST_F(SoundManagerTest, EffectPlayersGrowOnlyWhenAllAreBusyUpToMaxSEAndAreReused)
{
    QList<AudioClipPtr> effects;
    // Ten clips to fill the ten players, and an eleventh to ask for when none is free.
    for (int i = 0; i < 10; ++i) effects.append(clip(QString("se%1").arg(i)));
    effects.append(clip("tap"));
    SoundManager* m = place({}, effects);
    EXPECT_EQ(m->MaxSE, 10);
    EXPECT_TRUE(players(m, AudioStream::Effect).isEmpty());

    m->PlaySE("se0");
    EXPECT_EQ(players(m, AudioStream::Effect).size(), 1);
    m->PlaySE("se1"); // the first still plays: a second player
    EXPECT_EQ(players(m, AudioStream::Effect).size(), 2);
    audio.finish("se0");
    audio.finish("se1");
    m->PlaySE("se0"); // both idle: the first is taken again
    EXPECT_EQ(players(m, AudioStream::Effect).size(), 2);

    // se0 is back on the first player, se1 takes the idle second, and se2 to se9 add one each: 2 +
    // 8 = 10, with each clip on the player of its own number.
    for (int i = 1; i < 10; ++i) m->PlaySE(QString("se%1").arg(i));
    ASSERT_EQ(players(m, AudioStream::Effect).size(), 10);
    audio.takeStarted();

    m->PlaySE("tap"); // ten busy, the cap reached: dropped, the ten go on
    EXPECT_EQ(players(m, AudioStream::Effect).size(), 10);
    EXPECT_TRUE(audio.takeStarted().isEmpty());
    EXPECT_EQ(audio.playing().size(), 10);

    audio.finish("se4");
    m->PlaySE("tap"); // the player that finished plays it
    EXPECT_EQ(players(m, AudioStream::Effect).size(), 10);
    EXPECT_EQ(audio.takeStarted(), QStringList{"se:tap"});
    // se4 was on index 4, the only idle player, so the new clip must have replaced it there.
    EXPECT_EQ(players(m, AudioStream::Effect).at(4)->clip()->name(), "tap");
    EXPECT_TRUE(audio.playing().contains("se:tap"));
    EXPECT_FALSE(audio.playing().contains("se:se4"));

    m->StopSE();
    EXPECT_TRUE(audio.playing().isEmpty());
    EXPECT_EQ(players(m, AudioStream::Effect).size(), 10); // the pool keeps them
}

TEST_F(SoundManagerTest, UnknownNamesRaiseWithMessageAndParameterAndChangeNothing)
{
    SoundManager* m = place({clip("title")}, {clip("tap")});
    // Music is left running so that the end of the test can show the failed calls did not disturb
    // it.
    m->PlayBGM("title", true);
    audio.takeStarted();

    struct Case {
        std::function<void()> call;
        QString param;
    };
    const Case cases[] = {
        {[m] { m->PlaySE("bell"); }, "seName"},
        {[m] { m->PlayBGM("bell", false); }, "bgmName"},
        {[m] { m->PlaySE("title"); }, "seName"},   // a music clip is no effect
        {[m] { m->PlayBGM("tap", true); }, "bgmName"}, // nor the other way round
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.param.toStdString();
        } catch (const std::invalid_argument& error) {
            // Caught as the standard type and then cast, which proves both that a plain
            // std::invalid_argument handler catches the error and that it carries the parameter's
            // name.
            const auto* argument = dynamic_cast<const ArgumentException*>(&error);
            ASSERT_NE(argument, nullptr);
            EXPECT_EQ(argument->ParamName(), c.param);
            EXPECT_TRUE(argument->Message().endsWith(" not found")) << argument->Message().toStdString();
        }
    }
    // The loop checked only how the message ends; here the whole text is compared, through both
    // Message() and what().
    try {
        m->PlaySE("bell");
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.Message(), "bell not found");
        EXPECT_STREQ(error.what(), "bell not found");
    }
    EXPECT_TRUE(audio.takeStarted().isEmpty());
    EXPECT_EQ(audio.playing(), QStringList{"bgm:title"});
    // No effect player exists even after the failed PlaySE calls: a bad name must be refused
    // before a player is made.
    EXPECT_TRUE(players(m, AudioStream::Effect).isEmpty());
}

TEST_F(SoundManagerTest, TheMusicAlreadySetIsNotRestartedEvenWithAnotherLoopOrAfterItEnded)
{
    SoundManager* m = place({clip("title"), clip("game"), clip("jingle")}, {});
    m->PlayBGM("title", true);
    EXPECT_TRUE(music(m)->loop());
    m->PlayBGM("title", false);
    EXPECT_TRUE(music(m)->loop()) << "looping is left as it was";
    // Two calls but one start: asking for the clip already set does nothing at all, not even
    // change the loop flag.
    EXPECT_EQ(audio.takeStarted(), QStringList{"bgm:title"});

    m->PlayBGM("game", true); // another clip: switches
    EXPECT_EQ(audio.takeStarted(), QStringList{"bgm:game"});
    EXPECT_EQ(audio.playing(), QStringList{"bgm:game"});

    m->PlayBGM("jingle", false);
    EXPECT_FALSE(music(m)->loop());
    audio.finish("jingle"); // ended by itself; the clip stays set
    // What counts is the clip that is set, not whether it still sounds, so this call starts
    // nothing and the log below holds only the first jingle.
    m->PlayBGM("jingle", false);
    EXPECT_TRUE(audio.playing().isEmpty());
    EXPECT_EQ(audio.takeStarted(), QStringList{"bgm:jingle"});

    m->StopBGM();
    // Clearing the clip is what lets the same name start again on the next call.
    EXPECT_EQ(music(m)->clip(), nullptr);
    m->PlayBGM("jingle", false); // afresh after StopBGM
    EXPECT_EQ(audio.takeStarted(), QStringList{"bgm:jingle"});
    EXPECT_EQ(audio.playing(), QStringList{"bgm:jingle"});

    m->StopBGM();
    EXPECT_TRUE(audio.playing().isEmpty());
    EXPECT_EQ(players(m, AudioStream::Music).size(), 1) << "one music player throughout";
}

TEST_F(SoundManagerTest, TheFirstClipOfANameWins)
{
    const AudioClipPtr first = clip("title", 8), second = clip("title", 12);
    const AudioClipPtr tapA = clip("tap"), tapB = clip("tap");
    SoundManager* m = place({first, second}, {tapA, tapB});
    m->PlayBGM("title", true);
    // Compared by pointer, as both clips answer to the same name.
    EXPECT_EQ(music(m)->clip(), first);
    m->PlaySE("tap");
    EXPECT_EQ(players(m, AudioStream::Effect).at(0)->clip(), tapA);
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItselfAndTheFirstsMusicGoesOnAcrossScenes)
{
    SoundManager* first = place({clip("title")}, {clip("tap")});
    first->PlayBGM("title", true);
    EXPECT_FALSE(first->object()->parent() == e().sceneRoot()) << "kept across scene loads";

    // The frame after this carries out the load; the first manager survives because it no longer
    // hangs under the scene root.
    e().loadScene("Plain2");
    frames(1);
    SoundManager* second = place({clip("game")}, {}, "Sound2");
    EXPECT_TRUE(second->isDestroyed());
    // Lets the destroyed manager's object go before the components are counted.
    frames(1);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(e().countComponents<SoundManager>(), 1);
    EXPECT_EQ(e().countComponents<AudioPlayer>(), 1) << "the later one made no players";
    EXPECT_EQ(audio.listenerCount(), 1);
    EXPECT_EQ(audio.playing(), QStringList{"bgm:title"});
    // The instance is still the first manager, whose list has only "title", so the second one's
    // "game" is unknown to it.
    EXPECT_THROW(SoundManager::Instance()->PlayBGM("game", true), ArgumentException) << "its clips went with it";
}

TEST_F(SoundManagerTest, AListenerIsAddedOnlyWhenNoEnabledOneIsActive)
{
    struct Case {
        const char* what;
        // When this is false no camera is made, and enabled and active have no effect.
        bool listenerElsewhere;
        bool enabled;
        bool active;
        bool addsOwn;
    };
    const Case cases[] = {
        {"none at all", false, true, true, true},
        {"an enabled one", true, true, true, false},
        {"only a disabled one", true, false, true, true},
        {"only one on an inactive object", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e().loadSceneNow("Plain");
        // A manager outlives the scene load, so the previous case's one is removed by hand;
        // otherwise the next one placed would remove itself.
        for (auto* old : e().findComponents<SoundManager>()) engine::destroyObject(old->object());
        for (auto* old : e().findComponents<AudioListener>()) engine::destroyObject(old->object());
        frames(1);
        if (c.listenerElsewhere) {
            QObject* camera = engine::createObject("Camera", e().sceneRoot());
            auto* l = engine::addComponent<AudioListener>(camera);
            // A listener can be off in two ways, by its own switch or through its object, and
            // either must make the manager add one.
            l->setEnabled(c.enabled);
            engine::setActive(camera, c.active);
        }
        SoundManager* m = place({}, {});
        // Asks the manager's own object, so the camera's listener is not mistaken for an added
        // one.
        EXPECT_EQ(engine::getComponent<AudioListener>(m->object()) != nullptr, c.addsOwn);
        EXPECT_TRUE(audio.isAudible());
    }
}
