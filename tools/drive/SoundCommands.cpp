// Sound in the driver. The game plays on the silent output, timed by the driver's manual
// clock, so what plays is the same on every run and no audio device is opened.
//
//   sound            the clips started since the last `sound`, " | "-joined
//                    ("bgm:title | se:tap"), empty when none
//   sound playing    what plays now, in the same form
//   sound muted      "on" or "off"
#include "Commands.h"
#include "services/Audio.h"
#include "services/doubles/SilentAudio.h"

namespace {

platform::Audio& audioOf(drive::Session& s)
{
    platform::Audio* audio = s.run().services().audioOutput();
    if (!audio) throw drive::Error(QStringLiteral("no audio output"));
    return *audio;
}

drive::LaunchHook silentOutput({.configure = [](platform::HeadlessOptions& o) { o.silentAudio = true; }});

drive::Command sound(QStringLiteral("sound"), [](drive::Session& s, const QString& args) -> QString {
    platform::Audio& audio = audioOf(s);
    const QString what = args.trimmed();
    if (what.isEmpty()) return audio.takeStarted().join(QStringLiteral(" | "));
    if (what == QLatin1String("playing")) {
        auto* silent = dynamic_cast<platform::SilentAudio*>(&audio);
        if (!silent) throw drive::Error(QStringLiteral("the output does not report what plays"));
        return silent->playing().join(QStringLiteral(" | "));
    }
    if (what == QLatin1String("muted")) return audio.isMuted() ? QStringLiteral("on") : QStringLiteral("off");
    throw drive::Error(QStringLiteral("usage: sound [playing|muted]"));
});

} // namespace
