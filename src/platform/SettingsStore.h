#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <limits>
#include <optional>

namespace platform {

// The persistent key-value store: integers and texts by key. Writes are kept in memory
// until save(), which makes them durable.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool hasKey(const QString& key) const = 0;
    // The stored integer; text that is not a whole number in the 32-bit range reads as
    // `fallback`.
    virtual int getInt(const QString& key, int fallback = 0) const = 0;
    virtual QString getString(const QString& key, const QString& fallback = {}) const = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void deleteKey(const QString& key) = 0;
    // True when every write so far has reached persistent storage. On false the writes
    // stay in memory (this run still sees them) and go with the next save that succeeds.
    bool save() { return saved(saveNow()); }
    // Reads the stored values anew, keeping the writes not saved yet: for a value that
    // another process may have changed since, such as a counter about to be raised.
    virtual void reload() {}

    // A count kept in the store: a whole number from 0 up; anything else reads as 0.
    int getCount(const QString& key) const
    {
        const int n = getInt(key, 0);
        return n < 0 ? 0 : n;
    }
    // Raises a stored count by one and saves: re-read first, so that a raise by another
    // process is not lost; it stays at the largest integer once there. False when the save
    // failed.
    bool incrementCount(const QString& key)
    {
        reload();
        const int n = getCount(key);
        setInt(key, n == std::numeric_limits<int>::max() ? n : n + 1);
        return save();
    }

    // Saves that failed in this run, and a call after each one: whoever tells the player.
    int failedSaves() const { return failedSaves_; }
    std::function<void()> onSaveFailed;

protected:
    virtual bool saveNow() = 0;

private:
    bool saved(bool ok)
    {
        if (!ok) {
            ++failedSaves_;
            if (onSaveFailed) onSaveFailed();
        }
        return ok;
    }
    int failedSaves_ = 0;
};

// On an INI file that QSettings reads and writes too. A save takes the file's lock
// ("<file>.lock", the one QSettings takes) for a bounded time, merges the file as it is now
// with this store's unsaved writes, and replaces the file atomically: a crash while saving
// leaves either the old or the new contents. An unreadable file reads as empty.
//
// The file is read and written here rather than through QSettings because QSettings keeps
// one cache of each file for the whole process: the values of a save that failed stay in
// it and every later QSettings on that file reads them as if they were stored, and its
// lock waits without limit for a lock file that cannot be removed.
class FileSettingsStore final : public SettingsStore {
public:
    explicit FileSettingsStore(const QString& path);
    bool hasKey(const QString& key) const override { return values_.contains(key); }
    int getInt(const QString& key, int fallback = 0) const override;
    QString getString(const QString& key, const QString& fallback = {}) const override;
    void setInt(const QString& key, int value) override { set(key, value); }
    void setString(const QString& key, const QString& value) override { set(key, value); }
    void deleteKey(const QString& key) override;
    void reload() override;
    QString path() const { return path_; }

    // How long a save waits for a lock that another process holds.
    static constexpr int kLockWaitMs = 2000;

    // The INI text of these values, and the values of an INI text (as QSettings writes and
    // reads them: [General] holds the keys without a group, other groups prefix theirs).
    static QByteArray toIni(const QHash<QString, QVariant>& values);
    static QHash<QString, QVariant> fromIni(const QByteArray& text);

protected:
    bool saveNow() override;

private:
    void set(const QString& key, const QVariant& value);
    QHash<QString, QVariant> readFile() const;

    QString path_;
    QHash<QString, QVariant> values_;
    // Written or removed since the last save that succeeded.
    QHash<QString, QVariant> pending_;
    QSet<QString> removed_;
};

// In memory, for tests; counts writes and saves. With failSaves set, saves fail as on a
// full or read-only disk.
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

// The moments the game stores lie at most a day ahead of the clock (the end of the ad-free
// day). One further ahead, by more than a minute for clock corrections, comes from a clock
// set back since or an edited file, and is read as if none were stored.
constexpr qint64 kStoredTimeMaxAheadMs = (24 * 60 + 1) * 60 * 1000LL;

// A stored integer as text: a whole number in the 32-bit range, else nothing.
std::optional<int> storedInt(const QVariant& value);

} // namespace platform
