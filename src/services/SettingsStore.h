#pragma once
#include <QHash>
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

// The moments the game stores lie at most a day ahead of the clock (the end of the ad-free
// day). One further ahead comes from a clock set back since (a fast clock corrected) or an
// edited file: it is read as a day ahead, and kept so at the next save. No correction costs
// the player the day, and no edit gives more than one.
constexpr qint64 kStoredTimeMaxAheadMs = 24 * 60 * 60 * 1000LL;

// A stored integer as text: a whole number in the 32-bit range, else nothing.
std::optional<int> storedInt(const QVariant& value);

// How every store reads its values: a stored int that is no whole number of 32 bits reads
// as the fallback, as does a missing key.
int storedIntIn(const QHash<QString, QVariant>& values, const QString& key, int fallback);
QString storedStringIn(const QHash<QString, QVariant>& values, const QString& key, const QString& fallback);

} // namespace platform
