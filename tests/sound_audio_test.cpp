#include <QCoreApplication>
#include <QFile>
#include <QResource>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "services/Audio.h"
#include "platform/common/AudioModule.h"
#include "services/doubles/SilentAudio.h"
#include "platform/headless/HeadlessHost.h"

using platform::AudioClip;
using platform::AudioStream;

namespace {
platform::AudioClipPtr clip(const QString& name, double length) { return std::make_shared<const AudioClip>(name, QByteArray(), length); }

// Runs the main thread's events until `done` holds or a few seconds have passed.
template <class F>
bool eventually(F done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return done();
}
} // namespace

TEST(SoundAudio, TheBuiltInClipsLoadWithTheirLengths)
{
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"title", 8, 24}, {"game", 8, 24}, {"tap", 0.03, 0.3}, {"decide", 0.1, 1.5},
        {"cancel", 0.1, 1.5}, {"reveal", 0.2, 2.5}, {"timeup", 0.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::AudioClipPtr loaded = AudioClip::load(c.name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->name(), c.name);
        EXPECT_GE(loaded->length(), c.minSeconds);
        EXPECT_LE(loaded->length(), c.maxSeconds);
        // Played from the binary's own bytes, not from a copy on the heap.
        const QResource stored(QStringLiteral(":/assets/sounds/") + c.name + (loaded->data().startsWith("OggS") ? ".ogg" : ".wav"));
        EXPECT_EQ(stored.compressionAlgorithm(), QResource::NoCompression);
        EXPECT_EQ(static_cast<const void*>(loaded->data().constData()), static_cast<const void*>(stored.data()));
    }
    EXPECT_EQ(AudioClip::load("bell"), nullptr);
    EXPECT_EQ(platform::encodedLength("RIFF....WAVEjunk"), 0.0);
    EXPECT_EQ(platform::encodedLength(QByteArray("OggS", 4)), 0.0);
}

TEST(SoundAudio, SilentOutputKeepsTimeLoopsHoldsWhilePausedAndHasOneMusicStream)
{
    double now = 0;
    platform::SilentAudio audio([&now] { return now; });
    auto effect = audio.createVoice(AudioStream::Effect);
    auto looping = audio.createVoice(AudioStream::Effect);
    effect->play(clip("tap", 0.5), false);
    looping->play(clip("hum", 2.0), true);

    now = 0.4;
    EXPECT_TRUE(effect->isPlaying());
    audio.setPaused(true);
    now = 10; // the app in the background: nothing moves on
    EXPECT_TRUE(effect->isPlaying());
    audio.setPaused(false);
    now = 10.05;
    EXPECT_TRUE(effect->isPlaying());
    now = 10.2; // 0.5 s of unpaused time
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(looping->isPlaying());

    // Looping off in the fifth round (8.x s of audio time): that round is the last.
    now = 18.5; // audio time 8.9
    looping->setLoop(false);
    now = 19.5; // 9.9
    EXPECT_TRUE(looping->isPlaying());
    now = 19.7; // 10.1
    EXPECT_FALSE(looping->isPlaying());
    looping->setLoop(true);
    EXPECT_FALSE(looping->isPlaying()) << "an ended clip does not come back by looping";

    auto musicA = audio.createVoice(AudioStream::Music);
    auto musicB = audio.createVoice(AudioStream::Music);
    musicA->play(clip("title", 10), true);
    musicB->play(clip("game", 10), true);
    EXPECT_FALSE(musicA->isPlaying());
    EXPECT_EQ(audio.playing(), QStringList{"bgm:game"});
    EXPECT_EQ(audio.voiceCount(AudioStream::Music), 2);
    musicB.reset();
    EXPECT_TRUE(audio.playing().isEmpty());
}

TEST(SoundAudio, AlsaOutputOpensAndPlaysOnTheNullDeviceWithoutHanging)
{
    // The test program runs with ODDWORD_AUDIO_DEVICE=null, as on a machine without sound.
    QElapsedTimer clock;
    clock.start();
    auto audio = platform::openAudio([&clock] { return clock.nsecsElapsed() / 1e9; });
    ASSERT_TRUE(audio->outputName().startsWith("alsa:")) << audio->outputName().toStdString();
    EXPECT_EQ(platform::openAudio({})->outputName(), "silent") << "one output per process";

    audio->addListener();
    const auto tap = AudioClip::load("tap");
    const auto title = AudioClip::load("title");
    auto effect = audio->createVoice(AudioStream::Effect);
    auto music = audio->createVoice(AudioStream::Music);
    effect->play(tap, false);
    music->play(title, false);
    music->setLoop(true);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(music->isPlaying());

    audio->setMuted(true);
    audio->setPaused(true);
    audio->setPaused(false);
    audio->setMuted(false);

    // The null device consumes samples in real time: the short tap ends, the music loops.
    QElapsedTimer waited;
    waited.start();
    while (effect->isPlaying() && waited.elapsed() < 5000) QThread::msleep(5);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(music->isPlaying());

    // A second voice takes the music stream; stopping the first then leaves it alone.
    auto other = audio->createVoice(AudioStream::Music);
    other->play(AudioClip::load("game"), true);
    EXPECT_FALSE(music->isPlaying());
    music->stop();
    EXPECT_TRUE(other->isPlaying());
    other->stop();
    EXPECT_FALSE(other->isPlaying());

    effect->play(tap, false);
    effect.reset(); // a voice destroyed while it plays is cut off
    music.reset();
    other.reset();
    audio.reset();
    EXPECT_TRUE(platform::openAudio({})->outputName().startsWith("alsa:")) << "closed cleanly, opens again";
}

