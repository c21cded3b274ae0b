#pragma once
// The receiving wizard "Neue Nachrichten abrufen": page 0 shows and stores the first mailbox,
// page 1 lists the messages waiting on the servers of all stored accounts and fetches the checked
// ones into the inbox or deletes them on the server. The work with the servers runs in a thread
// of its own; while it runs the buttons and the title-bar close are locked.

#include "mail/MailKonten.h"
#include "mail/pop3/Pop3Abruf.h"

#include <QDialog>
#include <QPointer>
#include <QThread>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace mail {

class frmRecieve : public QDialog
{
    Q_OBJECT
public:
    explicit frmRecieve(QWidget *eltern = nullptr);
    ~frmRecieve() override;

    // "OK" after a successful fetch, empty otherwise.
    QString tag() const { return m_tag; }

    QLineEdit *txtServerName = nullptr, *txtServerPort = nullptr, *txtUserName = nullptr, *txtPassword = nullptr;
    QCheckBox *chkSave = nullptr, *chkDeleteFromServer = nullptr;
    QPushButton *cmdMailkonten = nullptr;
    QTreeWidget *lvwMails = nullptr;
    QPushButton *cmdFetch = nullptr, *cmdDelete = nullptr, *cmdCheck = nullptr;
    QProgressBar *fortschritt = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *cmdBack = nullptr, *cmdNext = nullptr, *cmdCancel = nullptr;

    int seite() const { return m_seite; }
    // Whether a listing, fetch or delete runs.
    bool arbeitet() const { return m_arbeit != Arbeit::Keine; }

    void Einlesen();
    void ALLE_Felder();
    void NEUE_Mailadresse();
    bool gueltige_EMail();
    void Nachrichten_auflisten();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdFetch_Click();
    void cmdDelete_Click();
    void cmdCheck_Click();
    void cmdCancel_Click();
    // Stops the running work (listing, fetching, deleting) as soon as possible.
    void abbrechen();
    void cmdMailkonten_Click();

signals:
    // The running work has ended (tests wait for it).
    void arbeitFertig();

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void reject() override;

private:
    enum class Arbeit { Keine, Liste, Abruf, Loeschen };
    void seiteZeigen(int p);
    void chkSaveSetzen(bool an);
    void fokusWennVollstaendig();
    void sperren(Arbeit a);
    void fertig(bool erfolg);
    // The checked items in list order; none: the message that there are none to `wozu`.
    QList<Pop3Zeile> markierte(const QString &wozu, const QString &titelVerb);
    QList<Pop3Konto> kontenFuerAbruf() const;
    void schliessenDurchProgramm();
    // Asks for each account whose server offers no TLS whether its password may go in the clear;
    // true when one answer was yes.
    bool klartextFragen();

    QStackedWidget *m_seiten = nullptr;
    int m_seite = 0;
    QStringList m_konten; // the stored records
    QString m_tag;
    QString m_letzterFehler; // the last "Fehler: " of the running work
    Arbeit m_arbeit = Arbeit::Keine;
    bool m_programmSchliesst = false;
    bool m_abgebrochen = false;          // the running work was cancelled
    bool m_schliessenNachArbeit = false; // closed while working: closes when the work has stopped
    bool m_chkSaveSperre = false;
    QThread m_thread;
    Pop3Abruf *m_abruf = nullptr;
    QHash<QString, Pop3Zeile> m_zeilen;
    QList<int> m_klartextOffen; // accounts whose question is open after a listing
};

} // namespace mail
