/*
 * Builds a dialog with six framed groups of four line edits (server, user, password, port) and a
 * radio group that chooses how many frames are visible, then loads the stored records into them.
 * Each edit is checked as it is typed by Eingabe_Fehler and rolled back to the last accepted text;
 * leaving a box strips its blanks, except in a password. Storing always goes through
 * Konto_Kopieren: the visible accounts are joined with Feldtrenner and Satztrenner, fully empty
 * ones are dropped, the text is written by CheckMail_schreiben, and the boxes are cleared and
 * refilled by Einlesen. Ueberpruefung, behind "Weiter", stores first and then accepts only when
 * all visible boxes are filled or all are empty.
 */
#include "mail/frmMailKonten.h"

#include "common/CenterForm.h"
#include "mail/MailKonten.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using einstellungsspeicher::SettingsStore;

using gemeinsam::CenterForm;

using ui::MsgBox;
using ui::vbCritical;
using ui::vbExclamation;
using ui::vbOKOnly;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

namespace mail {

namespace {
// Offsets of the four parts inside an account's group of boxes: box index = 4*(k-1) + part, so
// account 3's password is txtMail[10].
constexpr int Server = 0, Benutzer = 1, Kennwort = 2, Port = 3;
const char *const Zahlwoerter[] = {"eins", "zwei", "drei", "vier", "fünf", "sechs"};
const char *const Beschriftungen[] = {"POP 3 - Server", "Kontoname", "Kennwort:", "Port (110):"};
// Name of a dynamic property on each line edit that holds the last text feldGeaendert accepted; a
// rejected edit is restored from it.
const char *const VorigerText = "tpVorigerText";
} // namespace

frmMailKonten::frmMailKonten(QWidget *eltern)
    : QDialog(eltern, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral(" Meine E-Mail  Konten (POP 3)"));
    setModal(true);
    auto *haupt = new QVBoxLayout(this);
    haupt->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    haupt->addWidget(new QLabel(QStringLiteral("Sie können hier bis zu sechs E-Mail Postfächer eintragen die TormandPRO abfragt!")));

    auto *anzahl = new QGroupBox(QStringLiteral("Anzahl der E-Mail Konten"));
    auto *anzahlZeile = new QHBoxLayout(anzahl);
    auto *gruppe = new QButtonGroup(this);
    // Button ids 1..6 equal the account count; toggled fires for a click and for setChecked in
    // setAnzahl alike, so the frames follow either way.
    for (int i = 0; i < 6; ++i) {
        Option[size_t(i)] = new QRadioButton(QString::fromUtf8(Zahlwoerter[i]));
        Option[size_t(i)]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        gruppe->addButton(Option[size_t(i)], i + 1);
        anzahlZeile->addWidget(Option[size_t(i)]);
        // set by a click or by the program: the frames follow
        connect(Option[size_t(i)], &QRadioButton::toggled, this, [this, i](bool an) {
            // Only the button that turns on acts; the one turning off also emits toggled(false).
            if (an)
                rahmenZeigen(i + 1);
        });
    }
    haupt->addWidget(anzahl);

