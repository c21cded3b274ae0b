/*
 * Keeps one parsed copy of each application's INI file in a process-wide cache, keyed by file path
 * and guarded by one mutex. Every public call takes the lock and calls load(), which rereads the
 * file only when its stat stamp (modification time, size, inode) differs from the remembered one.
 * Write and Delete change the cached sections, then save() writes every non-empty section and
 * replaces the file through SafeFile, storing the new stamp. A failed save marks the store unsaved
 * so that a later equal Write still retries. The failure handler runs only after the lock is
 * released.
 */
#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringConverter>
#include <QVector>

#include "platform/files/SafeFile.h"

#include <cerrno>
#include <sys/stat.h>

using dateien::SafeFile;

namespace einstellungsspeicher {

namespace {

// Keys and section names are found through their case-folded form.
QString folded(const QString &name) { return name.toCaseFolded(); }

// Items in the order they came, found by their name without regard to case.
template <typename T, QString T::*Name>
struct Named {
    // Items stay in insertion order, which is also the order save() writes them.
    QVector<T> items;
    // Positions are indexes into items, so any removal shifts them and the whole index must be
    // rebuilt.
    QHash<QString, qsizetype> index; // folded name -> position in items

    T *find(const QString &name)
    {
        const auto it = index.constFind(folded(name));
        // The pointer goes into items and is invalid after any later findOrAdd that grows the
        // vector, or after a remove.
        return it == index.constEnd() ? nullptr : &items[*it];
    }
    // A new name goes to the end.
    T &findOrAdd(const QString &name)
    {
        QString f = folded(name);
        if (const auto it = index.constFind(f); it != index.constEnd())
            return items[*it];
        // items.size() taken before emplace_back is exactly the index the new item will get.
        index.insert(std::move(f), items.size());
        T &t = items.emplace_back();
        // Only the first spelling is stored; a later lookup in other case finds this item and
        // keeps that spelling.
        t.*Name = name;
        return t;
    }
    bool remove(const QString &name)
    {
        const auto it = index.constFind(folded(name));
        if (it == index.constEnd())
            return false;
        // removeAt moves every later item down by one, so the index is rebuilt from scratch.
        items.removeAt(*it);
        index.clear();
        for (qsizetype i = 0; i < items.size(); ++i)
            index.insert(folded(items[i].*Name), i);
        return true;
    }
    void clear()
    {
        items.clear();
        index.clear();
    }
};

struct Entry {
    QString key;
    QString value;
};
struct Section {
    QString name;
    Named<Entry, &Entry::key> entries;
};
struct Stamp {
    // All -1 means stat failed; two missing-file stamps compare equal, so a file still missing is
    // not reread.
    long long sec = -1, nsec = -1, size = -1, ino = -1;
    bool operator==(const Stamp &) const = default;
};
Stamp stampOf(const QString &file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return Stamp{};
    return Stamp{(long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec, (long long)st.st_size,
                 (long long)st.st_ino};
}
struct Store {
    Named<Section, &Section::name> sections;
    Stamp stamp;
    bool loaded = false;
    bool unsaved = false; // the last save failed: the file lags behind
};

QMutex &lock()
{
    // A function-local static is built on first use and its construction is thread-safe.
    static QMutex m;
    return m;
}
QHash<QString, Store> &cache()
{
    // Keyed by file path, so app names that map to one file, such as "a/b" and "a_b", share one
    // store.
    static QHash<QString, Store> c;
    return c;
}

QString escape(const QString &v)
{
    QString out;
    out.reserve(v.size());
    // Backslash is escaped too, so unescape can undo the result: a value holding a newline is
    // written as backslash followed by "n".
    for (QChar ch : v) {
        switch (ch.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\0': out += QLatin1String("\\0"); break;
        default: out += ch;
        }
    }
    return out;
}

QString unescape(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        QChar ch = v[i];
        // A lone backslash at the end is kept as it is; any other escaped character, such as "\=",
        // yields the character itself, which undoes escapeName.
        if (ch == QLatin1Char('\\') && i + 1 < v.size()) {
            QChar n = v[++i];
            if (n == QLatin1Char('n')) out += QLatin1Char('\n');
            else if (n == QLatin1Char('r')) out += QLatin1Char('\r');
            else if (n == QLatin1Char('0')) out += QChar(0);
            else out += n;
        } else {
            out += ch;
        }
    }
    return out;
}

// Keys are written as they are; "=", "[" and "]" in a key or section name, and a ";" at the
// start of a key (which would make the line a comment), are escaped with "\".
QString escapeName(const QString &v)
{
    QString out = escape(v);
    // escape() runs first so the backslashes added here are not doubled again.
    out.replace(QLatin1Char('='), QLatin1String("\\="));
    out.replace(QLatin1Char(']'), QLatin1String("\\]"));
    out.replace(QLatin1Char('['), QLatin1String("\\["));
    // Only a leading ";" matters, because parse skips lines that start with ";" as comments.
    if (out.startsWith(QLatin1Char(';')))
        out.prepend(QLatin1Char('\\'));
    return out;
}

void parse(Store &st, const QByteArray &data)
{
    st.sections.clear();
    const QString text = QString::fromUtf8(data);
    Section *current = nullptr;
    // Split on LF, then drop a trailing CR, so files with CR LF line ends read the same.
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Section header: up to the first unescaped "]".
            qsizetype i = 1;
            QString raw;
            for (; i < line.size(); ++i) {
                // The escape pair is copied raw so that unescape decides its meaning; a header
                // with no closing "]" takes the rest of the line.
                if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
                    raw += line[i];
                    raw += line[++i];
                } else if (line[i] == QLatin1Char(']')) {
                    break;
                } else {
                    raw += line[i];
                }
            }
            // A repeated header in any case reopens the same section, and its later keys overwrite
            // earlier ones.
            current = &st.sections.findOrAdd(unescape(raw));
            continue;
        }
        // Key lines before the first header belong to no section and are dropped.
        if (!current)
            continue;
        // Fast path: "Name=a=b" gives key "Name" and value "a=b"; a line with no "=" is dropped.
        if (!line.contains(QLatin1Char('\\'))) {
            // Nothing escaped: the key ends at the first "=".
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq >= 0)
                current->entries.findOrAdd(line.left(eq)).value = line.mid(eq + 1);
            continue;
        }
        qsizetype i = 0;
        QString raw;
        for (; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
                raw += line[i];
                raw += line[++i];
            } else if (line[i] == QLatin1Char('=')) {
                break;
            } else {
                raw += line[i];
            }
        }
        // The loop ran off the end without meeting an unescaped "=".
        if (i >= line.size())
            continue; // not a key line
        // For a duplicate key, the last line wins.
        current->entries.findOrAdd(unescape(raw)).value = unescape(line.mid(i + 1));
    }
}

