#pragma once
// Background music and sound effects by clip name. One manager lives for the whole run;
// the scene layout gives it its clips and binds the screens' controls to its operations.
#include <QHash>
#include <QList>
#include <QString>
#include <stdexcept>

#include "engine/SingletonComponent.h"
#include "services/Audio.h"

namespace platform {
class AudioPlayer;
}

// A caller passed an argument that cannot be served: the message, and which parameter.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const QString& message, QString paramName)
        : std::invalid_argument(message.toStdString()), message_(message), paramName_(std::move(paramName))
    {
    }
    const QString& Message() const { return message_; }
    const QString& ParamName() const { return paramName_; }

private:
    QString message_;
    QString paramName_;
};

class SoundManager : public SingletonComponent<SoundManager> {
    Q_OBJECT
public:
    QList<platform::AudioClipPtr> BGMList; // set with the layout
    QList<platform::AudioClipPtr> SEList;  // set with the layout
    int MaxSE = 10;                        // most effect players at once

    // Plays the effect once; a new player is made only when every one is busy, and none
    // beyond MaxSE (then the effect is dropped). Unknown name: ArgumentException("seName").
    void PlaySE(const QString& seName);
    void StopSE();
    // Switches the music; the clip that is already set goes on untouched (loop included).
    // Unknown name: ArgumentException("bgmName").
    void PlayBGM(const QString& bgmName, bool loop);
    // Stops the music and forgets its clip, so that the next PlayBGM starts afresh.
    void StopBGM();

protected:
    void awake() override;

private:
    platform::AudioPlayer* bgmSource = nullptr;
    QList<platform::AudioPlayer*> seSources;
    QHash<QString, platform::AudioClipPtr> bgmDict;
    QHash<QString, platform::AudioClipPtr> seDict;
};
