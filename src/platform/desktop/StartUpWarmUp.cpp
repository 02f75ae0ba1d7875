#include "StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {

StartUpWarmUp::StartUpWarmUp(const QString& fontDir)
    : fonts_([dir = fontDir.toLocal8Bit()] {
          FcInit();
          // Missing or empty, it adds nothing; the game then draws with the system's fonts.
          if (!dir.isEmpty()) FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.constData()));
      })
{
}

void StartUpWarmUp::waitForFonts()
{
    if (fonts_.joinable()) fonts_.join();
}

StartUpWarmUp::~StartUpWarmUp()
{
    waitForFonts();
}

} // namespace platform
