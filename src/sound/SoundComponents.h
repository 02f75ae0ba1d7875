#pragma once
// The pieces with which a scene layout binds its objects and controls to the sound
// manager: music when a panel is shown, an effect when it is shown (under a condition),
// an effect on a button's click, a tap on every other button, and the mute switch.
#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <functional>

#include "engine/Component.h"

// Plays through SoundManager::Instance(); a name it does not hold is a fault of the layout:
// it is reported on the console and the game goes on without that sound.
void playSE(const QString& seName);
void playBGM(const QString& bgmName, bool loop);

// The button plays this effect when clicked (and is left out by ClickSounds).
// Generic: every button's tap, unless the button has an effect of its own. Own: the
// control's own effect (going on, going back, seeing the word), whenever it is bound.
enum class ClickSoundKind { Generic, Own };
void bindClickSound(QAbstractButton* button, const QString& seName, ClickSoundKind kind = ClickSoundKind::Generic);

// Switches the music whenever its object is shown.
class PlayBGMOnEnable : public engine::Component {
    Q_OBJECT
public:
    explicit PlayBGMOnEnable(QString bgmName, bool loop = true) : bgmName(std::move(bgmName)), loop(loop) {}
    QString bgmName;
    bool loop;

protected:
    void onEnable() override { playBGM(bgmName, loop); }
};

// Plays an effect whenever its object is shown and `when` (if given) holds at that moment.
class PlaySEOnEnable : public engine::Component {
    Q_OBJECT
public:
    explicit PlaySEOnEnable(QString seName, std::function<bool()> when = {}) : seName(std::move(seName)), when(std::move(when)) {}
    QString seName;
    std::function<bool()> when;

protected:
    void onEnable() override;
};

// Every button below its object that has no sound of its own plays `seName` when clicked:
// those there when the component wakes, and those made later (template rows), bound the
// moment they are first shown, before anyone can press them.
class ClickSounds : public engine::Component {
    Q_OBJECT
public:
    explicit ClickSounds(QString seName) : seName(std::move(seName)) {}
    QString seName;

    void bindBelow(QObject* root);

protected:
    void awake() override;
    void onDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A checkable button that mutes all sound; its state is kept in the settings store, so
// the next launch starts as this one was left. Several screens may have one: each shows
// the stored state whenever it is shown.
class MuteSwitch : public engine::Component {
    Q_OBJECT
public:
    static constexpr const char* Key = "SoundMuted";
    explicit MuteSwitch(QAbstractButton* button) : button(button) {}

protected:
    void awake() override;
    void onEnable() override;

private:
    static bool stored();
    void apply(bool muted);
    QPointer<QAbstractButton> button;
};