Store &load(const QString &app)
{
    const QString file = SettingsStore::fileFor(app);
    // operator[] creates an empty, unloaded store the first time a file is seen.
    Store &st = cache()[file];
    const Stamp stamp = stampOf(file);
    // An equal stamp means the file is unchanged since the last load or the last own save.
    // Otherwise the file is reread, and values kept only in memory after a failed save are lost.
    if (st.loaded && stamp == st.stamp)
        return st;
    st.sections.clear();
    QFile f(file);
    // A missing or unreadable file leaves the store empty but marked loaded.
    if (f.open(QIODevice::ReadOnly))
        parse(st, f.readAll());
    st.stamp = stamp;
    st.loaded = true;
    return st;
}

// Creates a folder and those above it; 0, or the error number of the step that failed.
int makeFolder(const QString &path)
{
    struct stat st;
    // A path that exists but is not a directory fails with ENOTDIR.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const QString parent = QFileInfo(path).absolutePath();
    // The parent of the root is the root itself, which ends the recursion.
    if (parent != path)
        if (const int e = makeFolder(parent))
            return e;
    // EEXIST is accepted because another process may create the folder between the stat and the
    // mkdir.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

// Writes the whole store; on failure `reason` says why and the file stays as it was.
bool save(const QString &app, Store &st, QString &reason)
{
    const QString file = SettingsStore::fileFor(app);
    const QString folder = QFileInfo(file).absolutePath();
    if (const int e = makeFolder(folder)) {
        reason = QStringLiteral("Der Ordner %1 kann nicht angelegt werden. %2")
                     .arg(folder, SafeFile::reason(e));
        // Marking the store unsaved makes the next Write of the same value try again.
        st.unsaved = true;
        return false;
    }
    QByteArray data;
    for (const auto &s : st.sections.items) {
        // Sections with no entries are not written, so they are gone after a reload.
        if (s.entries.items.isEmpty())
            continue;
        data += '[' + escapeName(s.name).toUtf8() + "]\n";
        for (const auto &e : s.entries.items)
            data += escapeName(e.key).toUtf8() + '=' + escape(e.value).toUtf8() + '\n';
        data += '\n';
    }
    // Only the user may read the settings (they hold the mail accounts).
    st.unsaved = !SafeFile::writeAll(file, data, &reason, 0600);
    if (st.unsaved)
        return false;
    // also a file an older version left readable for others
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Storing the stamp of the file just written keeps the next load from rereading it.
    st.stamp = stampOf(file);
    return true;
}

SettingsStore::WriteFailed &failedHandler()
{
    static SettingsStore::WriteFailed h;
    return h;
}

// Tells the program about a failed write, outside the lock (its message box may read settings).
bool reported(bool ok, const QString &app, const QString &reason)
{
    if (!ok) {
        // The handler is copied under the lock and called outside it. It may then call Read
        // without deadlocking on the non-recursive mutex, and a concurrent setWriteFailedHandler
        // cannot change it during the call.
        SettingsStore::WriteFailed h;
        {
            QMutexLocker l(&lock());
            h = failedHandler();
        }
        if (h)
            h(SettingsStore::fileFor(app), reason);
    }
    return ok;
}

} // namespace

