#include "FileSettingsStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace platform {

namespace {

// No settings file of ours comes near this size: of a larger one (something appended to
// it) only the lines within it are read, so that the values at its top are kept rather than
// lost with the rest at the next save.
constexpr qint64 kMaxFileBytes = 1 << 20;

bool isKeyChar(QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; }

QString escapedKey(const QString& key)
{
    QString out;
    for (const QChar c : key) {
        if (isKeyChar(c) || c == u'_' || c == u'-' || c == u'.')
            out += c;
        else if (c == u'/')
            out += u'\\'; // QSettings' group separator inside a key
        else if (c.unicode() < 0x100)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%U%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

uint hexValue(QChar c) { return c <= u'9' ? uint(c.unicode() - '0') : uint((c.unicode() | 0x20) - 'a' + 10); }

// `digits` hex digits of `text` from `at`, or nothing.
std::optional<char16_t> hexCode(QStringView text, qsizetype at, int digits)
{
    if (at + digits > text.size()) return std::nullopt;
    uint code = 0;
    for (int k = 0; k < digits; ++k) {
        if (!isHexDigit(text[at + k])) return std::nullopt;
        code = code * 16 + hexValue(text[at + k]);
    }
    return char16_t(code);
}

QString unescapedKey(QStringView key)
{
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        if (c == u'%') {
            if (const auto wide = key.sliced(i + 1).startsWith(u'U') ? hexCode(key, i + 2, 4) : std::nullopt) {
                out += QChar(*wide);
                i += 5;
                continue;
            }
            if (const auto narrow = hexCode(key, i + 1, 2)) {
                out += QChar(*narrow);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Always quoted, so that commas, semicolons and blanks at either end stay part of it.
QString escapedString(const QString& value)
{
    QString out = QStringLiteral("\"");
    if (value.startsWith(u'@')) out += u'@'; // a leading @ marks QSettings' typed values
    bool escapeNextHex = false;
    for (const QChar c : value) {
        const bool afterHexEscape = escapeNextHex;
        escapeNextHex = false;
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); continue;
        case '\\': out += QStringLiteral("\\\\"); continue;
        case '\n': out += QStringLiteral("\\n"); continue;
        case '\r': out += QStringLiteral("\\r"); continue;
        case '\t': out += QStringLiteral("\\t"); continue;
        default: break;
        }
        // A \x escape takes every hex digit that follows it, so a digit right after one is
        // escaped too.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (afterHexEscape && isHexDigit(c))) {
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
            escapeNextHex = true;
        } else {
            out += c;
        }
    }
    return out + u'"';
}

QChar namedEscape(QChar c)
{
    switch (c.unicode()) {
    case 'a': return QChar(0x07);
    case 'b': return QChar(0x08);
    case 'f': return QChar(0x0C);
    case 'n': return QChar(0x0A);
    case 'r': return QChar(0x0D);
    case 't': return QChar(0x09);
    case 'v': return QChar(0x0B);
    case '"':
    case '\'':
    case '?':
    case '\\': return c;
    default: return QChar();
    }
}

// A value as QSettings writes it: quoted parts, backslash escapes, commas between the
// items of a list outside quotes, blanks around items dropped.
QVariant unescapedValue(QStringView text)
{
    QStringList items;
    QString item;
    QString trailingBlanks; // unquoted blanks, kept only if more of the item follows
    bool quoted = false;
    auto append = [&](QChar c) {
        item += trailingBlanks;
        trailingBlanks.clear();
        item += c;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            if (const QChar named = namedEscape(next); !named.isNull()) {
                append(named);
            } else if (next == u'x') {
                uint code = 0;
                while (i + 1 < text.size() && isHexDigit(text[i + 1])) code = code * 16 + hexValue(text[++i]);
                append(QChar(char16_t(code)));
            } else if (next >= u'0' && next <= u'7') {
                uint code = uint(next.unicode() - '0');
                while (i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'7') code = code * 8 + uint(text[++i].unicode() - '0');
                append(QChar(char16_t(code)));
            } else {
                append(next);
            }
        } else if (c == u'"') {
            quoted = !quoted;
            item += trailingBlanks;
            trailingBlanks.clear();
        } else if (!quoted && c == u',') {
            items.append(item);
            item.clear();
            trailingBlanks.clear();
        } else if (!quoted && c.isSpace()) {
            if (!item.isEmpty()) trailingBlanks += c;
        } else {
            append(c);
        }
    }
    items.append(item);
    if (items.size() > 1) return items;
    QString value = items.front();
    if (value.startsWith(QLatin1String("@@"))) return value.mid(1);
    if (value == QLatin1String("@Invalid()")) return {};
    return value;
}

// The file's text, or nothing when it is in no encoding we read. We write UTF-8; an editor
// may have saved it as UTF-16 (Windows' "Unicode"), with or without its byte-order mark, and
// its values are read all the same.
std::optional<QString> decodedText(const QByteArray& bytes)
{
    auto decoded = [&bytes](QStringDecoder::Encoding encoding) -> std::optional<QString> {
        QStringDecoder decode(encoding);
        QString text = decode(bytes);
        if (decode.hasError()) return std::nullopt;
        return text;
    };
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return decoded(QStringDecoder::Utf16);
    // Without a mark, the zero bytes of ASCII text in UTF-16 tell it and its byte order.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0) {
        qsizetype evenZeros = 0, oddZeros = 0;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            evenZeros += bytes[i] == 0;
            oddZeros += bytes[i + 1] == 0;
        }
        const qsizetype units = bytes.size() / 2;
        if (oddZeros * 2 > units && evenZeros == 0) return decoded(QStringDecoder::Utf16LE);
        if (evenZeros * 2 > units && oddZeros == 0) return decoded(QStringDecoder::Utf16BE);
    }
    return decoded(QStringDecoder::Utf8);
}

} // namespace

