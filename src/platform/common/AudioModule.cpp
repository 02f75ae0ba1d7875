#include "AudioModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include "services/doubles/SilentAudio.h"

// The module's file name, and its folder as seen from the binary's once installed (both set
// by the build; these are the usual ones).
#ifndef ODDWORD_AUDIO_MODULE
#define ODDWORD_AUDIO_MODULE "oddword-alsa-audio.so"
#endif
#ifndef ODDWORD_MODULES_FROM_BIN
#define ODDWORD_MODULES_FROM_BIN "../lib/oddword/modules"
#endif

Q_LOGGING_CATEGORY(lcAudioModule, "oddword.audio", QtInfoMsg)

namespace platform {

QStringList audioModuleCandidates(const QString& binaryDir)
{
    const QDir bin(binaryDir);
    const QString file = QStringLiteral(ODDWORD_AUDIO_MODULE);
    return {bin.absoluteFilePath(file), QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(ODDWORD_MODULES_FROM_BIN "/") + file))};
}

std::unique_ptr<Audio> openAudioFrom(const QStringList& modules, std::function<double()> clock)
{
    QStringList problems;
    for (const QString& path : modules) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: the output's code lives in it until the process ends.
        QLibrary module(path);
        auto entry = reinterpret_cast<AudioModuleEntry>(module.resolve(kAudioModuleEntry));
        if (!entry) {
            problems.append(module.errorString());
            continue;
        }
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
