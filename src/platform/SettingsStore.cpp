/*
 * Keeps integers and texts by key, either through QSettings on an INI file or in a hash in memory.
 * Both integer getters go through toInt, so a missing key and a value that does not convert give
 * the caller's fallback alike.
 */
#include "SettingsStore.h"

#include <QSettings>

namespace platform {

namespace {
int toInt(const QVariant& v, int fallback)
{
    // An INI file hands numbers back as text, so "12" has to read as 12. toInt() returns 0 on
    // failure, and only ok tells that from a stored 0.
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : fallback;
}
} // namespace

FileSettingsStore::FileSettingsStore(const QString& path) : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
    // A save that cannot replace the file as a whole then fails rather than writing over it in
    // place.
    settings_->setAtomicSyncRequired(true);
}

FileSettingsStore::~FileSettingsStore() = default;

bool FileSettingsStore::hasKey(const QString& key) const { return settings_->contains(key); }

int FileSettingsStore::getInt(const QString& key, int fallback) const
{
    return settings_->contains(key) ? toInt(settings_->value(key), fallback) : fallback;
}

QString FileSettingsStore::getString(const QString& key, const QString& fallback) const
{
    return settings_->contains(key) ? settings_->value(key).toString() : fallback;
}

void FileSettingsStore::setInt(const QString& key, int value) { settings_->setValue(key, value); }
void FileSettingsStore::setString(const QString& key, const QString& value) { settings_->setValue(key, value); }
void FileSettingsStore::deleteKey(const QString& key) { settings_->remove(key); }
void FileSettingsStore::save() { settings_->sync(); }
QString FileSettingsStore::path() const { return settings_->fileName(); }

int MemorySettingsStore::getInt(const QString& key, int fallback) const
{
    auto it = values_.constFind(key);
    return it == values_.constEnd() ? fallback : toInt(*it, fallback);
}

QString MemorySettingsStore::getString(const QString& key, const QString& fallback) const
{
    auto it = values_.constFind(key);
    return it == values_.constEnd() ? fallback : it->toString();
}

} // namespace platform
