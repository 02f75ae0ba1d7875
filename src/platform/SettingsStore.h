#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace platform {

// The persistent key-value store: integers and texts by key. Writes are kept in memory
// until save(), which makes them durable.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool hasKey(const QString& key) const = 0;
    virtual int getInt(const QString& key, int fallback = 0) const = 0;
    virtual QString getString(const QString& key, const QString& fallback = {}) const = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void deleteKey(const QString& key) = 0;
    virtual void save() = 0;
};

// On an INI file through QSettings. The file is replaced atomically on save, so a crash
// while saving leaves either the old or the new contents; an unreadable file reads as empty.
class FileSettingsStore final : public SettingsStore {
public:
    explicit FileSettingsStore(const QString& path);
    ~FileSettingsStore() override;
    bool hasKey(const QString& key) const override;
    int getInt(const QString& key, int fallback = 0) const override;
    QString getString(const QString& key, const QString& fallback = {}) const override;
    void setInt(const QString& key, int value) override;
    void setString(const QString& key, const QString& value) override;
    void deleteKey(const QString& key) override;
    void save() override;
    QString path() const;

private:
    std::unique_ptr<QSettings> settings_;
};

// In memory, for tests; counts writes and saves.
class MemorySettingsStore final : public SettingsStore {
public:
    bool hasKey(const QString& key) const override { return values_.contains(key); }
    int getInt(const QString& key, int fallback = 0) const override;
    QString getString(const QString& key, const QString& fallback = {}) const override;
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
    void save() override { ++saves; }

    int writes = 0;
    int saves = 0;

private:
    QHash<QString, QVariant> values_;
};

} // namespace platform
