#include "SoundComponents.h"

#include <QPointer>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalBlocker>

#include "SoundManager.h"
#include "services/Audio.h"
#include "services/Services.h"
#include "services/SettingsStore.h"

namespace {

// Marks a button whose click sound is settled.
constexpr const char* kBound = "clickSoundBound";
constexpr const char* kEffect = "clickSound";

void reportMissing(const ArgumentException& e) { qWarning("sound: %s (%s)", qPrintable(e.Message()), qPrintable(e.ParamName())); }

bool isBelow(const QObject* object, const QObject* root)
{
    for (const QObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

} // namespace

void playSE(const QString& seName)
{
    if (SoundManager* sound = SoundManager::Instance()) try {
            sound->PlaySE(seName);
        } catch (const ArgumentException& e) {
            reportMissing(e);
        }
}

void playBGM(const QString& bgmName, bool loop)
{
    if (SoundManager* sound = SoundManager::Instance()) try {
            sound->PlayBGM(bgmName, loop);
        } catch (const ArgumentException& e) {
            reportMissing(e);
        }
}

void bindClickSound(QAbstractButton* button, const QString& seName, ClickSoundKind kind)
{
    if (!button) return;
    // One connection per button, made by the first binding (so before the presenter wires
    // the button); which effect it plays is a property that a control's own effect may
    // overwrite, whichever binding came first.
    if (!button->property(kBound).toBool()) {
        button->setProperty(kBound, true);
        QPointer<QAbstractButton> b = button;
        QObject::connect(button, &QAbstractButton::clicked, button, [b] {
            if (b) playSE(b->property(kEffect).toString());
        });
    }
    if (kind == ClickSoundKind::Own || !button->property(kEffect).isValid()) button->setProperty(kEffect, seName);
}

void PlaySEOnEnable::onEnable()
{
    if (!when || when()) playSE(seName);
}

void ClickSounds::bindBelow(QObject* root)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) bindClickSound(b, seName);
}

void ClickSounds::awake()
{
    bindBelow(object());
    // Widgets are polished just before they are first shown: the moment to bind a button
    // that a template has added since.
    QCoreApplication::instance()->installEventFilter(this);
}

void ClickSounds::onDestroy() { QCoreApplication::instance()->removeEventFilter(this); }

bool ClickSounds::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish)
        if (auto* b = qobject_cast<QAbstractButton*>(watched); b && !b->property(kBound).toBool() && isBelow(b, object()))
            bindClickSound(b, seName);
    return false;
}

bool MuteSwitch::stored()
{
    platform::SettingsStore* settings = platform::services().settings;
    return settings && settings->getInt(QString::fromLatin1(Key), 0) != 0;
}

void MuteSwitch::awake()
{
    if (!button) return;
    button->setCheckable(true);
    const bool muted = stored();
    button->setChecked(muted);
    apply(muted);
    button->setProperty(kBound, true); // its own sound below, not the tap
    connect(button, &QAbstractButton::toggled, this, [this](bool muted) {
        apply(muted);
        if (platform::SettingsStore* settings = platform::services().settings) {
            settings->setInt(QString::fromLatin1(Key), muted ? 1 : 0);
            settings->save();
        }
        // Turning the sound on answers with a tap, so the player hears that it is back.
        if (!muted) playSE(QStringLiteral("tap"));
    });
}

void MuteSwitch::onEnable()
{
    // Another screen's switch may have changed the setting meanwhile.
    if (!button || button->isChecked() == stored()) return;
    const QSignalBlocker quiet(button);
    button->setChecked(stored());
    apply(stored());
}

void MuteSwitch::apply(bool muted)
{
    if (platform::Audio* audio = platform::services().audioOutput()) audio->setMuted(muted);
    button->setText(muted ? QStringLiteral("♪ オフ") : QStringLiteral("♪ オン"));
    button->setAccessibleName(muted ? QStringLiteral("サウンドをオンにする") : QStringLiteral("サウンドをオフにする"));
}