// An open device wakes its thread every audio period even for silence: it is open only
// while something can be heard, and opens again within the call that plays a sound.
TEST(SoundAudio, AlsaDeviceStopsWhileNothingIsHeardAndRunsAgainOnDemand)
{
    double now = 0; // the clock by which voices keep time while the device is closed
    auto audio = platform::openAudio([&now] { return now; });
    ASSERT_TRUE(audio->outputName().startsWith("alsa:")) << audio->outputName().toStdString();
    audio->addListener();
    EXPECT_TRUE(eventually([&] { return !audio->isDeviceOpen(); })) << "nothing plays: it closes";

    auto effect = audio->createVoice(AudioStream::Effect);
    auto music = audio->createVoice(AudioStream::Music);
    effect->play(AudioClip::load("tap"), false);
    EXPECT_TRUE(audio->isDeviceOpen()) << "opened by the play itself";
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(eventually([&] { return !effect->isPlaying() && !audio->isDeviceOpen(); })) << "closes after the last sound";

    // Muted, the music keeps time without a device and goes on where it has got to.
    const auto title = AudioClip::load("title");
    ASSERT_GT(title->length(), 2.0);
    music->play(title, true);
    ASSERT_TRUE(audio->isDeviceOpen());
    audio->setMuted(true);
    EXPECT_TRUE(eventually([&] { return !audio->isDeviceOpen(); }));
    EXPECT_TRUE(music->isPlaying());
    effect->play(AudioClip::load("tap"), false); // muted: kept in time, nothing opened
    EXPECT_FALSE(audio->isDeviceOpen());
    EXPECT_TRUE(effect->isPlaying());
    now += 10;
    EXPECT_FALSE(effect->isPlaying()) << "ends by its length";
    EXPECT_TRUE(music->isPlaying()) << "loops";
    audio->setMuted(false);
    EXPECT_TRUE(audio->isDeviceOpen());
    EXPECT_TRUE(music->isPlaying());

    // Paused, the same; the time in the pause does not count.
    audio->setPaused(true);
    EXPECT_TRUE(eventually([&] { return !audio->isDeviceOpen(); }));
    music->setLoop(false);
    now += 1000;
    EXPECT_TRUE(music->isPlaying()) << "held while paused";
    audio->setPaused(false);
    EXPECT_TRUE(audio->isDeviceOpen());
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_TRUE(eventually([&] { return !audio->isDeviceOpen(); }));

    // A music that ran out while muted does not come back.
    music->play(AudioClip::load("tap"), false);
    audio->setMuted(true);
    now += 10;
    audio->setMuted(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(eventually([&] { return !audio->isDeviceOpen(); }));
}

TEST(SoundAudio, TheListOfStartedClipsKeepsOnlyTheLatest)
{
    platform::SilentAudio audio;
    for (int i = 0; i < 3 * platform::Audio::kStartedKept; ++i) audio.noteStarted(AudioStream::Effect, QString::number(i));
    ASSERT_EQ(audio.started().size(), platform::Audio::kStartedKept);
    EXPECT_EQ(audio.started().last(), "se:" + QString::number(3 * platform::Audio::kStartedKept - 1));
}

// The sound device opens after the first picture, yet the title's music is not lost: the
// output opens when the sound part of the scene first wants it.
TEST(SoundAudio, TheGameOpensItsOutputWhenTheFirstSoundIsWantedNotBeforeTheFirstPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget screen;
    screen.resize(540, 960);
    engine::ManualClock clock{QDateTime(QDate(2026, 12, 23), QTime(10, 0, 0))};
    platform::HeadlessOptions options;
    options.dataDir = dir.path();
    options.silentAudio = false;
    platform::HeadlessHost run(clock, &screen, options);
    run.start();
    run.engine().tick(0); // the title is built: this is the first picture
    EXPECT_EQ(run.services().audio, nullptr) << "nothing has opened the device yet";

    clock.advance(1.0 / 60);
    run.engine().tick(1.0 / 60); // the next frame builds the sound part
    platform::Audio* audio = run.services().audio;
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->outputName().startsWith("alsa:")) << audio->outputName().toStdString();
    EXPECT_TRUE(audio->started().contains("bgm:title")) << audio->started().join(", ").toStdString();
    EXPECT_EQ(run.services().audioOutput(), audio) << "opened once";
}

// The ALSA output is a module the program opens: missing, or not loadable (as when ALSA is
// not on the machine), the game plays silently and its voices still keep time.
TEST(SoundAudio, WithoutALoadableModuleTheOutputIsSilentAndKeepsTime)
{
    EXPECT_EQ(platform::audioModuleCandidates(QStringLiteral("/opt/game/bin")),
              (QStringList{QStringLiteral("/opt/game/bin/oddword-alsa-audio.so"), QStringLiteral("/opt/game/lib/oddword/modules/oddword-alsa-audio.so")}));

    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("oddword-alsa-audio.so"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const QStringList cases[] = {{}, {dir.filePath(QStringLiteral("missing.so"))}, {broken}};
    for (const QStringList& modules : cases) {
        SCOPED_TRACE(modules.join(' ').toStdString());
        double now = 0;
        auto audio = platform::openAudioFrom(modules, [&now] { return now; });
        EXPECT_EQ(audio->outputName(), "silent");
        audio->addListener();
        auto effect = audio->createVoice(AudioStream::Effect);
        effect->play(clip("tap", 0.5), false);
        EXPECT_TRUE(effect->isPlaying());
        now = 1;
        EXPECT_FALSE(effect->isPlaying());
    }
}
