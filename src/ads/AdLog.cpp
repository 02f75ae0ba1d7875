/*
 * Writes ad SDK events to the engine's log as fixed lines, and turns reward amounts into text that
 * does not depend on the locale.
 */
#include "AdLog.h"

#include <charconv>

#include "engine/Engine.h"

namespace ads {

void logLoaded() { engine::Engine::log(QStringLiteral("HandleAdLoaded event received")); }
void logFailedToLoad(const QString& message)
{
    engine::Engine::log(QStringLiteral("HandleFailedToReceiveAd event received with message: ") + message);
}
void logOpened() { engine::Engine::log(QStringLiteral("HandleAdOpened event received")); }
void logClosed() { engine::Engine::log(QStringLiteral("HandleAdClosed event received")); }

QString amountText(double amount)
{
    char buffer[64];
    // No terminator is written, hence the explicit length below; 10.0 gives "10".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace ads
