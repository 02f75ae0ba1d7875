#include "SoundManager.h"

#include <algorithm>

#include "services/AudioComponents.h"

using platform::AudioPlayer;
using platform::AudioStream;

void SoundManager::awake()
{
    // A manager brought in later (say by another scene's layout) leaves the music to the
    // one that is already playing it.
    if (Instance() != this) {
        engine::destroy(this);
        return;
    }
    engine::Engine::instance().dontDestroyOnLoad(object());

    const auto listeners = engine::Engine::instance().findComponents<platform::AudioListener>();
    if (std::none_of(listeners.begin(), listeners.end(), [](const platform::AudioListener* l) { return l->isEnabled(); }))
        engine::addComponent<platform::AudioListener>(object());

    bgmSource = engine::addComponent<AudioPlayer>(object(), AudioStream::Music);
    seSources.clear();
    bgmDict.clear();
    seDict.clear();
    // The first clip of a name wins; later ones of the same name are skipped.
    for (const auto& clip : BGMList)
        if (clip && !bgmDict.contains(clip->name())) bgmDict.insert(clip->name(), clip);
    for (const auto& clip : SEList)
        if (clip && !seDict.contains(clip->name())) seDict.insert(clip->name(), clip);
}

void SoundManager::PlaySE(const QString& seName)
{
    const platform::AudioClipPtr clip = seDict.value(seName);
    if (!clip) throw ArgumentException(seName + QStringLiteral(" not found"), QStringLiteral("seName"));

    AudioPlayer* player = nullptr;
    for (AudioPlayer* p : seSources)
        if (!p->isPlaying()) {
            player = p;
            break;
        }
    if (!player) {
        // Every player is busy: grow the pool, but never beyond MaxSE; a burst of
        // effects past that drops the new one and lets the others finish.
        if (seSources.size() >= MaxSE) return;
        player = engine::addComponent<AudioPlayer>(object(), AudioStream::Effect);
        seSources.append(player);
    }
    player->setClip(clip);
    player->play();
}

void SoundManager::StopSE()
{
    for (AudioPlayer* p : seSources) p->stop();
}

void SoundManager::PlayBGM(const QString& bgmName, bool loop)
{
    const platform::AudioClipPtr clip = bgmDict.value(bgmName);
    if (!clip) throw ArgumentException(bgmName + QStringLiteral(" not found"), QStringLiteral("bgmName"));
    // The clip that is set stays as it is, even when it has ended by itself.
    if (bgmSource->clip() == clip) return;
    bgmSource->stop();
    bgmSource->setClip(clip);
    bgmSource->play();
    bgmSource->setLoop(loop);
}

void SoundManager::StopBGM()
{
    if (!bgmSource) return; // a manager that removed itself holds no player
    bgmSource->stop();
    bgmSource->setClip(nullptr);
}
