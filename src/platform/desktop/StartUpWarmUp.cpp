#include "StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetrics>

#include "screens/ui/Style.h"

namespace platform {

StartUpWarmUp::StartUpWarmUp(const QString& fontDir)
    : fonts_([dir = fontDir.toLocal8Bit(), application = application_.get_future()]() mutable {
          FcInit();
          // Missing or empty, it adds nothing; the game then draws with the system's fonts.
          if (!dir.isEmpty()) FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir.constData()));
          if (!application.get()) return;
          // Measuring a text in the game's font fills the font database and asks for the
          // fallback fonts of each script the text holds; size and weight do not matter to
          // either.
          QFont font;
          font.setFamilies(ui::fontFamilies());
          font.setPixelSize(20);
          QFontMetrics(font).horizontalAdvance(QStringLiteral("Aa1 、あア字"));
      })
{
}

void StartUpWarmUp::release(bool withApplication)
{
    if (released_) return;
    released_ = true;
    application_.set_value(withApplication);
}

void StartUpWarmUp::applicationReady() { release(true); }

void StartUpWarmUp::waitForFonts()
{
    if (!fonts_.joinable()) return;
    release(false); // without the application by now, Qt's part is left to the main thread
    fonts_.join();
}

StartUpWarmUp::~StartUpWarmUp()
{
    waitForFonts();
}

} // namespace platform
