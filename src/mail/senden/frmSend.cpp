/*
 * A four-page wizard dialog that writes one mail and sends it over SMTP: sender and recipients,
 * then subject, text, options and attachments, then the server settings, then a sending page. The
 * constructor builds every page into one grid cell and loads the stored settings. Seite_anzeigen
 * shows one page at a time; reaching the last page saves or deletes the settings, checks that the
 * machine is online and calls Nachricht_senden. Nachricht_senden copies the form into the
 * SmtpClient the dialog owns and runs connect and send on a worker thread through imHintergrund,
 * while a local event loop keeps the window responding. The flags m_sendet, m_schliessenNachSenden
 * and m_schliessenErlaubt tie the running send to aborting and closing: a close during a send
 * aborts it first, and the window goes only once the send has stopped.
 */
#include "mail/senden/frmSend.h"

#include "common/Beenden.h"
#include "common/CenterForm.h"
#include "common/ProgrammInfo.h"
#include "mail/Fortschritt.h"
#include "mail/MailKonten.h"
#include "mail/MailOrdner.h"
#include "mail/Netzwerk.h"
#include "mail/Onlinepruefung.h"
#include "mail/Verschluesselung.h"
#include "mail/pop3/Postablage.h"
#include "mail/smtp/Antwort.h"
#include "mail/smtp/SmtpClient.h"
#include "mail/tls/Verbindungsschutz.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"
#include "settings/OptionenKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QTimer>
#include <QToolTip>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using einstellungsspeicher::SettingsStore;

using gemeinsam::CenterForm;
using gemeinsam::ProgrammName;
using gemeinsam::Version_Major;
using gemeinsam::Version_Minor;
using gemeinsam::Version_Revision;

using ui::DateiDialog;
using ui::DateiErgebnis;
using ui::MsgBox;
using ui::dialoge;
using ui::vbDefaultButton2;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

