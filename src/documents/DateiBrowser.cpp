/*
 * Implements a folder browser made of a volume combo box, an indented folder list and a file list,
 * all showing the one folder held in m_pfad. setPfad is the only way the folder changes: it picks
 * the matching volume, rebuilds both lists and signals a real change. The volume box, the folder
 * list and Aktualisieren all lead into it. The file list is filtered by a ";"-separated pattern
 * and keeps its selection by name across rebuilds. An event filter makes Tab focus select the
 * first file and turns Enter into the dateiEnter signal.
 */
#include "documents/DateiBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>

namespace dokumente {

namespace {
// Item role holding an entry's full path, since the shown text is only an indented name.
constexpr int PfadRolle = Qt::UserRole + 1;

QString mitSchluss(const QString &ordner)
{
    // A trailing "/" makes prefix tests match whole folder names: "/home/" is no prefix of
    // "/homework/", while "/home" would be; "/" stays "/".
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}
} // namespace

QString DateiBrowser::StandardMuster()
{
    return QStringLiteral("*.txt;*.rtf;*.doc;*.docx;*.htm;*.html;*.pdf;*.eml");
}

DateiBrowser::DateiBrowser(QWidget *parent)
    : QWidget(parent), m_laufwerk(new QComboBox(this)), m_verzeichnis(new QListWidget(this)),
      m_datei(new QListWidget(this)), m_muster(StandardMuster())
{
    m_laufwerk->setObjectName(QStringLiteral("drvLaufwerk"));
    m_verzeichnis->setObjectName(QStringLiteral("dirVerzeichnis"));
    m_datei->setObjectName(QStringLiteral("filDatei"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(m_laufwerk);
    lay->addWidget(m_verzeichnis, 1);
    lay->addWidget(m_datei, 2);

    laufwerkeFuellen();
    connect(m_laufwerk, &QComboBox::activated, this, [this](int i) {
        // A volume that cannot be read leaves the lists where they were.
        const QString wurzel = m_laufwerk->itemData(i).toString();
        // setPfad fails only for an empty or non-directory root; the pattern is reset either way.
        if (setPfad(wurzel))
            emit laufwerkGeaendert(wurzel);
        Richtig_Pattern();
    });
    connect(m_verzeichnis, &QListWidget::itemActivated, this, &DateiBrowser::verzeichnisAktiviert);
    // Emits only when a file is both current and selected.
    connect(m_datei, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) {
        const QString p = ausgewaehlterPfad();
        if (!p.isEmpty())
            emit dateiDoppelklick(p);
    });
    m_datei->installEventFilter(this);
    m_verzeichnis->installEventFilter(this);
    // Runs after the volume list is filled, so setLaufwerk has entries to match the home folder
    // against.
    setPfad(QDir::homePath());
}

QStringList DateiBrowser::Laufwerke()
{
    // Volumes that hold files: no kernel interfaces, no single files mounted into place.
    static const QList<QByteArray> ohne = {"proc", "sysfs", "devpts", "cgroup", "cgroup2", "mqueue",
                                           "devtmpfs", "securityfs", "pstore", "bpf", "debugfs",
                                           "tracefs", "configfs", "fusectl", "hugetlbfs", "autofs",
                                           "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs"};
    QStringList wurzeln;
    // Kernel-interface filesystems are skipped, and the isDir test drops single files mounted onto
    // a path.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !ohne.contains(v.fileSystemType())
            && QFileInfo(v.rootPath()).isDir())
            wurzeln << v.rootPath();
    wurzeln.removeDuplicates();
    std::sort(wurzeln.begin(), wurzeln.end());
    // "/" is always offered, even if the volume list lacks it, so every absolute path has a
    // volume.
    if (!wurzeln.contains(QStringLiteral("/")))
        wurzeln.prepend(QStringLiteral("/"));
    return wurzeln;
}

void DateiBrowser::laufwerkeFuellen()
{
    m_fuellt = true;
    // Keeps the current volume selected across a refill when it is still listed; otherwise the
    // first entry stays current.
    const QString alt = Laufwerk();
    m_laufwerk->clear();
    for (const QString &w : Laufwerke())
        m_laufwerk->addItem(w, w);
    const int i = m_laufwerk->findData(alt);
    if (i >= 0)
        m_laufwerk->setCurrentIndex(i);
    m_fuellt = false;
}

QString DateiBrowser::Laufwerk() const { return m_laufwerk->currentData().toString(); }

bool DateiBrowser::setLaufwerk(const QString &pfad)
{
    // The volume is the longest root that the path lies under.
    const QString p = mitSchluss(QDir::cleanPath(QFileInfo(pfad).absoluteFilePath()));
    // Example: with roots "/" and "/media/usb", the path "/media/usb/docs" becomes
    // "/media/usb/docs/". Both "/" and "/media/usb/" are prefixes, and the longer one, 11
    // characters, wins.
    int beste = -1;
    qsizetype laenge = -1;
    for (int i = 0; i < m_laufwerk->count(); ++i) {
        const QString w = mitSchluss(m_laufwerk->itemData(i).toString());
        if (p.startsWith(w) && w.size() > laenge) {
            beste = i;
            laenge = w.size();
        }
    }
    if (beste < 0)
        return false;
    m_laufwerk->setCurrentIndex(beste);
    return true;
}

bool DateiBrowser::setPfad(const QString &ordner)
{
    QFileInfo info(ordner);
    if (ordner.isEmpty() || !info.isDir())
        return false;
    const QString neu = QDir::cleanPath(info.absoluteFilePath());
    // Returns true and rebuilds the lists even when the folder is unchanged; only the signal waits
    // for a real change.
    const bool anders = neu != m_pfad;
    m_pfad = neu;
    setLaufwerk(m_pfad);
    verzeichnisFuellen();
    DateilisteAktualisieren();
    if (anders)
        emit pfadGeaendert(m_pfad);
    return true;
}

void DateiBrowser::verzeichnisFuellen()
{
    m_verzeichnis->clear();
    // The path from the root down, then the subfolders one step further in.
    QStringList kette;
    QDir d(m_pfad);
    // Climbs with cdUp to the root, prepending each folder. Example: "/home/user/docs" gives "/",
    // "/home", "/home/user" and "/home/user/docs", indented by 0, 2, 4 and 6 blanks, with the root
    // shown as its full path.
    for (;;) {
        kette.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int tiefe = 0;
    for (const QString &p : kette) {
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(QString(tiefe * 2, QLatin1Char(' ')) + name, m_verzeichnis);
        item->setData(PfadRolle, p);
        ++tiefe;
    }
    // The current folder, the last entry of the chain, is the selected row.
    m_verzeichnis->setCurrentRow(m_verzeichnis->count() - 1);
    // Subfolders follow one step deeper than the current folder (8 blanks in the example) and are
    // sorted without regard to case. Hidden folders are left out, since QDir::Hidden is not asked
    // for.
    const QFileInfoList unter = QDir(m_pfad).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &u : unter) {
        auto *item = new QListWidgetItem(QString(tiefe * 2, QLatin1Char(' ')) + u.fileName(), m_verzeichnis);
        item->setData(PfadRolle, u.absoluteFilePath());
    }
}

void DateiBrowser::verzeichnisAktiviert(QListWidgetItem *item)
{
    if (!item)
        return;
    setPfad(item->data(PfadRolle).toString());
    Richtig_Pattern();
}

void DateiBrowser::setMuster(const QString &muster)
{
    // Skipping an unchanged pattern avoids re-reading the folder, which Richtig_Pattern would
    // otherwise trigger on every call.
    if (muster == m_muster)
        return;
    m_muster = muster;
    DateilisteAktualisieren();
}

void DateiBrowser::DateilisteAktualisieren()
{
    // The selected name is saved before clearing and picked again if it is still listed after the
    // rebuild.
    const QString alt = DateiName();
    m_datei->clear();
    QDir d(m_pfad);
    // Empty parts are dropped, so "*.txt;;" filters like "*.txt"; a pattern with no parts sets no
    // filter, and every file is listed.
    d.setNameFilters(m_muster.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    d.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    m_datei->addItems(d.entryList());
    if (!alt.isEmpty())
        waehleDatei(alt);
}

QStringList DateiBrowser::Dateien() const
{
    QStringList r;
    for (int i = 0; i < m_datei->count(); ++i)
        r << m_datei->item(i)->text();
    return r;
}

QString DateiBrowser::DateiName() const
{
    const QListWidgetItem *i = m_datei->currentItem();
    // A current item that is not selected counts as no file, so the path built from it stays
    // empty.
    return i && i->isSelected() ? i->text() : QString();
}

QString DateiBrowser::ausgewaehlterPfad() const
{
    const QString name = DateiName();
    if (name.isEmpty())
        return QString();
    return mitSchluss(m_pfad) + name;
}

bool DateiBrowser::waehleDatei(const QString &name)
{
    // Only the first exact match of the shown name is selected.
    const auto treffer = m_datei->findItems(name, Qt::MatchExactly);
    if (treffer.isEmpty())
        return false;
    m_datei->setCurrentItem(treffer.first());
    treffer.first()->setSelected(true);
    return true;
}

bool DateiBrowser::setDateiPfad(const QString &vollerPfad)
{
    QFileInfo info(vollerPfad);
    if (!setPfad(info.absolutePath()))
        return false;
    // The pattern is reset first, so a file outside StandardMuster, such as "notes.md", is not
    // found and the result is false, although the folder has already changed.
    Richtig_Pattern();
    return waehleDatei(info.fileName());
}

void DateiBrowser::Aktualisieren()
{
    laufwerkeFuellen();
    if (!QFileInfo(m_pfad).isDir()) {
        // The folder went away: go up to the nearest one that is still there.
        QDir d(m_pfad);
        // Climbs while the folder is missing and cdUp succeeds, falling back to "/" if none
        // exists. setPfad rebuilds both lists, so the rebuild below is skipped.
        while (!d.exists() && d.cdUp()) {
        }
        setPfad(d.exists() ? d.absolutePath() : QStringLiteral("/"));
        return;
    }
    verzeichnisFuellen();
    DateilisteAktualisieren();
}

void DateiBrowser::setDateilisteAktiv(bool aktiv) { m_datei->setEnabled(aktiv); }

bool DateiBrowser::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_datei) {
        if (e->type() == QEvent::FocusIn) {
            const auto grund = static_cast<QFocusEvent *>(e)->reason();
            // Only Tab and Shift+Tab preselect the first file, which gives Enter a target; focus
            // by mouse leaves the selection as it was.
            if ((grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason) && m_datei->count() > 0) {
                m_datei->setCurrentRow(0);
                m_datei->item(0)->setSelected(true);
            }
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                const QString p = ausgewaehlterPfad();
                if (!p.isEmpty())
                    emit dateiEnter(p);
                // Enter and Return are consumed even with nothing selected, so the list never
                // passes them on.
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace dokumente
