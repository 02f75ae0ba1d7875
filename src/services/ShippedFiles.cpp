/*
 * Keeps one process-wide lookup function and asks it for paths; setting another replaces it.
 */
#include "ShippedFiles.h"

namespace platform {

namespace {
ShippedFileLookup installedLookup = nullptr;
}

void setShippedFileLookup(ShippedFileLookup lookup) { installedLookup = lookup; }

QString shippedFile(const QString& relative) { return installedLookup ? installedLookup(relative) : QString(); }

} // namespace platform