QByteArray FileSettingsStore::toIni(const QHash<QString, QVariant>& values)
{
    QStringList keys = values.keys();
    keys.sort();
    QString text = QStringLiteral("[General]\n");
    for (const QString& key : keys) {
        const QVariant& v = values[key];
        QString value;
        if (v.typeId() == QMetaType::Int)
            value = QString::number(v.toInt());
        else if (v.typeId() == QMetaType::QStringList)
            value = [&] {
                QStringList parts;
                for (const QString& s : v.toStringList()) parts.append(escapedString(s));
                return parts.join(QLatin1String(", "));
            }();
        else if (const QString s = v.toString(); !s.isEmpty())
            value = escapedString(s);
        text += escapedKey(key) + u'=' + value + u'\n';
    }
    return text.toUtf8();
}

QHash<QString, QVariant> FileSettingsStore::fromIni(const QByteArray& bytes)
{
    QHash<QString, QVariant> values;
    QString text = decodedText(bytes).value_or(QString::fromUtf8(bytes));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = unescapedKey(line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed());
            section = name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : name;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = unescapedKey(line.first(eq).trimmed());
        if (key.isEmpty()) continue;
        const QVariant value = unescapedValue(line.sliced(eq + 1).trimmed());
        const QString full = section.isEmpty() ? key : section + u'/' + key;
        if (value.isValid())
            values.insert(full, value);
        else
            values.remove(full);
    }
    return values;
}

FileSettingsStore::FileSettingsStore(const QString& path) : path_(path), values_(readFile()) {}

QHash<QString, QVariant> FileSettingsStore::readFile() const
{
    QFile file(path_);
    if (!QFileInfo(path_).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    // Read as one piece of the open file's size: reading up to the limit would take a buffer
    // of the limit's size for a file of a few hundred bytes, at every start and every save.
    QByteArray bytes = file.read(std::min(file.size(), kMaxFileBytes));
    // The line cut at the limit could read as another value (a count cut short).
    if (!file.atEnd()) bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return fromIni(bytes);
}

bool FileSettingsStore::keepUnreadableFile() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return true; // none yet
    if (decodedText(file.read(kMaxFileBytes))) return true;
    // Text in no encoding we read (an editor's legacy code page): what it held cannot be
    // carried over, so it is kept beside ours, once, before ours replaces it.
    const QString copy = path_ + QStringLiteral(".unreadable");
    return QFileInfo::exists(copy) || QFile::copy(path_, copy);
}

int FileSettingsStore::getInt(const QString& key, int fallback) const { return storedIntIn(values_, key, fallback); }
QString FileSettingsStore::getString(const QString& key, const QString& fallback) const
{
    return storedStringIn(values_, key, fallback);
}

void FileSettingsStore::set(const QString& key, const QVariant& value)
{
    values_.insert(key, value);
    pending_.insert(key, value);
    removed_.remove(key);
}

void FileSettingsStore::deleteKey(const QString& key)
{
    values_.remove(key);
    pending_.remove(key);
    removed_.insert(key);
}

void FileSettingsStore::reload()
{
    QHash<QString, QVariant> values = readFile();
    for (const QString& key : std::as_const(removed_)) values.remove(key);
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) values.insert(it.key(), it.value());
    values_ = std::move(values);
}

bool FileSettingsStore::saveNow()
{
    // The lock that QSettings takes around its writes, so that a writer of that kind and
    // this store never interleave. A lock held by a live process is waited for a moment;
    // one that is no file (a folder of that name) can never be taken.
    // A folder that cannot be written fails at once (a stale lock left in it could not be
    // removed either, and would be waited for in vain).
    const QString lockPath = path_ + QStringLiteral(".lock");
    if (!QFileInfo(QFileInfo(path_).absolutePath()).isWritable()) return false;
    // Written through a link only to a regular file: the new file is renamed over what the
    // link names, which for a device node (a link to /dev/null, say) would replace the node.
    // The same for a FIFO or a device in the file's own place.
    if (const QFileInfo target(path_); (target.exists() || target.isSymLink()) && !target.isFile()) return false;
    if (const QFileInfo lockInfo(lockPath); lockInfo.exists() && !lockInfo.isFile()) return false;
    // A lock file is written the moment it is made. An empty one a moment old was left by a
    // process killed in between, and names no holder: the lock would take it for a live
    // one for half a minute, and every save until then would fail.
    auto removeLeftEmptyLock = [&lockPath] {
        const QFileInfo lockInfo(lockPath);
        if (lockInfo.isFile() && lockInfo.size() == 0 && lockInfo.lastModified().msecsTo(QDateTime::currentDateTime()) > kEmptyLockStaleMs)
            QFile::remove(lockPath);
    };
    QLockFile lock(lockPath);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        removeLeftEmptyLock();
        if (lock.tryLock(50)) break;
        if (waited.elapsed() >= kLockWaitMs) return false;
    }

    // Merged with the file as it is now: another writer's keys are kept.
    reload();
    if (!keepUnreadableFile()) return false;
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toIni(values_);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) return false;
    pending_.clear();
    removed_.clear();
    return true;
}

} // namespace platform
