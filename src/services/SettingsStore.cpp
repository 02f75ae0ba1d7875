#include "SettingsStore.h"

namespace platform {

std::optional<int> storedInt(const QVariant& value)
{
    if (value.typeId() == QMetaType::Int) return value.toInt();
    // QString::toInt refuses what does not fit in 32 bits; a conversion through a wider
    // integer would cut 99999999999 down to 1215752191.
    bool ok = false;
    const int i = value.toString().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(i) : std::nullopt;
}

int storedIntIn(const QHash<QString, QVariant>& values, const QString& key, int fallback)
{
    const auto it = values.constFind(key);
    return it == values.constEnd() ? fallback : storedInt(*it).value_or(fallback);
}

QString storedStringIn(const QHash<QString, QVariant>& values, const QString& key, const QString& fallback)
{
    const auto it = values.constFind(key);
    return it == values.constEnd() ? fallback : it->toString();
}

} // namespace platform
