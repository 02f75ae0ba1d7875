#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include "services/SettingsStore.h"

namespace platform {

// On an INI file that QSettings reads and writes too. A save takes the file's lock
// ("<file>.lock", the one QSettings takes) for a bounded time, merges the file as it is now
// with this store's unsaved writes, and replaces the file atomically: a crash while saving
// leaves either the old or the new contents. An unreadable file reads as empty.
//
// The file is read and written here rather than through QSettings because QSettings keeps
// one cache of each file for the whole process: the values of a save that failed stay in
// it and every later QSettings on that file reads them as if they were stored, and its
// lock waits without limit for a lock file that cannot be removed.
//
// A file in UTF-16 (an editor's "Unicode") reads as well as our UTF-8. A file in no encoding
// we read is kept beside ours before a save replaces it. A save writes through a symbolic
// link only to a regular file, and fails for anything else in the file's place.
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
    // How old an empty lock file (no holder written in it) must be to count as left behind.
    static constexpr int kEmptyLockStaleMs = 500;

    // The INI text of these values, and the values of an INI text (as QSettings writes and
    // reads them: [General] holds the keys without a group, other groups prefix theirs).
    static QByteArray toIni(const QHash<QString, QVariant>& values);
    static QHash<QString, QVariant> fromIni(const QByteArray& text);

protected:
    bool saveNow() override;

private:
    void set(const QString& key, const QVariant& value);
    QHash<QString, QVariant> readFile() const;
    // Before a save replaces a file we cannot read, a copy of it beside it ("<file>.unreadable");
    // false when that copy cannot be made (the save then does not happen).
    bool keepUnreadableFile() const;

    QString path_;
    QHash<QString, QVariant> values_;
    // Written or removed since the last save that succeeded.
    QHash<QString, QVariant> pending_;
    QSet<QString> removed_;
};

} // namespace platform
