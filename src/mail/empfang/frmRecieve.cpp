/*
 * A two-page wizard for fetching mail over POP3. Page 0 edits one mailbox (server, port, user,
 * password) that is prefilled from the stored account records and can be saved back. Page 1 lists
 * the messages of every stored account, so the checked ones can be fetched or deleted. The server
 * work runs on a Pop3Abruf object living in its own thread: calls go there through queued
 * invokeMethod, and results come back through its status, fortschritt, zeile, klartextFrage and
 * fertig signals. m_arbeit records the running job; sperren starts it and fertig ends it and
 * decides what follows.
 */
#include "mail/empfang/frmRecieve.h"

#include "common/Beenden.h"
#include "common/CenterForm.h"
#include "mail/MailOrdner.h"
#include "mail/Onlinepruefung.h"
#include "mail/MailFunktionen.h"
#include "mail/frmMailKonten.h"
#include "mail/tls/Verbindungsschutz.h"
#include "mail/empfang/frmMessages.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using einstellungsspeicher::SettingsStore;

using gemeinsam::CenterForm;

using ui::MsgBox;
using ui::vbDefaultButton2;
using ui::vbExclamation;
using ui::vbInformation;
using ui::vbOKOnly;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

namespace mail {

namespace {

// Bold label, used for the headings on both pages and in the white band at the top.
QLabel *fettesLabel(const QString &text, QWidget *eltern)
{
    auto *l = new QLabel(text, eltern);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Shared by the cancel button and the close event, so both ask the same question.
const QString AbbrechenFrage = QStringLiteral("Soll der Assistent jetzt wirklich beendet werden?");
const QString Titel = QStringLiteral("Neue Nachrichten abrufen");

} // namespace

frmRecieve::frmRecieve(QWidget *eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("frmRecieve"));
    setWindowTitle(Titel);
    // A fixed-size dialog with only a title and a close button; minimize and maximize are not
    // offered.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *haupt = new QVBoxLayout(this);
    auto *band = new QWidget(this);
    // Without autoFillBackground the palette's white window colour would not be painted behind the
    // band.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->addWidget(fettesLabel(QStringLiteral("Neue Nachrichten abrufen und speichern"), band));
    bandLayout->addWidget(new QLabel(QStringLiteral("TormandPRO Mail (SMTP/POP3)"), band));
    haupt->addWidget(band);

    // The two pages; m_seite mirrors the current index and is set together with it in seiteZeigen.
    m_seiten = new QStackedWidget(this);
    haupt->addWidget(m_seiten);