    auto *raster = new QGridLayout;
    for (int k = 1; k <= 6; ++k) {
        auto *rahmen = new QFrame;
        rahmen->setFrameShape(QFrame::StyledPanel);
        rahmen->setObjectName(QStringLiteral("fraKonto%1").arg(k));
        fraKonto[size_t(k - 1)] = rahmen;
        auto *g = new QGridLayout(rahmen);
        auto *titel = new QLabel(QStringLiteral("Konto %1").arg(k));
        QFont fett = titel->font();
        fett.setBold(true);
        titel->setFont(fett);
        g->addWidget(titel, 0, 0);
        auto *loeschen = new QToolButton;
        loeschen->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        loeschen->setToolTip(QStringLiteral("Konto löschen (Eingaben leeren)"));
        loeschen->setObjectName(QStringLiteral("cmdDelKonto%1").arg(k));
        cmdDelKonto[size_t(k - 1)] = loeschen;
        connect(loeschen, &QToolButton::clicked, this, [this, k] { cmdDelKonto_Click(k); });
        g->addWidget(loeschen, 0, 1, Qt::AlignRight);
        for (int t = 0; t < 4; ++t) {
            const int index = 4 * (k - 1) + t;
            auto *box = new QLineEdit;
            box->setObjectName(QStringLiteral("txtMail%1").arg(index));
            if (t == Kennwort)
                box->setEchoMode(QLineEdit::Password);
            txtMail[size_t(index)] = box;
            g->addWidget(new QLabel(QString::fromUtf8(Beschriftungen[t])), 1 + t, 0);
            g->addWidget(box, 1 + t, 1);
            // editingFinished: blanks are stripped when the user leaves the box or presses Enter.
            connect(box, &QLineEdit::editingFinished, this, [this, index] { feldVerlassen(index); });
            // textEdited fires only for the user's typing, not for setText, so loading a record or
            // restoring a rejected text does not run the check again.
            connect(box, &QLineEdit::textEdited, this, [this, index](const QString &s) { feldGeaendert(index, s); });
        }
        // Two columns: account k goes to row (k-1)/2 and column (k-1)%2, so account 5 sits at row
        // 2, column 0.
        raster->addWidget(rahmen, (k - 1) / 2, (k - 1) % 2);
    }
    haupt->addLayout(raster);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    cmdNext = new QPushButton(QStringLiteral("&Weiter >"));
    cmdCancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cmdNext->setDefault(true);
    knoepfe->addWidget(cmdNext);
    knoepfe->addWidget(cmdCancel);
    haupt->addLayout(knoepfe);
    connect(cmdNext, &QPushButton::clicked, this, &frmMailKonten::Ueberpruefung);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The default port is set before Einlesen, so a stored record overwrites it and an account
    // without a stored port keeps "110".
    for (int k = 1; k <= 6; ++k)
        feld(k, Port)->setText(QStringLiteral("110"));
    Einlesen();
    // Nothing stored: one account, so that what is typed is kept.
    if (Anzahl() == 0)
        setAnzahl(1);
    // centred at the size the layout gives it, not at the size before the layout ran
    adjustSize();
    CenterForm(this);
}

