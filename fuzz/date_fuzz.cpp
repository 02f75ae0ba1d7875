// The stored-date reader on arbitrary text, under the locales the game runs in: it never
// crashes, and whatever it accepts reads back to the same moment.
#include <QLocale>
#include <cstdint>
#include <cstdlib>

#include "model/SaveDataManager.h"
#include "services/doubles/HeadlessEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::HeadlessEngine::get();
    static const QLocale locales[] = {QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        const QDateTime parsed = SaveDataManager::ParseDateTime(text);
        if (parsed.isValid() && SaveDataManager::ParseDateTime(SaveDataManager::FormatDateTime(parsed)) != parsed)
            std::abort();
    }
    return 0;
}
