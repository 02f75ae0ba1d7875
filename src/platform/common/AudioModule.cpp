#include "AudioModule.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "services/doubles/SilentAudio.h"

// The module's file name (set by the build; this is the usual one).
#ifndef ODDWORD_AUDIO_MODULE
#define ODDWORD_AUDIO_MODULE "oddword-alsa-audio.so"
#endif

Q_LOGGING_CATEGORY(lcAudioModule, "oddword.audio", QtInfoMsg)

namespace platform {

QStringList audioModuleCandidates(const QString& binaryDir)
{
    return moduleCandidates(binaryDir, QStringLiteral(ODDWORD_AUDIO_MODULE));
}

std::unique_ptr<Audio> openAudioFrom(const QStringList& modules, std::function<double()> clock)
{
    QStringList problems;
    if (auto entry = reinterpret_cast<AudioModuleEntry>(moduleEntry(modules, kAudioModuleEntry, problems))) {
        if (Audio* audio = entry(clock)) return std::unique_ptr<Audio>(audio);
        // The module has said why, in one line; another copy of it would not do better.
        return std::make_unique<SilentAudio>(std::move(clock));
    }
    if (problems.isEmpty()) problems.append(QStringLiteral("%1 not found").arg(QStringLiteral(ODDWORD_AUDIO_MODULE)));
    qCInfo(lcAudioModule, "playing silently: %s", qPrintable(problems.join(QStringLiteral("; "))));
    return std::make_unique<SilentAudio>(std::move(clock));
}

std::unique_ptr<Audio> openAudio(std::function<double()> clock)
{
    return openAudioFrom(audioModuleCandidates(QCoreApplication::applicationDirPath()), std::move(clock));
}

} // namespace platform
