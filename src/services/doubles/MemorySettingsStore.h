#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

#include "services/SettingsStore.h"

namespace platform {

// In memory, for tests; counts writes and saves. With failSaves set, saves fail as on a
// full or read-only disk.
class MemorySettingsStore final : public SettingsStore {
public:
    bool hasKey(const QString& key) const override { return values_.contains(key); }
    int getInt(const QString& key, int fallback = 0) const override { return storedIntIn(values_, key, fallback); }
    QString getString(const QString& key, const QString& fallback = {}) const override { return storedStringIn(values_, key, fallback); }
    void setInt(const QString& key, int value) override
    {
        values_[key] = value;
        ++writes;
    }
    void setString(const QString& key, const QString& value) override
    {
        values_[key] = value;
        ++writes;
    }
    void deleteKey(const QString& key) override
    {
        values_.remove(key);
        ++writes;
    }

    int writes = 0;
    int saves = 0;
    bool failSaves = false;

protected:
    bool saveNow() override
    {
        ++saves;
        return !failSaves;
    }

private:
    QHash<QString, QVariant> values_;
};

} // namespace platform
