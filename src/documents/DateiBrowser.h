#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace dokumente {

// The reading window's small file browser: the drive list `drvLaufwerk` (mounted volumes), the
// folder list `dirVerzeichnis` (the path from the root down, then the subfolders) and the file
// list `filDatei` (the files of the folder matching the pattern, hidden files included).
// The window connects the signals to its import: Enter in the file list imports without a
// history entry, a double-click imports and records the document.
class DateiBrowser : public QWidget
{
    Q_OBJECT
public:
    static QString StandardMuster();   // "*.txt;*.rtf;*.doc;*.docx;*.htm;*.html;*.pdf;*.eml"

    explicit DateiBrowser(QWidget *parent = nullptr);

    QComboBox *drvLaufwerk() const { return m_laufwerk; }
    QListWidget *dirVerzeichnis() const { return m_verzeichnis; }
    QListWidget *filDatei() const { return m_datei; }

    // Mounted volumes as the drive list shows them (root paths).
    static QStringList Laufwerke();
    QString Laufwerk() const;
    // Moves to the volume that holds the path. False (nothing changed) when none does.
    bool setLaufwerk(const QString &pfad);

    // Folder shown by the folder and file lists. False when the folder does not exist.
    QString Pfad() const { return m_pfad; }
    bool setPfad(const QString &ordner);

    QString Muster() const { return m_muster; }
    void setMuster(const QString &muster);
    void Richtig_Pattern() { setMuster(StandardMuster()); }

    // The selected file's name and full path (empty when none is selected).
    QString DateiName() const;
    QString ausgewaehlterPfad() const;
    // Moves the browser to the file's folder and selects it (history, open dialog).
    bool setDateiPfad(const QString &vollerPfad);
    bool waehleDatei(const QString &name);

    QStringList Dateien() const;       // the names the file list shows
    void Aktualisieren();              // reads drives, folders and files again
    void DateilisteAktualisieren();
    void setDateilisteAktiv(bool aktiv);

signals:
    void dateiEnter(const QString &pfad);        // Enter in the file list
    void dateiDoppelklick(const QString &pfad);  // double-click in the file list
    void pfadGeaendert(const QString &ordner);
    void laufwerkGeaendert(const QString &laufwerk);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void laufwerkeFuellen();
    void verzeichnisFuellen();
    void verzeichnisAktiviert(QListWidgetItem *item);

    QComboBox *m_laufwerk;
    QListWidget *m_verzeichnis;
    QListWidget *m_datei;
    QString m_pfad;
    QString m_muster;
    bool m_fuellt = false;
};

} // namespace dokumente
