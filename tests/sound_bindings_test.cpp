// The game scene's sound bindings, played through a whole game on the silent output.
#include <QAbstractButton>

#include "TestRun.h"
#include "services/Audio.h"
#include "services/SettingsStore.h"
#include "services/doubles/SilentAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "sound/SoundComponents.h"

namespace {

// Reading the log empties it, so each expectation covers only what happened since the previous
// read, and a sound nobody read turns up at the front of the next answer.
class SoundBindingsTest : public GameSceneTest {
protected:
    // Fetched from run on each call and not kept, so a test that calls launch() midway reads the
    // output of the current run.
    platform::SilentAudio& audio() { return *dynamic_cast<platform::SilentAudio*>(run->services().audio); }
    // What started since the last call, as the driver's `sound` answers.
    QString started() { return audio().takeStarted().join(" | "); }
    QString click(const QString& panel, const QString& accessor)
    {
        tap(panel, accessor);
        return started();
    }
};

} // namespace

TEST_F(SoundBindingsTest, ScreensPlayTheirMusicAndControlsTheirEffects)
{
    // This read also clears the title music from the log, or the first click's answer would begin
    // with it.
    EXPECT_EQ(started(), "bgm:title");
    EXPECT_EQ(audio().playing(), QStringList{"bgm:title"});

    EXPECT_EQ(click("Title", "StartButton"), "se:decide | bgm:game");
    EXPECT_EQ(click("GameSettings", "PlayerNumPlusButton"), "se:tap");
    EXPECT_EQ(click("GameSettings", "BackTitleButton"), "se:cancel | bgm:title");
    EXPECT_EQ(click("Title", "StartButton"), "se:decide | bgm:game");
    EXPECT_EQ(click("GameSettings", "NameSettingButton"), "se:tap") << "the same music goes on";
    // Template rows made when the names screen opened tap too.
    QAbstractButton* reset = nullptr;
    // Several widgets may bear this name, so the first one that holds a ResetButton is used, and
    // it is clicked directly rather than through tap().
    for (QWidget* w : screen.findChildren<QWidget*>("PlayerSetting"))
        if (!reset) reset = w->findChild<QAbstractButton*>("ResetButton");
    ASSERT_NE(reset, nullptr);
    reset->click();
    EXPECT_EQ(started(), "se:tap");
    EXPECT_EQ(click("PlayerSetting", "OKButton"), "se:decide");

    EXPECT_EQ(click("GameSettings", "SettingCompleteButton"), "se:decide");
    EXPECT_EQ(click("ShowTheme", "ShowButton"), "se:reveal");
    EXPECT_EQ(click("ShowTheme", "LearnButton"), "se:tap");
    frames(90); // the effects run out on the clock; the music loops on
    EXPECT_EQ(audio().playing(), QStringList{"bgm:game"});
}

TEST_F(SoundBindingsTest, TimeUpSoundsOnlyWhenTheTalkRanOut)
{
    startRound();
    revealAll();
    frames(1);
    // The answer is dropped on purpose: it clears the sounds of the reveals, leaving only the
    // time-up for the check below.
    started();
    // One frame with a step of 16 * 60 = 960, so the talk runs out within it.
    frames(1, 16 * 60.0); // longer than any talk time
    ASSERT_TRUE(shown("SelectWolf", "OKButton"));
    EXPECT_EQ(started(), "se:timeup");

    EXPECT_EQ(click("SelectWolf", "ExtraButton"), "se:tap");
    // The answer goes unchecked, but the call still empties the log, so the next line sees only
    // the finish button's sound.
    click("Talk", "StopButton");
    EXPECT_EQ(click("Talk", "TalkFinishButton"), "se:decide") << "ended by the players: no time-up";
    EXPECT_EQ(click("SelectWolf", "OKButton"), "se:decide | se:sting") << "the result comes in with its sting";
}

TEST_F(SoundBindingsTest, TheMuteSwitchSilencesAndIsKeptForTheNextLaunch)
{
    auto* mute = screen.findChild<QAbstractButton*>("MuteButton");
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(engine::isActiveInHierarchy(mute));
    EXPECT_TRUE(audio().isAudible());
    mute->click();
    EXPECT_TRUE(audio().isMuted());
    // Nothing was read before this, so the entry is the music's start at launch, not a restart by
    // the switch.
    EXPECT_EQ(started(), "bgm:title") << "the switch itself makes no tap";

    launch();
    mute = screen.findChild<QAbstractButton*>("MuteButton");
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->isChecked());
    EXPECT_TRUE(audio().isMuted());
    EXPECT_EQ(run->services().settings->getInt(MuteSwitch::Key), 1);
    mute->click();
    EXPECT_FALSE(audio().isMuted());
    // The log was last read before launch(), so the new run's music comes first. The tap shows
    // that the switch is heard when it turns the sound on, though not when it turns it off.
    EXPECT_EQ(started(), "bgm:title | se:tap");
}
