/*
 * Builds the settings dialog and binds it to the shared modWave state: choosing an option writes
 * its value into that state at once, while only OK stores the settings. The same dialog object is
 * reused; it starts and ends each use in a design state with no values, and sicherLaden fills it
 * from the state. Every radio button is chosen through waehlen, so a click behaviour runs only for
 * an option that actually changes. The duration, start and stop inputs recompute StartZeit and
 * StopZeit, and each moves the stop after the start when it would fall before it. Every close of a
 * QDialog goes through done, which tells the recorder window and then unloads the dialog.
 */
#include "recorder/frmSettings.h"

#include "platform/ui/Dialoge.h"
#include "recorder/Einstellungen.h"
#include "recorder/modWave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using ui::InputBox;
using ui::MsgBox;
using ui::vbOKOnly;

namespace recorder {

std::optional<QDateTime> DatumZeitLesen(const QString &text)
{
    // simplified() trims the ends and folds inner runs of spaces into one, so "17.04.2003   16:05"
    // still matches the single space of the formats; blank input gives no value.
    const QString t = text.simplified();
    if (t.isEmpty())
        return std::nullopt;
    // Formats with seconds are tried first; d, M and H need no leading zero, so "7.4.2003 9:05"
    // parses too.
    static const char *mitDatum[] = {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yy H:mm:ss", "d.M.yy H:mm"};
    for (const char *f : mitDatum) {
        QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19yy; years below 1930 are moved a century on, so
            // "17.04.03" becomes 2003 while "17.04.45" stays 1945. The yyyy formats are excluded
            // because a four-digit year is taken as typed.
            if (QLatin1String(f).contains(QLatin1String("yy")) && !QLatin1String(f).contains(QLatin1String("yyyy"))
                && d.date().year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    // A date alone is taken at midnight, with the same century rule for the two-digit form.
    for (const char *f : {"d.M.yyyy", "d.M.yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) {
            if (QLatin1String(f) == QLatin1String("d.M.yy") && d.year() < 1930)
                d = d.addYears(100);
            return QDateTime(d, QTime(0, 0));
        }
    }
    // A time alone gets the date 30.12.1899, so callers that reject past times refuse it: "16:05"
    // typed as a start ends up as now plus one minute.
    for (const char *f : {"H:mm:ss", "H:mm"}) {
        const QTime z = QTime::fromString(t, QLatin1String(f));
        if (z.isValid())
            return QDateTime(QDate(1899, 12, 30), z);
    }
    // Anything else, such as "17/04/2003" or a bare number, gives no value.
    return std::nullopt;
}

frmSettings::frmSettings(modWave &w, std::function<QDateTime()> jetzt, QWidget *eltern)
    : QDialog(eltern), w(w), jetzt(std::move(jetzt))
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);

    auto *optionen = new QGroupBox(QStringLiteral("Aufnahme Optionen"));
    optRecordImmediate = new QRadioButton(QStringLiteral("&Manuelle Aufnahme"));
    optRecordProgrammed = new QRadioButton(QStringLiteral("Zeitgesteuerte &Aufnahme "));
    auto *aufloesung = new QGroupBox(QStringLiteral("&Resolution"));
    opt8bits = new QRadioButton(QStringLiteral("8 bits"));
    opt16bits = new QRadioButton(QStringLiteral("16 bits"));
    auto *la = new QVBoxLayout(aufloesung);
    la->addWidget(opt8bits);
    la->addWidget(opt16bits);
    lblTimes = new QLabel;
    cmdAudio = new QPushButton(style()->standardIcon(QStyle::SP_MediaVolume), QString());
    cmdAudio->setToolTip(QStringLiteral("Audioeigenschaften"));
    auto *lo = new QGridLayout(optionen);
    lo->addWidget(optRecordImmediate, 0, 0);
    lo->addWidget(optRecordProgrammed, 1, 0);
    lo->addWidget(aufloesung, 0, 1, 2, 1);
    lo->addWidget(lblTimes, 2, 0);
    lo->addWidget(cmdAudio, 2, 1);

    auto *raten = new QGroupBox(QStringLiteral("&Sample Rate (Hz)"));
    auto *lr = new QVBoxLayout(raten);
    // The five rate buttons are made in a loop that writes each new button through a pointer to
    // its member.
    for (auto [b, t] : {std::pair{&optRate44100, "44100"}, {&optRate22050, "22050"}, {&optRate11025, "11025"},
                        {&optRate8000, "8000"}, {&optRate6000, "6000"}}) {
        *b = new QRadioButton(QLatin1String(t));
        lr->addWidget(*b);
    }

    frmTimes = new QGroupBox(QStringLiteral("Zeitvorwahl der Aufnahme"));
    cboZeitspanne = new QComboBox;
    // Editable so any number of minutes can be typed; NoInsert keeps typed values out of the list
    // of 1 to 90.
    cboZeitspanne->setEditable(true);
    cboZeitspanne->setInsertPolicy(QComboBox::NoInsert);
    cmdStartTime = new QPushButton(QStringLiteral("&Beginn"));
    cmdStopTime = new QPushButton(QStringLiteral("&Ende"));
    auto *lt = new QHBoxLayout(frmTimes);
    lt->addWidget(cboZeitspanne);
    lt->addWidget(new QLabel(QStringLiteral("min")));
    lt->addWidget(cmdStartTime);
    lt->addWidget(cmdStopTime);

    frmManualAuto = new QGroupBox(QStringLiteral("&Datei speichern"));
    Option10 = new QRadioButton(QStringLiteral("manuell"));
    Option11 = new QRadioButton(QStringLiteral("automatisch"));
    cmdFileName = new QPushButton(QStringLiteral("Datei-&Name"));
    auto *lm = new QHBoxLayout(frmManualAuto);
    lm->addWidget(Option10);
    lm->addWidget(Option11);
    lm->addWidget(cmdFileName);

    auto *innen = new QGroupBox;
    auto *li = new QGridLayout(innen);
    li->addWidget(optionen, 0, 0);
    li->addWidget(raten, 0, 1);
    li->addWidget(frmTimes, 1, 0, 1, 2);
    li->addWidget(frmManualAuto, 2, 0, 1, 2);

    auto *kanaele = new QGroupBox(QStringLiteral("&Kanäle"));
    optMono = new QRadioButton(QStringLiteral("Mono"));
    optStereo = new QRadioButton(QStringLiteral("Stereo"));
    auto *lk = new QVBoxLayout(kanaele);
    lk->addWidget(optMono);
    lk->addWidget(optStereo);
    Command1 = new QPushButton(QStringLiteral("&Zurücksetzen"));
    Command1->setToolTip(QStringLiteral("Setzt Werte auf Idealeinstellung für TormandPRO zurück!"));
    cmdOke = new QPushButton(QStringLiteral("&Ok"));
    cmdOke->setToolTip(QStringLiteral("Einstellung speichern!"));
    cmdOke->setAutoDefault(false);
    lblTime = new QLabel;
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(kanaele);
    rechts->addWidget(Command1);
    rechts->addWidget(cmdOke);
    rechts->addWidget(lblTime);
    rechts->addStretch();

    auto *haupt = new QHBoxLayout(this);
    haupt->addWidget(innen);
    haupt->addLayout(rechts);

    // Each radio button acts only when it turns on; the option turned off in the same group sends
    // toggled(false), which is ignored, so one user choice runs one klick.
    for (QRadioButton *b : {optRecordImmediate, optRecordProgrammed, opt8bits, opt16bits, optRate44100, optRate22050,
                            optRate11025, optRate8000, optRate6000, optMono, optStereo, Option10, Option11})
        connect(b, &QRadioButton::toggled, this, [this, b](bool an) {
            if (an)
                klick(b);
        });
    // activated fires only for a choice from the list and textEdited only for typing, so neither
    // runs when code calls setCurrentIndex or setEditText.
    connect(cboZeitspanne, &QComboBox::activated, this, &frmSettings::cboZeitspanne_Click);
    connect(cboZeitspanne->lineEdit(), &QLineEdit::textEdited, this, [this] { cboZeitspanne_Change(); });
    connect(cmdStartTime, &QPushButton::clicked, this, &frmSettings::cmdStartTime_Click);
    connect(cmdStopTime, &QPushButton::clicked, this, &frmSettings::cmdStopTime_Click);
    connect(cmdFileName, &QPushButton::clicked, this, &frmSettings::cmdFileName_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSettings::Command1_Click);
    connect(cmdOke, &QPushButton::clicked, this, &frmSettings::cmdOke_Click);
    connect(cmdAudio, &QPushButton::clicked, this, [this] {
        if (audioOeffnen)
            audioOeffnen();
    });
    // Enter in the duration box presses no button
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // Shows the current time once a second while the window is loaded; laden starts it and
    // designZustand stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmSettings::Timer1_Timer);

    // The dialog starts unloaded; sicherLaden fills it before use.
    designZustand();
}

// Clears every choice without running any click behaviour, except the manual-recording and
// automatic-save options, which are left checked. Because those two are already on, a later laden
// that chooses them through waehlen runs neither modusManuell nor the file-name prompt; only their
// opposites run code.
void frmSettings::designZustand()
{
    for (QRadioButton *b : {optRecordProgrammed, opt8bits, opt16bits, optRate44100, optRate22050, optRate11025,
                            optRate8000, optRate6000, optMono, optStereo, Option10})
        aus(b);
    {
        // Blocked so checking these two runs neither modusManuell nor the file-name prompt.
        const QSignalBlocker s1(optRecordImmediate), s2(Option11);
        optRecordImmediate->setChecked(true);
        Option11->setChecked(true);
    }
    frmTimes->setVisible(false);
    frmManualAuto->setVisible(false);
    lblTimes->setVisible(false);
    lblTimes->clear();
    {
        const QSignalBlocker s(cboZeitspanne);
        cboZeitspanne->clear();
    }
    Timer1->stop();
}

void frmSettings::sicherLaden()
{
    // A second laden would refill the duration list and could set new times through
    // cboZeitspanne_Click, so it runs only while unloaded.
    if (!m_geladen)
        laden();
}

void frmSettings::laden()
{
    m_geladen = true;
    // Only the five offered rates select a button; any other stored rate leaves all rate options
    // unchecked and the value in the state untouched. Channels and resolution behave the same way.
    switch (w.Rate) {
    case 44100: waehlen(optRate44100); break;
    case 22050: waehlen(optRate22050); break;
    case 11025: waehlen(optRate11025); break;
    case 6000: waehlen(optRate6000); break;
    case 8000: waehlen(optRate8000); break;
    default: break;
    }
    if (w.Channels == 1)
        waehlen(optMono);
    else if (w.Channels == 2)
        waehlen(optStereo);
    if (w.Resolution == 8)
        waehlen(opt8bits);
    else if (w.Resolution == 16)
        waehlen(opt16bits);
    // From the design state, choosing manual recording or automatic saving changes nothing, since
    // both are already checked; programmed recording runs modusProgrammiert, and manual saving
    // sets WaveAutomaticSave to false.
    waehlen(w.ManuelleAufnahme ? optRecordImmediate : optRecordProgrammed);
    waehlen(w.WaveAutomaticSave ? Option11 : Option10);
    {
        const QSignalBlocker s(cboZeitspanne);
        cboZeitspanne->clear();
        // The list holds 1 to 90 minutes; index 4 is the entry "5", the default duration.
        for (int i = 1; i <= 90; ++i)
            cboZeitspanne->addItem(QString::number(i));
        cboZeitspanne->setCurrentIndex(4);
    }
    // Runs before Mit_OK_geschlossen is cleared, so after an OK close the stored times survive
    // this load; otherwise the start becomes now plus one minute and the stop five minutes later.
    cboZeitspanne_Click(4);
    Mit_OK_geschlossen = false;
    // Shows the time at once instead of after the first second.
    Timer1_Timer();
    Timer1->start();
}

void frmSettings::entladen()
{
    // designZustand leaves Mit_OK_geschlossen alone, so the flag from the last close is still
    // there for the next laden.
    designZustand();
    m_geladen = false;
}

void frmSettings::waehlen(QRadioButton *b)
{
    // Already on: no signal and no click behaviour, so choosing the current option has no side
    // effects such as a file-name prompt.
    if (b->isChecked())
        return;
    {
        // With this button's own signal blocked, the explicit klick below is the only run of its
        // behaviour.
        const QSignalBlocker s(b);
        b->setChecked(true);
    }
    // the option that was chosen before in the same group is now off without its signal
    klick(b);
}

void frmSettings::aus(QRadioButton *b)
{
    if (!b->isChecked())
        return;
    // A checked auto-exclusive radio button ignores setChecked(false), so exclusivity is lifted
    // for the call and then restored; the blocker keeps klick from running.
    const QSignalBlocker s(b);
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

void frmSettings::klick(QRadioButton *b)
{
    // Maps the button to its field; only the mode options and automatic saving do more than store
    // a value.
    if (b == optRate44100) w.Rate = 44100;
    else if (b == optRate22050) w.Rate = 22050;
    else if (b == optRate11025) w.Rate = 11025;
    else if (b == optRate8000) w.Rate = 8000;
    else if (b == optRate6000) w.Rate = 6000;
    else if (b == optMono) w.Channels = 1;
    else if (b == optStereo) w.Channels = 2;
    else if (b == opt8bits) w.Resolution = 8;
    else if (b == opt16bits) w.Resolution = 16;
    else if (b == optRecordImmediate) modusManuell();
    else if (b == optRecordProgrammed) modusProgrammiert();
    else if (b == Option10) w.WaveAutomaticSave = false;
    else if (b == Option11) {
        // Turning automatic saving on always asks for the file name right away.
        w.WaveAutomaticSave = true;
        cmdFileName_Click();
    }
}

void frmSettings::modusManuell()
{
    // Manual mode hides every programmed-recording control and lets the recorder window enable
    // Record again.
    w.ManuelleAufnahme = true;
    frmManualAuto->setVisible(false);
    frmTimes->setVisible(false);
    lblTimes->setVisible(false);
    if (recordFreigeben)
        recordFreigeben(true);
}

void frmSettings::modusProgrammiert()
{
    w.ManuelleAufnahme = false;
    frmManualAuto->setVisible(true);
    frmTimes->setVisible(true);
    lblTimes->setVisible(true);
    if (recordFreigeben)
        recordFreigeben(false);
    // A past start is moved one minute ahead with a five-minute stop: at 10:00:00 the times become
    // 10:01:00 and 10:06:00. A future start keeps both stored times.
    if (w.StartZeit < jetzt()) {
        w.StartZeit = jetzt().addSecs(60);
        w.StopZeit = w.StartZeit.addSecs(5 * 60);
    }
}

QString frmSettings::timesText() const { return lblTimes->text(); }
void frmSettings::setTimesText(const QString &t) { lblTimes->setText(t); }

void frmSettings::cboZeitspanne_Click(int index)
{
    // a running programmed recording keeps its times
    if (Mit_OK_geschlossen || w.ZeitAufnahmeLaeuft)
        return;
    // index is zero-based: index 4, the entry "5", gives a start one minute from now and a stop
    // 300 seconds after it.
    w.StartZeit = jetzt().addSecs(60);
    w.StopZeit = w.StartZeit.addSecs(60LL * (index + 1));
}

void frmSettings::cboZeitspanne_Change()
{
    // Runs on each keystroke in the edit field.
    const QString t = cboZeitspanne->currentText().trimmed();
    bool ok = false;
    // The German reading comes first, so "2,5" is two and a half minutes; when it fails, the C
    // locale reading is tried.
    double v = QLocale(QLocale::German).toDouble(t, &ok);
    if (!ok)
        v = t.toDouble(&ok);
    // Unreadable, infinite or above 32767 falls back to 5; the repeated call parses that text and
    // sets the times, so the recursion is one level deep.
    if (!ok || !std::isfinite(v) || v > 32767) {
        cboZeitspanne->setEditText(QStringLiteral("5"));
        cboZeitspanne_Change();
        return;
    }
    // Below one minute, including zero and negative values, becomes 1.
    if (v < 1) {
        cboZeitspanne->setEditText(QStringLiteral("1"));
        cboZeitspanne_Change();
        return;
    }
    // Rounds to a whole minute under the current rounding mode; by default a tie goes to the even
    // number, so 2.5 gives 2 and 3.5 gives 4.
    const int minuten = int(std::nearbyint(v));
    // Unlike cboZeitspanne_Click, typing always replaces both times, starting one minute from now.
    w.StartZeit = jetzt().addSecs(60);
    w.StopZeit = w.StartZeit.addSecs(60LL * minuten);
}

void frmSettings::cmdStartTime_Click()
{
    // The prompt offers the current start as its default text.
    const QString t = eingeben(QStringLiteral("Bitte Start Zeit der Aufnahme eingeben!"),
                                        QStringLiteral("Start Zeit"), DatumZeitText(w.StartZeit));
    // Cancel or a cleared field leaves the start unchanged.
    if (t.isEmpty())
        return;
    const auto d = DatumZeitLesen(t);
    if (!d) {
        melden(QStringLiteral("Das eingegebene Datum bzw. die Uhrzeit ist nicht gültig!"));
        return;
    }
    // A time typed alone lands on 30.12.1899 and so always takes this branch.
    if (*d < jetzt()) {
        melden(QStringLiteral("Beginn der Aufnahme in der Vergangenheit ist nicht möglich..."));
        w.StartZeit = jetzt().addSecs(60);
    } else {
        w.StartZeit = *d;
    }
    // A stop that now comes before the start is moved to five minutes after it.
    if (w.StopZeit < w.StartZeit)
        w.StopZeit = w.StartZeit.addSecs(5 * 60);
}

void frmSettings::cmdStopTime_Click()
{
    // When the stored stop lies before the start, the prompt offers start plus one minute instead.
    const QDateTime vorgabe = w.StopZeit < w.StartZeit ? w.StartZeit.addSecs(60) : w.StopZeit;
    const QString t = eingeben(QStringLiteral("Bitte Zeit zum Beenden der Aufnahme Eingeben!"),
                                        QStringLiteral("Stop Zeit"), DatumZeitText(vorgabe));
    if (t.isEmpty())
        return;
    const auto d = DatumZeitLesen(t);
    if (!d) {
        melden(QStringLiteral("Das eingegebene Datum bzw. die Uhrzeit ist nicht gültig!"));
        return;
    }
    // A stop earlier than the start, including any time typed alone, is replaced by start plus one
    // minute.
    if (*d < w.StartZeit) {
        melden(QStringLiteral("Das Beenden der Aufnahme kann nicht vor der Start Zeit liegen!"));
        w.StopZeit = w.StartZeit.addSecs(60);
    } else {
        w.StopZeit = *d;
    }
}

void frmSettings::cmdFileName_Click()
{
    // Cancel yields an empty text, which becomes the stored file name.
    w.WaveFileName = eingeben(QStringLiteral("Dateiname: "), QStringLiteral("Dateiname für automatisches Speichern"),
                                       w.WaveFileName);
}

void frmSettings::Command1_Click()
{
    // Each choice goes through waehlen, so only settings that differ are written into the state.
    waehlen(optMono);
    waehlen(optRate11025);
    waehlen(opt16bits);
}

void frmSettings::cmdOke_Click()
{
    // The options already changed the shared state; a close without OK leaves those changes in
    // memory but does not store them.
    Einstellungen::schreiben(w);
    // Set before done, so the flag outlasts unloading and the next laden keeps the times.
    Mit_OK_geschlossen = true;
    done(QDialog::Accepted);
}

void frmSettings::melden(const QString &text) { MsgBox(text, vbOKOnly, Titel, this); }

// The text typed; empty on Cancel.
QString frmSettings::eingeben(const QString &aufforderung, const QString &titel, const QString &vorgabe)
{
    return InputBox(aufforderung, titel, vorgabe, this).value_or(QString());
}

void frmSettings::Timer1_Timer() { lblTime->setText(DatumZeitText(jetzt())); }

void frmSettings::done(int r)
{
    // Runs before the dialog hides and unloads, while its options still show the choices made.
    if (beimSchliessen)
        beimSchliessen();
    // entladen runs after every close, so the next opening loads fresh from the state; the flag is
    // saved around it.
    const bool ok = Mit_OK_geschlossen;
    QDialog::done(r);
    entladen();
    Mit_OK_geschlossen = ok;
}

} // namespace recorder