int frmMailKonten::Anzahl() const
{
    for (int i = 0; i < 6; ++i)
        if (Option[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

void frmMailKonten::setAnzahl(int k)
{
    // A count from 1 to 6 checks its button, whose toggled signal shows the frames.
    if (k >= 1 && k <= 6) {
        Option[size_t(k - 1)]->setChecked(true);
        return;
    }
    // Any other k unchecks all: an exclusive group does not let its checked button be unchecked,
    // so exclusivity is off for the reset, and then all six frames are shown.
    auto *gruppe = Option[0]->group();
    gruppe->setExclusive(false);
    for (auto *o : Option)
        o->setChecked(false);
    gruppe->setExclusive(true);
    rahmenZeigen(6);
}

void frmMailKonten::rahmenZeigen(int k)
{
    // Frame 1 is never hidden; k = 3 shows frames 1 to 3 and hides 4 to 6.
    for (int i = 2; i <= 6; ++i)
        fraKonto[size_t(i - 1)]->setVisible(i <= k);
}

void frmMailKonten::feldVerlassen(int index)
{
    // Server, user name and port lose their blanks; a password keeps them.
    if (index % 4 == Kennwort)
        return;
    QLineEdit *box = txtMail[size_t(index)];
    QString s = box->text();
    // Only the space character is removed; tabs and other white space stay.
    s.remove(QLatin1Char(' '));
    if (s != box->text())
        box->setText(s);
}

void frmMailKonten::feldGeaendert(int index, const QString &text)
{
    QLineEdit *box = txtMail[size_t(index)];
    // An empty result means the text may be stored; otherwise it is the message shown.
    const QString fehler = Eingabe_Fehler(text);
    if (fehler.isEmpty()) {
        box->setProperty(VorigerText, text);
        return;
    }
    // What cannot be stored is not taken.
    box->setText(box->property(VorigerText).toString());
    MsgBox(fehler, vbOKOnly | vbExclamation, QStringLiteral("Eingabe nicht möglich"), this);
    box->setFocus();
}

QString frmMailKonten::satz(int konto) const
{
    QStringList felder;
    for (int t = 0; t < 4; ++t)
        felder << feld(konto, t)->text();
    // A record is the four texts in part order joined with Feldtrenner.
    return felder.join(Feldtrenner);
}

QStringList frmMailKonten::saetze() const
{
    QStringList l;
    // Only the first Anzahl() accounts make records; the texts of hidden frames are not stored.
    for (int k = 1; k <= Anzahl(); ++k)
        l << satz(k);
    return l;
}

void frmMailKonten::Einlesen()
{
    const QStringList s = Datensaetze(CheckMail_lesen());
    // No records, or more than MaxKonten: nothing is loaded and the count stays as it was.
    if (s.isEmpty() || s.size() > MaxKonten)
        return;
    setAnzahl(int(s.size()));
    for (int k = 1; k <= s.size(); ++k) {
        const QStringList f = Felder(s[k - 1]);
        // A record with fewer than four fields fills only the leading boxes.
        for (int t = 0; t < 4 && t < f.size(); ++t)
            feld(k, t)->setText(f[t]);
    }
    // Every box, loaded or not, takes its current text as the restore point for feldGeaendert.
    for (QLineEdit *box : txtMail)
        box->setProperty(VorigerText, box->text());
}

void frmMailKonten::Port_leeren()
{
    // An account with server, user and password all empty also loses its port, so that its record
    // becomes four empty fields and Konto_Kopieren drops it.
    for (int k = 1; k <= 6; ++k)
        if (feld(k, Server)->text().isEmpty() && feld(k, Benutzer)->text().isEmpty() &&
            feld(k, Kennwort)->text().isEmpty())
            feld(k, Port)->clear();
}

void frmMailKonten::Konto_Kopieren()
{
    Port_leeren();
    QStringList s = saetze();
    // The record of an account with four empty boxes; removing every such record closes the gaps:
    // with accounts 1 and 3 filled and 2 empty, two records are written and Einlesen shows them as
    // accounts 1 and 2.
    const QString leer = QStringList{QString(), QString(), QString(), QString()}.join(Feldtrenner);
    s.removeAll(leer);
    CheckMail_schreiben(s.join(Satztrenner));
    // All boxes are cleared before the reload, so accounts beyond the stored count come back
    // empty, port included.
    for (QLineEdit *box : txtMail)
        box->clear();
    Einlesen();
}

bool frmMailKonten::Alles_LEER() const
{
    // Only the boxes of the visible accounts are checked.
    for (int i = 0; i < 4 * Anzahl(); ++i)
        if (!txtMail[size_t(i)]->text().isEmpty())
            return false;
    return true;
}

void frmMailKonten::Ueberpruefung()
{
    // Stores first, so the checks below run on the reloaded boxes.
    Konto_Kopieren();
    if (Alles_LEER()) {
        accept();
        return;
    }
    // The first empty box of a visible account gets the focus and the dialog stays open.
    for (int i = 0; i < 4 * Anzahl(); ++i) {
        if (txtMail[size_t(i)]->text().isEmpty()) {
            MsgBox(QStringLiteral("Bitte überprüfen Sie Ihre Eingabe, es fehlen Angaben!  "), vbOKOnly | vbCritical,
                   QStringLiteral("Angaben unvollständig!"), this);
            txtMail[size_t(i)]->setFocus();
            return;
        }
    }
    // Every visible box is filled: the records of the reloaded boxes are written again and the
    // dialog closes.
    CheckMail_schreiben(saetze().join(Satztrenner));
    accept();
}

void frmMailKonten::cmdDelKonto_Click(int k)
{
    if (MsgBox(QStringLiteral("Dieses E-Mail Postfach wirklich löschen?"), vbYesNo | vbQuestion,
               QStringLiteral("Löschen"), this) != vbYes)
        return;
    for (int t = 0; t < 4; ++t)
        feld(k, t)->clear();
    // The only account is cleared: the whole stored section is removed rather than an empty list
    // written, and the dialog closes.
    if (k == 1 && Anzahl() == 1) {
        SettingsStore::Delete(MailApp, KontenAbschnitt);
        accept();
        return;
    }
    // Deleting the last visible account lowers the count so that its frame goes; an account in the
    // middle stays empty, and Konto_Kopieren drops its record and moves the later ones up.
    if (Anzahl() == k)
        setAnzahl(k - 1);
    Konto_Kopieren();
    // Nothing left after storing: Ueberpruefung stores once more and closes the dialog.
    if (Alles_LEER())
        Ueberpruefung();
}

} // namespace mail