    // Page 0: the first mailbox.
    auto *s0 = new QWidget(m_seiten);
    auto *g = new QGridLayout(s0);
    g->addWidget(fettesLabel(QStringLiteral("Angaben zum POP3-Server:"), s0), 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("POP3-Server:"), s0), 1, 0);
    txtServerName = new QLineEdit(s0);
    g->addWidget(txtServerName, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Port (110):"), s0), 2, 0);
    // The validator accepts zero to five digits, so an empty port is allowed while typing; whether
    // the number is usable is checked later by portLesen in gueltige_EMail.
    txtServerPort = new QLineEdit(QStringLiteral("110"), s0);
    txtServerPort->setMaxLength(5);
    txtServerPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), txtServerPort));
    g->addWidget(txtServerPort, 2, 1);
    g->addWidget(fettesLabel(QStringLiteral("Ihre Benutzerdaten:"), s0), 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Benutzername:"), s0), 4, 0);
    txtUserName = new QLineEdit(s0);
    g->addWidget(txtUserName, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Kennwort:"), s0), 5, 0);
    txtPassword = new QLineEdit(s0);
    txtPassword->setEchoMode(QLineEdit::Password);
    g->addWidget(txtPassword, 5, 1);
    chkSave = new QCheckBox(QStringLiteral("Diese Angaben speichern"), s0);
    g->addWidget(chkSave, 6, 0, 1, 2);
    cmdMailkonten = new QPushButton(QStringLiteral("Weitere Mailkonten anlegen bzw. verwalten"), s0);
    g->addWidget(cmdMailkonten, 7, 0, 1, 2);
    auto *hinweis = new QLabel(
        QStringLiteral("Klicken Sie jetzt auf \"Weiter >\", um eine Übersicht der neuen Nachrichten abzurufen."), s0);
    hinweis->setWordWrap(true);
    g->addWidget(hinweis, 8, 0, 1, 2);
    g->addWidget(fettesLabel(QStringLiteral("Für das Abrufen muss eine Online-Verbindung aktiv sein!"), s0), 9, 0, 1, 2);
    m_seiten->addWidget(s0);

    // Page 1: the messages on the servers.
    auto *s1 = new QWidget(m_seiten);
    auto *v1 = new QVBoxLayout(s1);
    v1->addWidget(fettesLabel(QStringLiteral("Neue Nachrichten:"), s1));
    lvwMails = new QTreeWidget(s1);
    lvwMails->setObjectName(QStringLiteral("lvwMails"));
    lvwMails->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Absender"), QStringLiteral("Betreff"),
                               QStringLiteral("Größe")});
    lvwMails->setRootIsDecorated(false);
    {
        // as wide as a date with its check box, measured on a row of that form, so that the
        // size column stays in view
        auto *muster = new QTreeWidgetItem(lvwMails, {QStringLiteral("00.00.0000 00:00:00")});
        muster->setCheckState(0, Qt::Checked);
        lvwMails->resizeColumnToContents(0);
        // Deleting the sample row removes it from the tree, while the measured width of column 0
        // stays.
        delete muster;
    }
    lvwMails->setColumnWidth(1, 160);
    lvwMails->setColumnWidth(2, 180);
    v1->addWidget(lvwMails);
    chkDeleteFromServer = new QCheckBox(QStringLiteral("Nachricht nach dem Abrufen vom Server löschen"), s1);
    v1->addWidget(chkDeleteFromServer);
    auto *knoepfe = new QHBoxLayout;
    cmdFetch = new QPushButton(QStringLiteral("Abrufen"), s1);
    cmdFetch->setToolTip(QStringLiteral("Alle markierten e-Mails abholen!"));
    cmdDelete = new QPushButton(QStringLiteral("Löschen"), s1);
    cmdDelete->setToolTip(QStringLiteral("Löscht alle markierten e-Mail vom Server!"));
    cmdCheck = new QPushButton(QStringLiteral("Alle &demarkieren"), s1);
    // Fetch is enabled by clicking a row or by fertig once rows exist; delete is enabled only when
    // a job ends in fertig.
    cmdFetch->setEnabled(false);
    cmdDelete->setEnabled(false);
    knoepfe->addWidget(cmdFetch);
    knoepfe->addWidget(cmdDelete);
    knoepfe->addWidget(cmdCheck);
    knoepfe->addStretch();
    v1->addLayout(knoepfe);
    // Hidden until a fortschritt signal brings a value of 0 or more.
    fortschritt = new QProgressBar(s1);
    fortschritt->setRange(0, 100);
    fortschritt->hide();
    v1->addWidget(fortschritt);
    lblStatus = new QLabel(QStringLiteral("Status"), s1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Plain text, so status lines carrying server replies are never read as rich text.
    lblStatus->setTextFormat(Qt::PlainText);
    v1->addWidget(lblStatus);
    m_seiten->addWidget(s1);

    auto *unten = new QHBoxLayout;
    unten->addStretch();
    cmdBack = new QPushButton(QStringLiteral("< &Zurück"), this);
    cmdNext = new QPushButton(QStringLiteral("&Weiter >"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdBack->setEnabled(false);
    cmdNext->setDefault(true);
    unten->addWidget(cmdBack);
    unten->addWidget(cmdNext);
    unten->addWidget(cmdCancel);
    haupt->addLayout(unten);
    resize(620, 460);
    // The window cannot be resized; it is at least 620 by 460, larger only if the size hint needs
    // more.
    setFixedSize(sizeHint().expandedTo(QSize(620, 460)));

    // Each real change of the box runs ALLE_Felder unless m_chkSaveSperre is set. When ALLE_Felder
    // unchecks the box because a field is empty, the second run finds the same empty field and
    // leaves the box as it is, so no loop arises.
    connect(chkSave, &QCheckBox::stateChanged, this, [this] {
        if (!m_chkSaveSperre)
            ALLE_Felder();
    });
    // Leaving the password field also tries to save the mailbox when the box is checked.
    connect(txtPassword, &QLineEdit::editingFinished, this, &frmRecieve::ALLE_Felder);
    connect(cmdNext, &QPushButton::clicked, this, &frmRecieve::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmRecieve::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRecieve::cmdCancel_Click);
    connect(cmdFetch, &QPushButton::clicked, this, &frmRecieve::cmdFetch_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRecieve::cmdDelete_Click);
    connect(cmdCheck, &QPushButton::clicked, this, &frmRecieve::cmdCheck_Click);
    connect(cmdMailkonten, &QPushButton::clicked, this, &frmRecieve::cmdMailkonten_Click);
    // Clicking any row allows fetching, but not while a job is running.
    connect(lvwMails, &QTreeWidget::itemClicked, this, [this] {
        if (!arbeitet())
            cmdFetch->setEnabled(true);
    });

    // The server work in its own thread.
    m_abruf = new Pop3Abruf;
    // m_abruf has no parent, so it can be moved into the thread; the destructor deletes it once
    // the thread has stopped.
    m_abruf->moveToThread(&m_thread);
    m_thread.start();
    connect(m_abruf, &Pop3Abruf::status, this, [this](const QString &s) {
        lblStatus->setText(s);
        // An error line is kept, so fertig can restore it after later status lines have
        // overwritten it.
        if (s.startsWith(QLatin1String("Fehler: ")))
            m_letzterFehler = s;
    });
    connect(m_abruf, &Pop3Abruf::fortschritt, this, [this](int p) {
        // A negative value, such as -1, hides the bar instead of setting it.
        fortschritt->setVisible(p >= 0);
        if (p >= 0)
            fortschritt->setValue(p);
    });
    connect(m_abruf, &Pop3Abruf::zeile, this, [this](const Pop3Zeile &z) {
        auto *item = new QTreeWidgetItem(lvwMails);
        item->setText(0, z.kopf.datum + QLatin1Char(' ') + z.kopf.zeit);
        item->setText(1, z.kopf.absender);
        item->setText(2, z.kopf.betreff);
        item->setText(3, FormatKB(z.eintrag.groesse));
        // The key links the row to its entry in m_zeilen; markierte maps checked rows back through
        // it. A repeated key replaces the earlier entry, so both rows would then yield the later
        // one.
        item->setData(0, Qt::UserRole, z.key);
        // A message stored before is shown, but not checked: it is not fetched again.
        item->setCheckState(0, z.gespeichert ? Qt::Unchecked : Qt::Checked);
        if (z.gespeichert) {
            for (int s = 0; s < 4; ++s) {
                item->setForeground(s, QBrush(Qt::gray));
                item->setToolTip(s, QStringLiteral("Bereits im Posteingang gespeichert"));
            }
        }
        m_zeilen.insert(z.key, z);
    });
    connect(m_abruf, &Pop3Abruf::fertig, this, &frmRecieve::fertig);
    // Each account index that needs consent for an unencrypted connection is collected once and
    // asked about after the listing, in klartextFragen.
    connect(m_abruf, &Pop3Abruf::klartextFrage, this, [this](int konto) {
        if (konto >= 0 && !m_klartextOffen.contains(konto))
            m_klartextOffen << konto;
    });
    // A program that ends does not wait for a server.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_abruf->abbrechen(); });

    CenterForm(this);
    // The stored records used by the server work; they are read again when page 1 is reached.
    m_konten = Datensaetze(CheckMail_lesen());
    Einlesen();
    // setChecked reaches ALLE_Felder only when the state really changes, so an already checked box
    // runs no save here.
    chkSaveSetzen(!txtServerName->text().isEmpty());
    seiteZeigen(0);
    fokusWennVollstaendig();
}

frmRecieve::~frmRecieve()
{
    // Order matters: the running job is told to stop, the thread's event loop is ended and
    // awaited, and only then is the worker deleted on this thread.
    m_abruf->abbrechen();
    m_thread.quit();
    m_thread.wait();
    delete m_abruf;
}

// Clears the fields and fills them from the first stored record in the order server, user,
// password, port. With no records, or more than MaxKonten, the fields stay empty and the port
// stays 110; a shorter record leaves the remaining fields as cleared.
void frmRecieve::Einlesen()
{
    txtServerName->clear();
    txtUserName->clear();
    txtPassword->clear();
    txtServerPort->setText(QStringLiteral("110"));
    const QStringList saetze = Datensaetze(CheckMail_lesen());
    if (saetze.isEmpty() || saetze.size() > MaxKonten)
        return;
    const QStringList f = Felder(saetze.first());
    QLineEdit *boxen[] = {txtServerName, txtUserName, txtPassword, txtServerPort};
    for (int i = 0; i < 4 && i < f.size(); ++i)
        boxen[i]->setText(f[i]);
}

void frmRecieve::chkSaveSetzen(bool an)
{
    // Set by the program, the box runs its rule as a click would, once per real change.
    chkSave->setChecked(an);
}

// Next takes the focus only when all four fields are filled, so Enter can start at once.
void frmRecieve::fokusWennVollstaendig()
{
    if (!txtServerName->text().isEmpty() && !txtServerPort->text().isEmpty() && !txtUserName->text().isEmpty()
        && !txtPassword->text().isEmpty())
        cmdNext->setFocus();
}

// The first empty field in the order server, user, password, port gets the focus and the save box
// is unchecked; only with all four filled is saving tried.
void frmRecieve::ALLE_Felder()
{
    for (QLineEdit *box : {txtServerName, txtUserName, txtPassword, txtServerPort}) {
        if (box->text().isEmpty()) {
            box->setFocus();
            chkSave->setChecked(false);
            return;
        }
    }
    NEUE_Mailadresse();
}

// Saves only while the box is checked and every field passes Eingabe_Fehler. An identical record
// is left alone, and a record for the same server, user and port is replaced in place. Otherwise
// the record goes in front, e.g. [A, B] becomes [C, A, B], so Einlesen reads it first next time.
// At MaxKonten records a new one is not stored.
void frmRecieve::NEUE_Mailadresse()
{
    if (!chkSave->isChecked())
        return;
    for (QLineEdit *box : {txtServerName, txtUserName, txtPassword, txtServerPort}) {
        const QString grund = Eingabe_Fehler(box->text());
        if (!grund.isEmpty()) {
            MsgBox(grund, vbOKOnly | vbExclamation, Titel, this);
            box->setFocus();
            return;
        }
    }
    const Konto neu{txtServerName->text(), txtUserName->text(), txtPassword->text(), txtServerPort->text()};
    const QString satz = neu.satz();
    QStringList saetze = Datensaetze(CheckMail_lesen());
    if (saetze.contains(satz))
        return;
    // The same mailbox with another password: the new password replaces the old one.
    for (QString &s : saetze) {
        const Konto alt = Konto::ausFeldern(Felder(s));
        if (alt.server == neu.server && alt.benutzer == neu.benutzer && alt.port == neu.port) {
            s = satz;
            CheckMail_schreiben(saetze.join(Satztrenner));
            return;
        }
    }
    if (saetze.size() >= MaxKonten)
        return;
    saetze.prepend(satz);
    CheckMail_schreiben(saetze.join(Satztrenner));
}

// Every field must be non-empty and the port must parse; a failure focuses that field and unchecks
// the save box.
bool frmRecieve::gueltige_EMail()
{
    int port = 0;
    for (QLineEdit *box : {txtServerName, txtUserName, txtPassword, txtServerPort}) {
        if (box->text().isEmpty() || (box == txtServerPort && !portLesen(box->text(), port))) {
            box->setFocus();
            chkSave->setChecked(false);
            return false;
        }
    }
    return true;
}

// With letzte = 1: on page 0, Back is off, Next is on and reads "&Fertig", because 0 < 0 is false.
// On page 1, Back, Next and Cancel are all off until sperren or fertig change them.
void frmRecieve::seiteZeigen(int p)
{
    constexpr int letzte = 1;
    m_seite = p;
    m_seiten->setCurrentIndex(p);
    if (QWidget *w = m_seiten->currentWidget())
        w->nextInFocusChain()->setFocus();
    cmdBack->setEnabled(p > 0 && p != letzte);
    cmdNext->setEnabled(p < letzte);
    cmdCancel->setEnabled(p != letzte);
    cmdNext->setText(p < letzte - 1 ? QStringLiteral("&Weiter >") : QStringLiteral("&Fertig"));
    if (p != letzte)
        return;
    m_konten = Datensaetze(CheckMail_lesen());
    // With the box unchecked the stored accounts are removed; m_konten was read just before, so
    // this listing still uses them.
    if (!chkSave->isChecked())
        SettingsStore::Delete(MailApp, KontenAbschnitt);
    // Offline: back one page first, then the message and the dial offer; a connection made
    // there presses "&Weiter >" again.
    bool zurueck = false;
    // The callback runs only when offline. Then the wizard returns to page 0 before the message
    // and the dial offer appear. If a connection is made there, Next is pressed again, which
    // re-enters this method for page 1.
    const bool online = Online_pruefen(this, [&] {
        zurueck = true;
        seiteZeigen(p - 1);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!zurueck) {
        if (online)
            Nachrichten_auflisten();
        return;
    }
    if (online)
        cmdNext_Click();
}

void frmRecieve::cmdNext_Click()
{
    // No step forward while a job runs or while a field is missing or the port is invalid.
    if (arbeitet() || !gueltige_EMail())
        return;
    // A new listing checks all unsaved rows, so the button must offer unchecking.
    cmdCheck->setText(QStringLiteral("Alle &demarkieren"));
    seiteZeigen(m_seite + 1);
}

void frmRecieve::cmdBack_Click()
{
    if (arbeitet() || m_seite == 0)
        return;
    seiteZeigen(m_seite - 1);
}

// The order follows m_konten, so an account index sent with klartextFrage matches a position in
// this list.
QList<Pop3Konto> frmRecieve::kontenFuerAbruf() const
{
    QList<Pop3Konto> k;
    for (const QString &s : m_konten) {
        const Konto konto = Konto::ausFeldern(Felder(s));
        k.append({konto.server, konto.benutzer, konto.kennwort, konto.port});
    }
    return k;
}

// Starts a job: clears the last error and the abort flag and shows the wait cursor, which fertig
// restores. Cancel stays enabled, so the job can be stopped.
void frmRecieve::sperren(Arbeit a)
{
    m_letzterFehler.clear();
    m_arbeit = a;
    m_abgebrochen = false;
    // "Abbrechen" stays: it stops the running work.
    for (QPushButton *b : {cmdFetch, cmdDelete, cmdBack, cmdNext, cmdCheck})
        b->setEnabled(false);
    cmdCancel->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void frmRecieve::Nachrichten_auflisten()
{
    // Both the rows and the key map are emptied, so no key from an earlier listing survives.
    lvwMails->clear();
    m_zeilen.clear();
    sperren(Arbeit::Liste);
    const QList<Pop3Konto> konten = kontenFuerAbruf();
    const bool loeschen = chkDeleteFromServer->isChecked();
    QString grund;
    Ordner_anlegen(&grund);
    const QString eingang = Pfad_Posteingang();
    m_klartextOffen.clear();
    // The functor runs queued on the worker's thread; the account list, the flag and the inbox
    // path are copied into it.
    QMetaObject::invokeMethod(m_abruf, [a = m_abruf, konten, loeschen, eingang] { a->auflisten(konten, loeschen, eingang); });
}

// Ends a job in a fixed order. A close waiting for the job wins over everything. A yes to an
// unencrypted account lists again. A successful fetch closes the window with "OK". Otherwise the
// buttons come back, and after a deletion the listing starts over.
void frmRecieve::fertig(bool erfolg)
{
    // Taken before the reset, since every branch below depends on which job ended.
    const Arbeit war = m_arbeit;
    m_arbeit = Arbeit::Keine;
    QApplication::restoreOverrideCursor();
    if (m_schliessenNachArbeit) {
        m_tag.clear();
        emit arbeitFertig();
        schliessenDurchProgramm();
        return;
    }
    if (m_abgebrochen)
        lblStatus->setText(QStringLiteral("Abgebrochen."));
    if (war == Arbeit::Liste && !m_abgebrochen && klartextFragen()) {
        // A yes for an account without TLS: listed again, that account now with its messages.
        Nachrichten_auflisten();
        return;
    }
    cmdCheck->setEnabled(true);
    if (war == Arbeit::Abruf && erfolg) {
        m_tag = QStringLiteral("OK");
        emit arbeitFertig();
        schliessenDurchProgramm();
        return;
    }
    // a failed fetch ends with its error in the status line, not with the status of a later message
    if (war == Arbeit::Abruf && !m_abgebrochen && !m_letzterFehler.isEmpty())
        lblStatus->setText(m_letzterFehler);
    cmdFetch->setEnabled(lvwMails->topLevelItemCount() > 0);
    cmdDelete->setEnabled(true);
    cmdBack->setEnabled(true);
    cmdCancel->setEnabled(true);
    emit arbeitFertig();
    if (war == Arbeit::Loeschen && !m_abgebrochen) {
        // The list is built anew from the first page.
        seiteZeigen(0);
        // Runs after the current event has been handled: Next leads to page 1 again, and with it
        // to a new listing.
        QTimer::singleShot(0, this, &frmRecieve::cmdNext_Click);
    }
}

// Asks once per pending account index and skips indexes past the list and ports that don't parse.
// Only accounts whose state is still Offen are asked; each answer is remembered. Returns true if
// any answer was yes. The pending list is cleared either way.
bool frmRecieve::klartextFragen()
{
    const QList<Pop3Konto> konten = kontenFuerAbruf();
    bool ja = false;
    for (int k : std::as_const(m_klartextOffen)) {
        int port = 0;
        if (k >= konten.size() || !portLesen(konten[k].port, port))
            continue;
        const Verbindungsschutz schutz(Dienst::Pop3, konten[k].server, port, konten[k].user);
        if (schutz.klartext() != Verbindungsschutz::Klartext::Offen)
            continue;
        const bool antwort = MsgBox(schutz.frage(), vbYesNo | vbQuestion | vbDefaultButton2, Verbindungsschutz::frageTitel(), this)
                             == vbYes;
        schutz.klartextMerken(antwort);
        ja = ja || antwort;
    }
    m_klartextOffen.clear();
    return ja;
}

// Collects the stored entry of each checked row, in row order; a key missing from m_zeilen yields
// a default entry. When nothing is checked, a message names the action and the list comes back
// empty.
QList<Pop3Zeile> frmRecieve::markierte(const QString &wozu, const QString &titelVerb)
{
    QList<Pop3Zeile> r;
    for (int i = 0; i < lvwMails->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvwMails->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            r << m_zeilen.value(item->data(0, Qt::UserRole).toString());
    }
    if (r.isEmpty())
        MsgBox(QStringLiteral("Es sind keine Nachrichten zum %1 markiert!  ").arg(wozu), vbOKOnly | vbInformation,
               QStringLiteral("Nachrichten ") + titelVerb, this);
    return r;
}

void frmRecieve::cmdFetch_Click()
{
    if (arbeitet())
        return;
    const QList<Pop3Zeile> zeilen = markierte(QStringLiteral("Abrufen"), QStringLiteral("abrufen"));
    if (zeilen.isEmpty())
        return;
    QString grund;
    Ordner_anlegen(&grund);
    sperren(Arbeit::Abruf);
    const QList<Pop3Konto> konten = kontenFuerAbruf();
    const bool loeschen = chkDeleteFromServer->isChecked();
    const QString eingang = Pfad_Posteingang();
    QMetaObject::invokeMethod(m_abruf, [a = m_abruf, zeilen, konten, loeschen, eingang] {
        a->abrufen(zeilen, konten, loeschen, eingang);
    });
}

void frmRecieve::cmdDelete_Click()
{
    if (arbeitet())
        return;
    const QList<Pop3Zeile> zeilen = markierte(QStringLiteral("Löschen"), QStringLiteral("löschen"));
    if (zeilen.isEmpty())
        return;
    // On "No" the listing is rebuilt from page 0, as after a deletion.
    if (MsgBox(QStringLiteral("Wirklich  a l l e  aktuell markierten Nachrichten vom Server löschen?"),
               vbYesNo | vbQuestion, QStringLiteral("Löschen"), this)
        != vbYes) {
        seiteZeigen(0);
        QTimer::singleShot(0, this, &frmRecieve::cmdNext_Click);
        return;
    }
    sperren(Arbeit::Loeschen);
    const QList<Pop3Konto> konten = kontenFuerAbruf();
    QMetaObject::invokeMethod(m_abruf, [a = m_abruf, zeilen, konten] { a->loeschen(zeilen, konten); });
}

void frmRecieve::cmdCheck_Click()
{
    // The button's label chooses the direction: "Alle &markieren" checks every row, and the other
    // label unchecks every row; the label then switches.
    const bool markieren = cmdCheck->text() == QLatin1String("Alle &markieren");
    for (int i = 0; i < lvwMails->topLevelItemCount(); ++i)
        lvwMails->topLevelItem(i)->setCheckState(0, markieren ? Qt::Checked : Qt::Unchecked);
    cmdCheck->setText(markieren ? QStringLiteral("Alle &demarkieren") : QStringLiteral("Alle &markieren"));
}

// Cancel is disabled, so the request is sent only once; the worker still reports through fertig,
// which then finds m_abgebrochen set.
void frmRecieve::abbrechen()
{
    m_abgebrochen = true;
    cmdCancel->setEnabled(false);
    lblStatus->setText(QStringLiteral("Wird abgebrochen..."));
    m_abruf->abbrechen();
}

void frmRecieve::cmdCancel_Click()
{
    // While the servers are at work, "Abbrechen" stops that work at once.
    if (arbeitet()) {
        if (!m_abgebrochen)
            abbrechen();
        return;
    }
    if (MsgBox(AbbrechenFrage, vbYesNo | vbQuestion, Titel, this) == vbYes) {
        m_tag.clear();
        schliessenDurchProgramm();
    }
}

// Scoped so the account dialog is destroyed before the fields are read again from the records it
// may have changed.
void frmRecieve::cmdMailkonten_Click()
{
    {
        frmMailKonten konten(this);
        konten.exec();
    }
    Einlesen();
    chkSaveSetzen(!txtServerName->text().isEmpty());
    cmdNext->setFocus();
}

// Marks the close as made by the program, so closeEvent lets it pass; the result is Accepted only
// when m_tag is "OK".
void frmRecieve::schliessenDurchProgramm()
{
    m_programmSchliesst = true;
    done(m_tag == QLatin1String("OK") ? QDialog::Accepted : QDialog::Rejected);
}

// A close not made by the program is first ignored. A close by a system signal skips the question;
// while a job is running, the window closes from fertig once the job stops. A user close asks
// first, and is refused while Cancel is disabled and no job runs.
void frmRecieve::closeEvent(QCloseEvent *e)
{
    if (m_programmSchliesst) {
        e->accept();
        return;
    }
    e->ignore();
    if (gemeinsam::Beenden_durch_Signal()) {
        // Ended by the system (logout, kill): nobody answers; the running work stops as after
        // "Abbrechen" and the window goes.
        if (arbeitet()) {
            m_schliessenNachArbeit = true;
            if (!m_abgebrochen)
                abbrechen();
            return;
        }
        m_tag.clear();
        schliessenDurchProgramm();
        return;
    }
    if (m_schliessenNachArbeit)
        return;
    if (!arbeitet() && !cmdCancel->isEnabled())
        return;
    if (MsgBox(AbbrechenFrage, vbYesNo | vbQuestion, Titel, this) != vbYes)
        return;
    if (arbeitet()) {
        // The window closes as soon as the running work has stopped (within a moment).
        m_schliessenNachArbeit = true;
        abbrechen();
        return;
    }
    m_tag.clear();
    schliessenDurchProgramm();
}

// Escape comes here; only a close made by the program goes on to QDialog::reject, and every other
// one runs the close-event rules.
void frmRecieve::reject()
{
    // Escape goes the way of the title-bar close.
    if (m_programmSchliesst) {
        QDialog::reject();
        return;
    }
    QCloseEvent e;
    closeEvent(&e);
}

void frmRecieve::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // On each activation of page 0, Next gets the focus again when all fields are filled.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_seite == 0)
        fokusWennVollstaendig();
}

} // namespace mail