namespace mail {

namespace {

// Sections of the mail application's settings: sender details, sending options, and the SMTP
// server with its credentials and the signature.
const QString Sender = QStringLiteral("Sender"), Setup = QStringLiteral("Setup"), Smtp = QStringLiteral("SMTP");

// Reads one key of the mail application's settings; the key is given as Latin-1 text.
QString lesen(const QString &abschnitt, const char *key, const QString &standard = QString())
{
    return SettingsStore::Read(MailApp, abschnitt, QString::fromLatin1(key), standard);
}
void schreiben(const QString &abschnitt, const char *key, const QString &wert)
{
    SettingsStore::Write(MailApp, abschnitt, QString::fromLatin1(key), wert);
}
// Reads from the program's own options section rather than the mail settings; the signature switch
// is kept there.
QString option(const char *key, const char *standard)
{
    return SettingsStore::Read(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(key),
                               standard);
}

// Collapses CRLF pairs to LF first so they are not doubled, then turns every LF into CRLF:
// "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc". A lone CR is left as it is.
QString crlf(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// A label in white, for text on the dark blue background the constructor gives the dialog.
QLabel *weiss(const QString &text, QWidget *eltern)
{
    auto *l = new QLabel(text, eltern);
    l->setStyleSheet(QStringLiteral("color: white"));
    return l;
}

// A check box or option button with a white caption on the dark blue; its mark keeps the
// style's colours (white on the white box would hide it).
void weissBeschriften(QAbstractButton *b)
{
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(p);
}

} // namespace

// One hook shared by every send dialog, empty unless it is set elsewhere; where it is empty, the
// callers fall back to istOnline().
std::function<bool(QWidget *)> &frmSend::onlinePruefung()
{
    static std::function<bool(QWidget *)> f;
    return f;
}

// The signature used when none is stored: a line of 66 underscores, a line with the program's
// version, and another underscore line, joined by CRLF with none at the end.
QString frmSend::Standardsignatur()
{
    const QString linie(66, QLatin1Char('_'));
    return linie + QStringLiteral("\r\nGesendet mit TormandPRO %1.%2%3 - Texte vorlesen lassen\r\n")
                       .arg(Version_Major())
                       .arg(Version_Minor())
                       .arg(Version_Revision())
           + linie;
}

// The dialog owns its SmtpClient for its whole life; the client's signals are connected below, and
// each send and resend reuses the same client.
frmSend::frmSend(QWidget *eltern) : QDialog(eltern), m_client(std::make_unique<SmtpClient>())
{
    setObjectName(QStringLiteral("frmSend"));
    setWindowTitle(QStringLiteral("Neue Nachricht"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(pal);
    QFont schrift(QStringLiteral("Verdana"));
    schrift.setPointSizeF(8.25);
    setFont(schrift);

    auto *haupt = new QGridLayout(this);
    auto *titel = new QWidget(this);
    titel->setAutoFillBackground(true);
    QPalette w = titel->palette();
    w.setColor(QPalette::Window, Qt::white);
    titel->setPalette(w);
    auto *tl = new QVBoxLayout(titel);
    auto *t1 = new QLabel(QStringLiteral("TormandPRO Mail (SMTP/POP3)"), titel);
    QFont fett = schrift;
    fett.setBold(true);
    t1->setFont(fett);
    tl->addWidget(t1);
    tl->addWidget(new QLabel(QStringLiteral("Mailnachricht schnell und einfach versenden"), titel));
    titel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    haupt->addWidget(titel, 0, 0, 1, 4);

    // Each page is created empty here and filled below; later all of them share one grid cell, and
    // Seite_anzeigen shows one at a time.
    for (auto &p : picMain)
        p = new QWidget(this);
    // Puts a caption in column 0 and its field in column 1 of row r.
    auto zeile = [](QGridLayout *g, int r, QWidget *l, QWidget *f) {
        g->addWidget(l, r, 0);
        g->addWidget(f, r, 1);
    };

    // page 0: sender and recipients
    auto *g0 = new QGridLayout(picMain[0]);
    g0->addWidget(weiss(QStringLiteral("Geben Sie hier Ihre Absenderangaben an:"), picMain[0]), 0, 0, 1, 2);
    txtSenderName = new QLineEdit(picMain[0]);
    txtSenderEMail = new QLineEdit(picMain[0]);
    txtOrganization = new QLineEdit(picMain[0]);
    txtReplyTo = new QLineEdit(picMain[0]);
    txtRecipient = new QLineEdit(picMain[0]);
    txtCC = new QLineEdit(picMain[0]);
    txtBCC = new QLineEdit(picMain[0]);
    zeile(g0, 1, weiss(QStringLiteral("Ihr Name:"), picMain[0]), txtSenderName);
    zeile(g0, 2, weiss(QStringLiteral("EMail-Adresse:"), picMain[0]), txtSenderEMail);
    zeile(g0, 3, weiss(QStringLiteral("Firma/Org.:"), picMain[0]), txtOrganization);
    zeile(g0, 4, weiss(QStringLiteral("Rückantwort an:"), picMain[0]), txtReplyTo);
    g0->addWidget(weiss(QStringLiteral("Wer soll die Nachricht erhalten?"), picMain[0]), 5, 0, 1, 2);
    zeile(g0, 6, weiss(QStringLiteral("Empfänger:"), picMain[0]), txtRecipient);
    zeile(g0, 7, weiss(QStringLiteral("Kopien an:"), picMain[0]), txtCC);
    zeile(g0, 8, weiss(QStringLiteral("Blind-Kopien an:"), picMain[0]), txtBCC);
    g0->addWidget(weiss(QStringLiteral("Mehrere Empfängeradressen IMMER mit Komma voneinander trennen!"), picMain[0]),
                  9, 0, 1, 2);
    cmdSignatur = new QPushButton(QStringLiteral("Signatur bearbeiten"), picMain[0]);
    g0->addWidget(cmdSignatur, 10, 1, Qt::AlignRight);

    // page 1: subject, text, options, attachments
    auto *g1 = new QGridLayout(picMain[1]);
    txtSubject = new QLineEdit(picMain[1]);
    zeile(g1, 0, weiss(QStringLiteral("Betreff:"), picMain[1]), txtSubject);
    txtMessage = new QPlainTextEdit(picMain[1]);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g1->addWidget(txtMessage, 1, 0, 1, 4);
    chkNotification = new QCheckBox(QStringLiteral("Lesebestätigung anfordern"), picMain[1]);
    chkE_Mailanhang = new QCheckBox(QStringLiteral("E-Mail Signatur"), picMain[1]);
    chkAutoZIP = new QCheckBox(QStringLiteral("Anlagen autom. zippen, wenn >"), picMain[1]);
    // This is only the initial state; laden() overwrites it from the settings.
    chkAutoZIP->setChecked(true);
    for (QCheckBox *c : {chkNotification, chkE_Mailanhang, chkAutoZIP})
        weissBeschriften(c);
    // The threshold in KB for zipping attachments; Nachricht_senden passes Val of this text, or 0
    // while AutoZIP is off.
    txtKB = new QLineEdit(QStringLiteral("10"), picMain[1]);
    cmbImportance = new QComboBox(picMain[1]);
    cmbImportance->addItems({QStringLiteral("Hoch"), QStringLiteral("Normal"), QStringLiteral("Niedrig")});
    // Normal is preselected; Nachricht_senden maps the indices 0, 1, 2 to the priorities 1, 3, 5.
    cmbImportance->setCurrentIndex(1);
    lstAttachments = new QListWidget(picMain[1]);
    // Mouse tracking and the filter on the viewport deliver mouse moves with no button pressed, so
    // eventFilter can set the tooltip to the path under the pointer.
    lstAttachments->setMouseTracking(true);
    lstAttachments->viewport()->installEventFilter(this);
    cmdAttAdd = new QPushButton(QStringLiteral("Anlage"), picMain[1]);
    cmdAttDel = new QPushButton(QStringLiteral("Löschen"), picMain[1]);
    // Stays disabled until a row is selected; the selection handler below keeps it in step.
    cmdAttDel->setEnabled(false);
    auto *opt = new QGridLayout;
    opt->addWidget(chkNotification, 0, 0, 1, 3);
    opt->addWidget(chkE_Mailanhang, 1, 0, 1, 3);
    opt->addWidget(chkAutoZIP, 2, 0);
    opt->addWidget(txtKB, 2, 1);
    opt->addWidget(weiss(QStringLiteral("KB"), picMain[1]), 2, 2);
    opt->addWidget(weiss(QStringLiteral("Dringlichkeit:"), picMain[1]), 3, 0);
    opt->addWidget(cmbImportance, 3, 1, 1, 2);
    g1->addLayout(opt, 2, 0, 2, 2);
    g1->addWidget(lstAttachments, 2, 2, 2, 1);
    g1->addWidget(cmdAttAdd, 2, 3);
    g1->addWidget(cmdAttDel, 3, 3, Qt::AlignTop);

    // page 2: the server and saving the settings
    auto *g2 = new QGridLayout(picMain[2]);
    g2->addWidget(weiss(QStringLiteral("Angaben zum Mailserver (SMTP-Server):"), picMain[2]), 0, 0, 1, 2);
    txtServerName = new QLineEdit(picMain[2]);
    txtServerPort = new QLineEdit(QStringLiteral("25"), picMain[2]);
    // Ports up to 65535 must be typable.
    txtServerPort->setMaxLength(5);
    chkSMTPAUTH = new QCheckBox(QStringLiteral("SMTP-AUTH:"), picMain[2]);
    weissBeschriften(chkSMTPAUTH);
    txtUserName = new QLineEdit(picMain[2]);
    txtPassword = new QLineEdit(picMain[2]);
    txtPassword->setEchoMode(QLineEdit::Password);
    // Disabled until SMTP-AUTH is checked; because the toggled handler is connected before laden()
    // runs, a stored SMTP-AUTH of 1 enables both fields.
    txtUserName->setEnabled(false);
    txtPassword->setEnabled(false);
    zeile(g2, 1, weiss(QStringLiteral("SMTP-Server:"), picMain[2]), txtServerName);
    zeile(g2, 2, weiss(QStringLiteral("Server-Port(25):"), picMain[2]), txtServerPort);
    g2->addWidget(chkSMTPAUTH, 3, 0);
    zeile(g2, 4, weiss(QStringLiteral("(User/Kontoname):"), picMain[2]), txtUserName);
    zeile(g2, 5, weiss(QStringLiteral("(Passwort)"), picMain[2]), txtPassword);
    g2->addWidget(weiss(QStringLiteral("Alle hier vorgenommenen Einstellungen speichern?"), picMain[2]), 6, 0, 1, 2);
    optSaveMode[0] = new QRadioButton(QStringLiteral("JA"), picMain[2]);
    optSaveMode[1] = new QRadioButton(QStringLiteral("NEIN"), picMain[2]);
    // JA is only the initial choice; laden() switches to NEIN when no server name is stored.
    optSaveMode[0]->setChecked(true);
    for (QRadioButton *o : optSaveMode)
        weissBeschriften(o);
    g2->addWidget(optSaveMode[0], 7, 0);
    g2->addWidget(optSaveMode[1], 7, 1);
    auto *hinweis = weiss(QStringLiteral("Hinweis: Wählen Sie \"JA\", wenn die vorgenommenen Einstellungen der Absender- und "
                                         "Severangaben für einen späteren erneuten Aufruf wieder zur Verfügung stehen sollen."),
                          picMain[2]);
    hinweis->setWordWrap(true);
    g2->addWidget(hinweis, 8, 0, 1, 2);
    auto *fertig = weiss(QStringLiteral("Klicken Sie jetzt auf \"Fertig\", um die Nachricht abzusenden. Beachten Sie, dass "
                                        "für das Versenden eine Internet-Verbindung bestehen muss."),
                         picMain[2]);
    fertig->setWordWrap(true);
    g2->addWidget(fertig, 9, 0, 1, 2);

    // page 3: sending
    auto *g3 = new QGridLayout(picMain[3]);
    g3->addWidget(weiss(QStringLiteral("Nachricht wird versandt..."), picMain[3]), 0, 0, 1, 2);
    lblStatus = weiss(QStringLiteral("..."), picMain[3]);
    lblError = new QLabel(picMain[3]);
    // red, but light and bold enough to read on the dark blue
    lblError->setStyleSheet(QStringLiteral("color: #FF9C9C; font-weight: bold;"));
    lblError->setWordWrap(true);
    picProgress = new QLabel(picMain[3]);
    picProgress->setMinimumSize(300, 20);
    cmdAbort = new QPushButton(QStringLiteral("Sendevorgang abbrechen"), picMain[3]);
    zeile(g3, 1, weiss(QStringLiteral("Aktueller Vorgang:"), picMain[3]), lblStatus);
    g3->addWidget(lblError, 2, 1);
    zeile(g3, 3, weiss(QStringLiteral("Fortschritt:"), picMain[3]), picProgress);
    g3->addWidget(cmdAbort, 4, 1, Qt::AlignLeft);
    g3->setRowStretch(5, 1);

    // the signature frame, over the pages
    fraSignatur = new QGroupBox(QStringLiteral("Signatur bearbeiten "), this);
    fraSignatur->setStyleSheet(QStringLiteral("QGroupBox { color: white }"));
    auto *gs = new QGridLayout(fraSignatur);
    txtSignatur = new QPlainTextEdit(fraSignatur);
    cmdClear = new QPushButton(QStringLiteral("&Löschen"), fraSignatur);
    cmdClear->setToolTip(QStringLiteral("Signatur löschen"));
    cmdOKAY = new QPushButton(QStringLiteral("&OK"), fraSignatur);
    cmdOKAY->setToolTip(QStringLiteral("Änderungen übernehmen"));
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), fraSignatur);
    cmdAbbrechen->setToolTip(QStringLiteral("Ohne Änderungen fortfahren"));
    gs->addWidget(txtSignatur, 0, 0, 1, 3);
    gs->addWidget(cmdClear, 1, 0);
    gs->addWidget(cmdOKAY, 1, 1);
    gs->addWidget(cmdAbbrechen, 1, 2);
    fraSignatur->hide();

    // All pages stand in one place; only the current one is visible.
    for (QWidget *p : picMain)
        haupt->addWidget(p, 1, 0, 1, 4);
    // The signature frame shares the pages' cell; added last and raised when shown, it covers the
    // current page.
    haupt->addWidget(fraSignatur, 1, 0, 1, 4);
    cmdBack = new QPushButton(QStringLiteral("< &Zurück"), this);
    cmdNext = new QPushButton(QStringLiteral("&Weiter >"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdBack->setEnabled(false);
    haupt->setColumnStretch(0, 1);
    haupt->setRowStretch(1, 1); // the pages take the height, not the title strip
    haupt->addWidget(cmdBack, 2, 1);
    haupt->addWidget(cmdNext, 2, 2);
    haupt->addWidget(cmdCancel, 2, 3);
    // The size is fixed at 566 by 383 or at the layout's hint, whichever is larger in each
    // direction.
    setFixedSize(qMax(566, sizeHint().width()), qMax(383, sizeHint().height()));

    connect(cmdNext, &QPushButton::clicked, this, &frmSend::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSend::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, &frmSend::cmdAbort_Click);
    connect(chkSMTPAUTH, &QCheckBox::toggled, this, [this](bool an) {
        txtUserName->setEnabled(an);
        txtPassword->setEnabled(an);
    });
    // The KB field can be used only while AutoZIP is checked.
    connect(chkAutoZIP, &QCheckBox::toggled, txtKB, &QLineEdit::setEnabled);
    connect(cmdSignatur, &QPushButton::clicked, this, [this] {
        fraSignatur->show();
        fraSignatur->raise();
    });
    connect(cmdOKAY, &QPushButton::clicked, this, [this] {
        fraSignatur->hide();
        // OK stores the signature at once, with CRLF line ends and encrypted with Schluessel2,
        // whatever the JA/NEIN choice; choosing NEIN later deletes the whole SMTP section, the
        // signature with it.
        schreiben(Smtp, "Signatur", Verschluesseln(crlf(txtSignatur->toPlainText()), Schluessel2()));
    });
    connect(cmdAbbrechen, &QPushButton::clicked, fraSignatur, &QWidget::hide);
    // Clear removes the stored signature at once; the next laden() then finds none and fills in
    // Standardsignatur().
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        txtSignatur->clear();
        if (SettingsStore::Exists(MailApp, Smtp, QStringLiteral("Signatur")))
            SettingsStore::Delete(MailApp, Smtp, QStringLiteral("Signatur"));
    });
    // Only user clicks write the option, not the setChecked in laden(); Nachricht_senden reads
    // this option, not the box, to decide whether the signature is appended.
    connect(chkE_Mailanhang, &QCheckBox::clicked, this, [](bool an) {
        SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt),
                             QString::fromLatin1(OptKey::Signatur), an ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(cmdAttAdd, &QPushButton::clicked, this, &frmSend::anlageHinzufuegen);
    connect(cmdAttDel, &QPushButton::clicked, this, &frmSend::anlageLoeschen);
    connect(lstAttachments, &QListWidget::itemSelectionChanged, this,
            [this] { cmdAttDel->setEnabled(!lstAttachments->selectedItems().isEmpty()); });

    // These lambdas have this as their context object, so they run in the dialog's thread even
    // when the client emits while imHintergrund runs it on another thread.
    SmtpClient *c = m_client.get();
    connect(c, &SmtpClient::sendStart, this, [this] {
        lblStatus->setText(QStringLiteral("Nachricht wird versandt..."));
        ShowProgress(picProgress, 0, 0, 0, true);
        picProgress->show();
    });
    // p is shown on a scale from 0 to 100.
    connect(c, &SmtpClient::progress, this, [this](int p) { ShowProgress(picProgress, p, 0, 100, true); });
    connect(c, &SmtpClient::encoding, this,
            [this](const QString &s) { lblStatus->setText(QStringLiteral("Codiere... ") + s); });
    connect(c, &SmtpClient::sending, this,
            [this](const QString &) { lblStatus->setText(QStringLiteral("Sende Nachricht...")); });

    // Runs last, so every widget exists and the toggled handlers above react to the loaded values.
    laden();
}

frmSend::~frmSend() = default;

void frmSend::laden()
{
    CenterForm(this);
    txtSenderName->setText(lesen(Sender, "Name"));
    txtSenderEMail->setText(lesen(Sender, "EMail"));
    txtOrganization->setText(lesen(Sender, "Organization"));
    txtReplyTo->setText(lesen(Sender, "ReplyTo"));
    // Flags are stored as text and count as set when Val of the text is non-zero; Notification
    // defaults to off and AutoZIP to on.
    chkNotification->setChecked(Val(lesen(Setup, "Notification", QStringLiteral("0"))) != 0);
    chkAutoZIP->setChecked(Val(lesen(Setup, "AutoZIP", QStringLiteral("1"))) != 0);
    txtServerName->setText(lesen(Smtp, "ServerName"));
    txtServerPort->setText(lesen(Smtp, "SeverPort", QStringLiteral("25")));
    chkSMTPAUTH->setChecked(Val(lesen(Smtp, "SMTP-AUTH")) != 0);
    // User name and password are stored encrypted with Schluessel1 and the signature with
    // Schluessel2; einstellungenSpeichern and the signature's OK button use the same keys.
    txtUserName->setText(Entschluesseln(lesen(Smtp, "UserName"), Schluessel1()));
    txtPassword->setText(Entschluesseln(lesen(Smtp, "Password"), Schluessel1()));
    QString signatur = Entschluesseln(lesen(Smtp, "Signatur"), Schluessel2());
    chkE_Mailanhang->setChecked(Val(option(OptKey::Signatur, "1")) != 0);
    // JA is preselected only when a server name was stored.
    optSaveMode[txtServerName->text().isEmpty() ? 1 : 0]->setChecked(true);
    m_seite = 0;
    // Page 0 is not the last page, so this only shows it and sends nothing.
    Seite_anzeigen(0);
    // A missing, empty or whitespace-only signature is replaced by the default one.
    if (signatur.trimmed().isEmpty())
        signatur = Standardsignatur();
    txtSignatur->setPlainText(signatur);
    chkE_Mailanhang->setEnabled(true);
    txtSignatur->setEnabled(true);
    cmdClear->setEnabled(true);
}

// Showing a page also drives the wizard: reaching the last page saves the settings, checks the
// connection and sends.
void frmSend::Seite_anzeigen(int seite)
{
    m_seite = seite;
    for (int i = 0; i <= LetzteSeite; ++i)
        picMain[i]->setVisible(i == seite);
    // The page's first control takes the focus.
    QWidget *w = picMain[seite]->nextInFocusChain();
    // Walks the focus chain from the page to its first enabled descendant that takes tab focus;
    // the walk stops at null or when it comes back round to the page, and then no focus is set.
    while (w && w != picMain[seite]
           && !(picMain[seite]->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()))
        w = w->nextInFocusChain();
    if (w && w != picMain[seite])
        w->setFocus();
    // Back is off on the first and the last page, Next and Cancel only on the last;
    // Nachricht_senden enables Back and Cancel again when it ends.
    cmdBack->setEnabled(seite > 0 && seite < LetzteSeite);
    cmdNext->setEnabled(seite < LetzteSeite);
    cmdCancel->setEnabled(seite != LetzteSeite);
    // The page before the last one reads Fertig, since Next there starts the send.
    cmdNext->setText(seite < LetzteSeite - 1 ? QStringLiteral("&Weiter >") : QStringLiteral("&Fertig"));
    // Paints the new page and handles pending events before the blocking work below, so the
    // sending page is visible while the settings are saved and the send starts.
    repaint();
    QApplication::processEvents();
    if (seite != LetzteSeite)
        return;
    // The settings are saved before the online check, so they are kept even when the send does not
    // happen.
    einstellungenSpeichern();
    if (!onlineFuerWizard())
        return;
    Nachricht_senden();
}

void frmSend::einstellungenSpeichern()
{
    if (optSaveMode[0]->isChecked()) {
        schreiben(Sender, "Name", txtSenderName->text());
        schreiben(Sender, "Email", txtSenderEMail->text());
        schreiben(Sender, "Organization", txtOrganization->text());
        schreiben(Sender, "ReplyTo", txtReplyTo->text());
        schreiben(Setup, "Notification", chkNotification->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        schreiben(Setup, "AutoZIP", chkAutoZIP->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        schreiben(Smtp, "ServerName", txtServerName->text());
        schreiben(Smtp, "SeverPort", txtServerPort->text());
        schreiben(Smtp, "SMTP-AUTH", chkSMTPAUTH->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        schreiben(Smtp, "UserName", Verschluesseln(txtUserName->text(), Schluessel1()));
        schreiben(Smtp, "Password", Verschluesseln(txtPassword->text(), Schluessel1()));
    } else {
        for (const QString &a : {Sender, Setup, Smtp})
            SettingsStore::Delete(MailApp, a);
    }
}

// The wizard's online check: offline, it goes back a page and offers to dial; after a dial it
// presses "&Weiter >" again, which sends, and returns, so the message goes out once.
bool frmSend::onlineFuerWizard()
{
    // Router() returning 1 skips the check entirely.
    if (Router() == 1)
        return true;
    // The hook decides when it is set, otherwise istOnline().
    if (onlinePruefung() ? onlinePruefung()(this) : istOnline())
        return true;
    // Going back sets m_seite to the page before, so cmdNext_Click re-enters Seite_anzeigen for
    // the last page inside this call, which saves the settings again and sends there.
    cmdBack_Click();
    if (Online_pruefen(this))
        cmdNext_Click();
    return false;
}

// Runs arbeit on a new thread while a local event loop keeps the dialog handling clicks, progress
// signals and close events; it returns only after the thread has ended, so the work may capture
// the caller's locals by reference.
void frmSend::imHintergrund(const std::function<void()> &arbeit)
{
    QThread *t = QThread::create(arbeit);
    QEventLoop schleife;
    connect(t, &QThread::finished, &schleife, &QEventLoop::quit);
    t->start();
    schleife.exec();
    // The loop also ends when the program quits: the send then stops instead of holding it.
    if (!t->isFinished())
        m_client->abort();
    // Waiting before the delete keeps the thread object alive until the work has returned, also
    // after an abort.
    t->wait();
    delete t;
}

void frmSend::Nachricht_senden()
{
    // The button's text decides what cmdAbort_Click does, so it is reset to the abort text for
    // this send.
    cmdAbort->setText(QStringLiteral("Sendevorgang abbrechen"));
    cmdAbort->setEnabled(true);
    lblError->clear();
    lblStatus->clear();
    QApplication::processEvents();

    SmtpClient &c = *m_client;
    // The form is copied into the client on every call, so a resend after going back uses the
    // edited values.
    c.serverName = txtServerName->text();
    c.port = Val(txtServerPort->text());
    c.useAuthentication = chkSMTPAUTH->isChecked();
    c.userName = txtUserName->text();
    c.password = txtPassword->text();
    c.senderName = txtSenderName->text();
    c.senderEMail = txtSenderEMail->text();
    c.organization = txtOrganization->text();
    c.replyTo = txtReplyTo->text();
    c.recipients = txtRecipient->text();
    c.cc = txtCC->text();
    c.bcc = txtBCC->text();
    c.subject = txtSubject->text();
    // The signature is appended only while the program option is on; the body is the text, three
    // CRLF and the signature, so "Hi" with signature S gives "Hi\r\n\r\n\r\nS". Without a
    // signature the three CRLF still end the body.
    const QString signatur = Val(option(OptKey::Signatur, "1")) != 0 ? crlf(txtSignatur->toPlainText()) : QString();
    c.bodyText = crlf(txtMessage->toPlainText()) + QStringLiteral("\r\n\r\n\r\n") + signatur;
    c.htmlText.clear();
    c.readReceipt = chkNotification->isChecked();
    // Hoch, Normal and Niedrig give priority 1, 3 and 5; qBound turns an index of -1 into 0, so no
    // selection gives 1.
    const int prio[] = {1, 3, 5};
    c.priority = prio[qBound(0, cmbImportance->currentIndex(), 2)];
    // With the default text "10" the threshold is 10 KB; an unchecked AutoZIP passes 0.
    c.zipThresholdKB = chkAutoZIP->isChecked() ? Val(txtKB->text()) : 0;
    // The client keeps its attachments between sends, so they are cleared before the list is added
    // again.
    c.clearAttachments();
    for (int i = 0; i < lstAttachments->count(); ++i)
        c.addAttachment(lstAttachments->item(i)->text());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblStatus->setText(QStringLiteral("Anmelden an: ") + c.serverName);
    QApplication::processEvents();
    // m_sendet is true from the connect until the result is known; cmdAbort_Click and closeEvent
    // use it to decide whether to abort the client.
    m_sendet = true;
    bool verbunden = false;
    imHintergrund([&c, &verbunden] { verbunden = c.connect(); });
    // A second connect is tried only when the first failed, the client reports klartextFrage() and
    // no close is waiting; klartextMerken stores the answer, and the retry happens only on yes.
    if (!verbunden && c.klartextFrage() && !m_schliessenNachSenden) {
        // The server offers no TLS: the password goes in the clear only with the user's yes,
        // kept with this account.
        QApplication::restoreOverrideCursor();
        const Verbindungsschutz schutz(Dienst::Smtp, c.serverName.trimmed(), c.port, c.userName);
        // The wait cursor is lifted while the question is open; No is the default button.
        const bool ja = MsgBox(schutz.frage(), vbYesNo | vbQuestion | vbDefaultButton2, Verbindungsschutz::frageTitel(), this)
                        == vbYes;
        schutz.klartextMerken(ja);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (ja && !m_schliessenNachSenden)
            imHintergrund([&c, &verbunden] { verbunden = c.connect(); });
    }
    if (verbunden) {
        lblStatus->setText(QStringLiteral("Angemeldet an ") + c.serverName);
        QApplication::processEvents();
        QApplication::restoreOverrideCursor();
        QString grund;
        Ordner_anlegen(&grund);
        // The client is given the path for its copy in the sent folder, the first free number for
        // the current time; a problem with that copy comes back through copyError().
        c.copyFile = Postablage::EML_Dateiname(Pfad_Versandt(), QDateTime::currentDateTime());
        int r = -1;
        // A close that came during the connect skips the send; r stays -1 and the error branch
        // shows the client's error text.
        if (!m_schliessenNachSenden)
            imHintergrund([&c, &r] { r = c.send(); });
        m_sendet = false;
        // A negative r is a failure; otherwise r is the byte count shown in the status.
        if (r < 0) {
            lblStatus->setText(QStringLiteral("Fehler!"));
            lblError->setText(c.errorText());
        } else {
            lblStatus->setText(QStringLiteral("Nachricht versandt (%1 Bytes)").arg(r));
            // A copy error is shown in preference to the client's hint.
            if (!c.copyError().isEmpty())
                lblError->setText(c.copyError());
            else if (!c.hinweis().isEmpty())
                lblError->setText(c.hinweis()); // sent in the clear: the server offers no TLS
        }
        // The connection is closed after each send, so Erneut senden connects anew.
        c.disconnect();
        picProgress->hide();
    } else {
        m_sendet = false;
        QApplication::restoreOverrideCursor();
        lblStatus->setText(QStringLiteral("Fehler!"));
        lblError->setText(c.errorText());
    }
    m_sendet = false;
    // The reject is queued on a zero timer, so it runs after this call has returned to the event
    // loop and not inside the handlers and nested loops that led here.
    if (m_schliessenNachSenden) {
        // Closed while sending: the send has stopped, now the window goes.
        m_schliessenErlaubt = true;
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // After any outcome the abort button becomes a resend button, and Back and Cancel are enabled
    // again so the user can edit and retry, or leave.
    cmdAbort->setText(QStringLiteral("Erneut senden"));
    cmdAbort->setEnabled(true);
    cmdBack->setEnabled(true);
    cmdCancel->setText(QStringLiteral("Beenden"));
    cmdCancel->setEnabled(true);
}

void frmSend::cmdNext_Click()
{
    // Next and Back move only within pages 0 to LetzteSeite; Seite_anzeigen does the rest.
    if (m_seite < LetzteSeite)
        Seite_anzeigen(m_seite + 1);
}

void frmSend::cmdBack_Click()
{
    if (m_seite > 0)
        Seite_anzeigen(m_seite - 1);
}

void frmSend::cmdAbort_Click()
{
    // In resend mode the connection is checked as in onlineFuerWizard, but after a dial Next is
    // not pressed: the user goes on from the page before.
    if (cmdAbort->text() == QLatin1String("Erneut senden")) {
        if (Router() != 1 && !(onlinePruefung() ? onlinePruefung()(this) : istOnline())) {
            cmdBack_Click();
            Online_pruefen(this);
            return;
        }
        Nachricht_senden();
        return;
    }
    // The event loop runs while this question is open, so the send may finish before the answer.
    const bool ja = MsgBox(QStringLiteral("Sendevorgang wirklich abbrechen?"), vbYesNo | vbQuestion,
                           QStringLiteral("Nachricht senden"), this)
                    == vbYes;
    // A send that ended while the question was open stays as it is.
    if (ja && m_sendet) {
        cmdAbort->setEnabled(false);
        // abort() returns false when the whole message is already with the server; the send then
        // runs on until the server answers.
        if (!m_client->abort())
            lblStatus->setText(QStringLiteral("Die Nachricht ist bereits vollständig beim Server; seine Bestätigung wird abgewartet."));
    }
}

// Returns whether the wizard was closed. Closing is marked as allowed before reject(), so any
// close event that comes afterwards goes to QDialog instead of asking again.
bool frmSend::cmdCancel_Click()
{
    if (MsgBox(QStringLiteral("Soll der Assistent jetzt wirklich beendet werden?"), vbYesNo | vbQuestion,
               QStringLiteral("Neue Nachricht"), this)
        != vbYes)
        return false;
    m_schliessenErlaubt = true;
    reject();
    return true;
}

void frmSend::closeEvent(QCloseEvent *e)
{
    // Once closing is allowed, QDialog's own handling runs.
    if (m_schliessenErlaubt) {
        QDialog::closeEvent(e);
        return;
    }
    // Every other close is refused here and decided below.
    e->ignore();
    if (gemeinsam::Beenden_durch_Signal()) {
        // Ended by the system (logout, kill): nobody answers; a running send stops as after
        // "Sendevorgang abbrechen" and the window goes when it has stopped.
        if (m_sendet) {
            // Only the first such close aborts; later ones are ignored until Nachricht_senden
            // closes the window.
            if (!m_schliessenNachSenden) {
                m_schliessenNachSenden = true;
                cmdAbort->setEnabled(false);
                m_client->abort();
            }
            return;
        }
        // With no send running the window closes at once, without a question.
        m_schliessenErlaubt = true;
        reject();
        return;
    }
    if (m_sendet) {
        // During a send the title bar's close and Esc stop it and then close the window.
        if (!m_schliessenNachSenden
            && MsgBox(QStringLiteral("Sendevorgang wirklich abbrechen?"), vbYesNo | vbQuestion,
                      QStringLiteral("Nachricht senden"), this)
                   == vbYes
            && m_sendet) {
            // m_sendet is checked again after the question because the send may have ended while
            // it was open; setting this flag before the abort makes Nachricht_senden close the
            // window when it returns.
            m_schliessenNachSenden = true;
            cmdAbort->setEnabled(false);
            if (!m_client->abort())
                lblStatus->setText(QStringLiteral("Die Nachricht ist bereits vollständig beim Server; seine Bestätigung wird abgewartet."));
        }
        return;
    }
    // Outside a send, closing acts as the Cancel button, but only while Cancel is enabled: on the
    // last page before the send has ended, a close does nothing.
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
}

// Esc closes by the same rules as the title bar.
void frmSend::keyPressEvent(QKeyEvent *e)
{
    // QDialog's own Esc handling calls reject() directly and would skip closeEvent.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmSend::anlageHinzufuegen()
{
    DateiDialog d;
    d.titel = QStringLiteral("Anlage hinzufügen");
    // A description and its pattern, separated by a vertical bar.
    d.filter = QStringLiteral("alle Dateien (*.*)|*.*");
    d.eltern = this;
    const std::optional<DateiErgebnis> wahl = dialoge().oeffnen(d);
    // A cancelled dialog or an empty path adds nothing.
    if (!wahl || wahl->pfad.isEmpty())
        return;
    Anlage_hinzufuegen(wahl->pfad);
}

void frmSend::Anlage_hinzufuegen(const QString &pfad)
{
    // Paths are not checked for duplicates; selecting the new row enables the delete button
    // through the selection handler.
    lstAttachments->addItem(pfad);
    lstAttachments->setCurrentRow(lstAttachments->count() - 1);
}

void frmSend::anlageLoeschen()
{
    const int i = lstAttachments->currentRow();
    // Nothing happens unless there is both a current row and a selection.
    if (i < 0 || lstAttachments->selectedItems().isEmpty())
        return;
    delete lstAttachments->takeItem(i);
    if (lstAttachments->count() > 0)
        lstAttachments->setCurrentRow(qMin(i, lstAttachments->count() - 1));
    cmdAttDel->setEnabled(!lstAttachments->selectedItems().isEmpty());
}

void frmSend::ListBox_ToolTip(QListWidget *liste, int y, const QString &standard)
{
    // The hit test uses x = 1, so only the height picks the row; over no row the tooltip becomes
    // standard, which eventFilter passes as an empty string, and an empty tooltip shows nothing.
    QListWidgetItem *item = liste->itemAt(QPoint(1, y));
    liste->setToolTip(item ? item->text() : standard);
}

bool frmSend::eventFilter(QObject *o, QEvent *e)
{
    if (o == lstAttachments->viewport() && e->type() == QEvent::MouseMove)
        ListBox_ToolTip(lstAttachments, static_cast<QMouseEvent *>(e)->position().toPoint().y(), QString());
    // The event is passed on, so the list still handles the mouse move itself.
    return QDialog::eventFilter(o, e);
}

} // namespace mail
