#pragma once
// The desktop's sound output is SDL_mixer, built as a module of its own (SdlAudio.cpp, linked
// against SDL and SDL_mixer) that the program opens the first time a sound is wanted. Linked
// into the program, those libraries with their codecs and sound-server clients would cost it
// some ten milliseconds before main; opened after the first picture, nobody waits for them.
// Without the module, or without SDL on the machine, the game plays silently.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "services/Audio.h"

namespace platform {

// What the module exports, under the name kAudioModuleEntry: the SDL_mixer output on the
// system's audio device, or on SDL's dummy driver when no device opens; null when neither
// opens (or an output is open already: SDL's audio opens once per process). The caller owns it.
using AudioModuleEntry = Audio* (*)(std::function<double()> clock);
// The entry's name carries the version of what crosses between program and module (the
// Audio interface and this signature). Raise it with any change to either: a module left
// over from another build then offers no entry by this name, and the game plays silently
// instead of calling into a table that no longer matches.
#define ODDWORD_AUDIO_MODULE_ENTRY oddwordOpenAudio_v1
#define ODDWORD_AUDIO_STRINGIFY_(name) #name
#define ODDWORD_AUDIO_STRINGIFY(name) ODDWORD_AUDIO_STRINGIFY_(name)
inline constexpr char kAudioModuleEntry[] = ODDWORD_AUDIO_STRINGIFY(ODDWORD_AUDIO_MODULE_ENTRY);

// Where the module is looked for, in order, for a program in `binaryDir`: beside it (the
// build tree), then in the program's library folder once installed.
QStringList audioModuleCandidates(const QString& binaryDir);

// The output from the first of `modules` that loads; a SilentAudio on `clock` (seconds of a
// real-time clock) when none loads or its output does not open.
std::unique_ptr<Audio> openAudioFrom(const QStringList& modules, std::function<double()> clock);

// The same with the module looked for where the running program's is.
std::unique_ptr<Audio> openAudio(std::function<double()> clock);

} // namespace platform
