#pragma once
// The sound output of the desktop and headless platforms is ALSA with a small mixer of its own, built as a module of its
// own (AlsaAudio.cpp, linked against libasound and libvorbisfile) that the program opens the first time a
// sound is wanted. Linked into the program, those libraries would load before main; opened
// after the first picture, nobody waits for them. Without the module, without its libraries
// on the machine, or without a sound device, the game plays silently.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "LateModule.h"
#include "services/Audio.h"

namespace platform {

// What the module exports, under the name kAudioModuleEntry: the ALSA output on the system's
// audio device, or on the device ODDWORD_AUDIO_DEVICE names ("null": one that only keeps
// time, as the tests run it); null when no device opens (or an output is open already: the game has one
// set of voices per process). The caller owns it.
using AudioModuleEntry = Audio* (*)(std::function<double()> clock);
// The entry's name carries the version of what crosses between program and module (the
// Audio interface and this signature). Raise it with any change to either: a module left
// over from another build then offers no entry by this name, and the game plays silently
// instead of calling into a table that no longer matches.
#define ODDWORD_AUDIO_MODULE_ENTRY oddwordOpenAudio_v2
inline constexpr char kAudioModuleEntry[] = ODDWORD_STRINGIFY(ODDWORD_AUDIO_MODULE_ENTRY);

// Where the module is looked for, in order, for a program in `binaryDir`: beside it (the
// build tree), then in the program's library folder once installed.
QStringList audioModuleCandidates(const QString& binaryDir);

// The output from the first of `modules` that loads; a SilentAudio on `clock` (seconds of a
// real-time clock) when none loads or its output does not open. Either way one line says
// why it is silent.
std::unique_ptr<Audio> openAudioFrom(const QStringList& modules, std::function<double()> clock);

// The same with the module looked for where the running program's is.
std::unique_ptr<Audio> openAudio(std::function<double()> clock);

} // namespace platform
