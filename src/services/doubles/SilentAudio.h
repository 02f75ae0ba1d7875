#pragma once
#include <vector>

#include "services/Audio.h"

namespace platform {

// Plays nothing but keeps time: a clip ends after its length on the given clock (seconds,
// a real-time clock), a looping one plays until stopped. Without a clock clips end only
// when finished by hand. The fallback where no audio device opens, and the test double.
class SilentAudio final : public Audio {
public:
    explicit SilentAudio(std::function<double()> clock = {});
    ~SilentAudio() override;

    std::unique_ptr<AudioVoice> createVoice(AudioStream stream) override;
    QString outputName() const override { return QStringLiteral("silent"); }

    // Ends every voice that plays the clip of that name, looping or not, as if it had
    // run out.
    void finish(const QString& clipName);
    // The voices created so far and not yet destroyed, of one stream.
    int voiceCount(AudioStream stream) const;
    // What plays now, as in started().
    QStringList playing() const;

    class Voice;

private:
    friend class Voice;

    std::vector<Voice*> voices_;
    Voice* music_ = nullptr;
};

} // namespace platform