QString SettingsStore::folder()
{
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1String("/TormandPRO");
}

QString SettingsStore::fileFor(const QString &app)
{
    QString name = app;
    // Slashes become "_" so that an app name cannot reach into subfolders; an empty name, "." and
    // ".." become "_".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QLatin1String("_");
    return folder() + QLatin1Char('/') + name + QLatin1String(".ini");
}

QString SettingsStore::Read(const QString &app, const QString &section, const QString &key,
                            const QString &standard)
{
    QMutexLocker l(&lock());
    if (Section *s = load(app).sections.find(section))
        if (const Entry *e = s->entries.find(key))
            return e->value;
    return standard;
}

QString SettingsStore::Read(const QString &app, const QString &section, const QString &key,
                            const char *standard)
{
    return Read(app, section, key, QString::fromUtf8(standard));
}

QString SettingsStore::Read(const QString &app, const QString &section, const QString &key,
                            long long standard)
{
    // The number is turned into its decimal text, e.g. 42 becomes "42", and Read returns it when
    // the key is absent.
    return Read(app, section, key, QString::number(standard));
}

bool SettingsStore::Exists(const QString &app, const QString &section, const QString &key)
{
    QMutexLocker l(&lock());
    Section *s = load(app).sections.find(section);
    return s && s->entries.find(key);
}

bool SettingsStore::Write(const QString &app, const QString &section, const QString &key,
                          const QString &value)
{
    QString reason;
    bool ok = true;
    {
        QMutexLocker l(&lock());
        Store &st = load(app);
        Entry &e = st.sections.findOrAdd(section).entries.findOrAdd(key);
        // A newly added entry has a null value, and QString treats null and empty as equal. The
        // isNull test therefore still saves a new key written with an empty or null value.
        if (e.value == value && !e.value.isNull() && !st.unsaved)
            return true;
        // The value stays in memory even if the save below fails.
        e.value = value;
        ok = save(app, st, reason);
    }
    return reported(ok, app, reason);
}

bool SettingsStore::Delete(const QString &app, const QString &section, const QString &key)
{
    QString reason;
    bool ok = true;
    {
        QMutexLocker l(&lock());
        Store &st = load(app);
        bool changed = false;
        // Only a null key, the default, removes the whole section; an empty but non-null key
        // removes the entry whose key is empty.
        if (key.isNull())
            changed = st.sections.remove(section);
        else if (Section *s = st.sections.find(section))
            changed = s->entries.remove(key);
        // If nothing was removed, nothing is written and the call returns true.
        if (changed)
            ok = save(app, st, reason);
    }
    return reported(ok, app, reason);
}

void SettingsStore::setWriteFailedHandler(WriteFailed handler)
{
    QMutexLocker l(&lock());
    failedHandler() = std::move(handler);
}

void SettingsStore::reset()
{
    QMutexLocker l(&lock());
    // The next access reloads every file; values kept only in memory after a failed save are
    // dropped.
    cache().clear();
}

} // namespace einstellungsspeicher
