#include "StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <QFont>
#include <QFontMetrics>

#include "screens/ui/Style.h"

namespace platform {

namespace {
// Keeps `thread` off the processor the calling thread runs on. The scheduler tends to queue
// a thread just made on its maker's processor, where it waited a millisecond or two and then
// took the main thread's place for as long again, in the middle of the application object's
// start: the two ran one after the other instead of side by side. With one processor allowed
// there is nothing to choose.
void keepOffThisProcessor(std::thread& thread)
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}
} // namespace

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
    keepOffThisProcessor(fonts_);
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
