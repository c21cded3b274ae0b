#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>
#include <QVector>

#include <sys/stat.h>

namespace {

struct Entry {
    QString key;
    QString value;
};
struct Section {
    QString name;
    QVector<Entry> entries;
};
struct Stamp {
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
    QVector<Section> sections;
    Stamp stamp;
    bool loaded = false;
};

QMutex &lock()
{
    static QMutex m;
    return m;
}
QHash<QString, Store> &cache()
{
    static QHash<QString, Store> c;
    return c;
}

QString escape(const QString &v)
{
    QString out;
    out.reserve(v.size());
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

// Keys are written as they are; "=" and "]" in a key or section name are escaped with "\".
QString escapeName(const QString &v)
{
    QString out = escape(v);
    out.replace(QLatin1Char('='), QLatin1String("\\="));
    out.replace(QLatin1Char(']'), QLatin1String("\\]"));
    out.replace(QLatin1Char('['), QLatin1String("\\["));
    return out;
}

void parse(Store &st, const QByteArray &data)
{
    st.sections.clear();
    const QString text = QString::fromUtf8(data);
    Section *current = nullptr;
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
                if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
                    raw += line[i];
                    raw += line[++i];
                } else if (line[i] == QLatin1Char(']')) {
                    break;
                } else {
                    raw += line[i];
                }
            }
            const QString name = unescape(raw);
            Section *found = nullptr;
            for (auto &s : st.sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    found = &s;
            if (!found) {
                st.sections.push_back(Section{name, {}});
                found = &st.sections.back();
            }
            current = found;
            continue;
        }
        if (!current)
            continue;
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
        if (i >= line.size())
            continue; // not a key line
        const QString key = unescape(raw);
        const QString value = unescape(line.mid(i + 1));
        bool replaced = false;
        for (auto &e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                e.value = value;
                replaced = true;
            }
        if (!replaced)
            current->entries.push_back(Entry{key, value});
    }
}

Store &load(const QString &app)
{
    const QString file = SettingsStore::fileFor(app);
    Store &st = cache()[file];
    const Stamp stamp = stampOf(file);
    if (st.loaded && stamp == st.stamp)
        return st;
    st.sections.clear();
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        parse(st, f.readAll());
    st.stamp = stamp;
    st.loaded = true;
    return st;
}

bool save(const QString &app, Store &st)
{
    const QString file = SettingsStore::fileFor(app);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray data;
    for (const auto &s : st.sections) {
        if (s.entries.isEmpty())
            continue;
        data += '[' + escapeName(s.name).toUtf8() + "]\n";
        for (const auto &e : s.entries)
            data += escapeName(e.key).toUtf8() + '=' + escape(e.value).toUtf8() + '\n';
        data += '\n';
    }
    out.write(data);
    if (!out.commit())
        return false;
    st.stamp = stampOf(file);
    return true;
}

Section *findSection(Store &st, const QString &section)
{
    for (auto &s : st.sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

QString SettingsStore::folder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1String("/TormandPRO");
}

QString SettingsStore::fileFor(const QString &app)
{
    QString name = app;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QLatin1String("_");
    return folder() + QLatin1Char('/') + name + QLatin1String(".ini");
}

QString SettingsStore::Read(const QString &app, const QString &section, const QString &key,
                            const QString &standard)
{
    QMutexLocker l(&lock());
    Store &st = load(app);
    if (Section *s = findSection(st, section))
        for (const auto &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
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
    return Read(app, section, key, QString::number(standard));
}

bool SettingsStore::Exists(const QString &app, const QString &section, const QString &key)
{
    QMutexLocker l(&lock());
    Store &st = load(app);
    if (Section *s = findSection(st, section))
        for (const auto &e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

void SettingsStore::Write(const QString &app, const QString &section, const QString &key,
                          const QString &value)
{
    QMutexLocker l(&lock());
    Store &st = load(app);
    Section *s = findSection(st, section);
    if (!s) {
        st.sections.push_back(Section{section, {}});
        s = &st.sections.back();
    }
    bool found = false;
    for (auto &e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            if (e.value == value)
                return;
            e.value = value;
            found = true;
            break;
        }
    if (!found)
        s->entries.push_back(Entry{key, value});
    save(app, st);
}

void SettingsStore::Delete(const QString &app, const QString &section, const QString &key)
{
    QMutexLocker l(&lock());
    Store &st = load(app);
    bool changed = false;
    for (qsizetype i = 0; i < st.sections.size(); ++i) {
        Section &s = st.sections[i];
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (key.isNull()) {
            st.sections.removeAt(i);
            changed = true;
            break;
        }
        for (qsizetype j = 0; j < s.entries.size(); ++j)
            if (s.entries[j].key.compare(key, Qt::CaseInsensitive) == 0) {
                s.entries.removeAt(j);
                changed = true;
                break;
            }
    }
    if (changed)
        save(app, st);
}

void SettingsStore::reset()
{
    QMutexLocker l(&lock());
    cache().clear();
}
