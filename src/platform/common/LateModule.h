#pragma once
// How the sound module is loaded: the program opens it with QLibrary the first time it is
// wanted, from beside the binary (the build tree) or from the game's modules folder once
// installed, and keeps it loaded until the process ends.
#include <QString>
#include <QStringList>
#include <QtGlobal>

// An entry point's name as a string (its version is part of the name).
#define ODDWORD_STRINGIFY_(name) #name
#define ODDWORD_STRINGIFY(name) ODDWORD_STRINGIFY_(name)

namespace platform {

// Where the module `file` is looked for, in order, for a program in `binaryDir`: beside it,
// then in the program's modules folder once installed.
QStringList moduleCandidates(const QString& binaryDir, const QString& file);

// The entry point `symbol` of the first of `paths` that exists and exports it; null when none
// does, with why each candidate that exists failed appended to `problems`. The module found
// is never unloaded: the code it hands out runs until the process ends.
QFunctionPointer moduleEntry(const QStringList& paths, const char* symbol, QStringList& problems);

} // namespace platform
