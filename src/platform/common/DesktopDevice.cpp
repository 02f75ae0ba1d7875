/*
 * Maps a Qt locale to one fixed English word through a single switch on its language, looking at
 * the script for Chinese alone. It keeps no state: DesktopDevice::systemLanguage() passes in the
 * system locale afresh on each call.
 */
#include "DesktopDevice.h"

namespace platform {

QString languageWord(const QLocale& locale)
{
    // The territory plays no part here: de_AT and de_DE both give "German", pt_BR and pt_PT both
    // "Portuguese".
    switch (locale.language()) {
    case QLocale::Afrikaans: return "Afrikaans";
    case QLocale::Arabic: return "Arabic";
    case QLocale::Basque: return "Basque";
    case QLocale::Belarusian: return "Belarusian";
    case QLocale::Bulgarian: return "Bulgarian";
    case QLocale::Catalan: return "Catalan";
    case QLocale::Chinese:
        // Qt derives the script from the territory when a locale names none, so zh_TW ends as
        // "ChineseTraditional"; a script that is neither of these two gets the plain word.
        if (locale.script() == QLocale::SimplifiedChineseScript) return "ChineseSimplified";
        if (locale.script() == QLocale::TraditionalChineseScript) return "ChineseTraditional";
        return "Chinese";
    case QLocale::Czech: return "Czech";
    case QLocale::Danish: return "Danish";
    case QLocale::Dutch: return "Dutch";
    case QLocale::English: return "English";
    case QLocale::Estonian: return "Estonian";
    case QLocale::Faroese: return "Faroese";
    case QLocale::Finnish: return "Finnish";
    case QLocale::French: return "French";
    case QLocale::German: return "German";
    case QLocale::Greek: return "Greek";
    case QLocale::Hebrew: return "Hebrew";
    case QLocale::Hungarian: return "Hungarian";
    case QLocale::Icelandic: return "Icelandic";
    case QLocale::Indonesian: return "Indonesian";
    case QLocale::Italian: return "Italian";
    case QLocale::Japanese: return "Japanese";
    case QLocale::Korean: return "Korean";
    case QLocale::Latvian: return "Latvian";
    case QLocale::Lithuanian: return "Lithuanian";
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk: return "Norwegian";
    case QLocale::Polish: return "Polish";
    case QLocale::Portuguese: return "Portuguese";
    case QLocale::Romanian: return "Romanian";
    case QLocale::Russian: return "Russian";
    // Three languages share one word, so the result cannot be turned back into the locale's
    // language.
    case QLocale::Serbian:
    case QLocale::Croatian:
    case QLocale::Bosnian: return "SerboCroatian";
    case QLocale::Slovak: return "Slovak";
    case QLocale::Slovenian: return "Slovenian";
    case QLocale::Spanish: return "Spanish";
    case QLocale::Swedish: return "Swedish";
    case QLocale::Thai: return "Thai";
    case QLocale::Turkish: return "Turkish";
    case QLocale::Ukrainian: return "Ukrainian";
    case QLocale::Vietnamese: return "Vietnamese";
    // A language without a case, such as that of QLocale::c(), ends here, so the result is never
    // empty.
    default: return "Unknown";
    }
}

} // namespace platform
