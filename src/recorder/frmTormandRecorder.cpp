/*
 * Builds the recorder window and its settings dialog around a Steuerung that holds all recorder
 * state. Every button click and timer tick makes one Steuerung call and then calls zeigen, which
 * copies the enabled states, slider, caption, statistics and clock into the widgets and starts or
 * stops the 50 ms follower timer to match folgerLaeuft. Steuerung reaches back through callbacks
 * set in the constructor: messages become message boxes, and its settings requests go to
 * frmSettings, which is loaded hidden when needed. Timer2 polls every 200 ms and Timer4 advances
 * the clock each second; closing asks about unsaved data, stops the timers and lets the state
 * close the device.
 */
#include "recorder/frmTormandRecorder.h"
#include "common/Beenden.h"

#include "common/Fensterplatz.h"

#include "platform/ui/Dialoge.h"
#include "recorder/Einstellungen.h"
#include "recorder/Steuerung.h"
#include "recorder/frmSettings.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using gemeinsam::Ganz_auf_dem_Bildschirm;

using ui::DateiDialog;
using ui::MsgBox;
using ui::dialoge;
using ui::vbOK;
using ui::vbOKCancel;
using ui::vbOKOnly;
using ui::vbQuestion;
using ui::vbYes;
using ui::vbYesNo;

namespace recorder {

namespace {
// The question behind every confirmation, whichever buttons the box shows.
const QString frage = QStringLiteral("Alle ungespeicherten Daten gehen verloren! Fortsetzen?");

// A red dot on a transparent 32 by 32 pixmap; the style's standard icons have no record symbol.
QIcon aufnahmeSymbol()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setBrush(QColor(200, 30, 30));
    m.setPen(Qt::NoPen);
    m.drawEllipse(QRectF(6, 6, 20, 20));
    return QIcon(p);
}
} // namespace

void AudioSteuerung::oeffnen(QWidget *eltern) const
{
    // finden and starten are replaceable members; standard() binds them to a search of the
    // executable path and a detached start. Without finden the path stays empty and the
    // missing-program message appears.
    const QString pfad = finden ? finden(QStringLiteral("pavucontrol")) : QString();
    if (pfad.isEmpty()) {
        MsgBox(QStringLiteral("Die Audioeigenschaften können nicht geöffnet werden: Das Programm "
                                 "\"pavucontrol\" (PulseAudio-Lautstärkeregler) ist nicht installiert."),
               vbOKOnly, Titel, eltern);
        return;
    }
    // the recording tab, where the speech output's monitor can be chosen as input
    if (!starten || !starten(pfad, {QStringLiteral("--tab=2")}))
        MsgBox(QStringLiteral("Das Programm \"pavucontrol\" konnte nicht gestartet werden."), vbOKOnly, Titel, eltern);
}

AudioSteuerung AudioSteuerung::standard()
{
    // A detached process runs on its own, independent of this window's lifetime.
    return {[](const QString &name) { return QStandardPaths::findExecutable(name); },
            [](const QString &pfad, const QStringList &args) { return QProcess::startDetached(pfad, args); }};
}

// Wires everything before s.laden() runs, then places and draws the window; with timerStarten
// false neither polling nor the clock runs, and only Timer3 can start, through zeigen.
frmTormandRecorder::frmTormandRecorder(Steuerung &s, bool timerStarten, QWidget *eltern)
    : QWidget(eltern), audio(AudioSteuerung::standard()), s(s)
{
    setWindowTitle(QStringLiteral("Recorder"));
    // The buttons show only icons, so each carries its text as tooltip and accessible name.
    auto knopf = [this](QToolButton *&b, const QIcon &icon, const char *tip) {
        b = new QToolButton(this);
        b->setIcon(icon);
        b->setIconSize(QSize(28, 28));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAccessibleName(QString::fromUtf8(tip));
    };
    QStyle *stil = style();
    knopf(cmdPlay, stil->standardIcon(QStyle::SP_MediaPlay), "Wiedergeben");
    knopf(cmdStop, stil->standardIcon(QStyle::SP_MediaStop), "Anhalten");
    knopf(cmdPause, stil->standardIcon(QStyle::SP_MediaPause), "Pause");
    knopf(cmdRecord, aufnahmeSymbol(), "Aufnehmen");
    knopf(cmdVor, stil->standardIcon(QStyle::SP_MediaSkipBackward), "Zum Start springen");
    knopf(cmdZurueck, stil->standardIcon(QStyle::SP_MediaSkipForward), "Zum Ende springen");
    knopf(cmdSettings, stil->standardIcon(QStyle::SP_FileDialogDetailedView), "Einstellungen + automatische Aufnahme");
    knopf(cmdExit, stil->standardIcon(QStyle::SP_DialogCloseButton), "Beendet das Programm");
    knopf(cmdNeu, stil->standardIcon(QStyle::SP_FileIcon), "Reset - Neue Aufnahme");
    knopf(cmdSave, stil->standardIcon(QStyle::SP_DialogSaveButton), "Aufnahme als WAV speichern");
    knopf(cmdAudio, stil->standardIcon(QStyle::SP_MediaVolume), "Audioeigenschaften");

    Slider1 = new QSlider(Qt::Horizontal, this);
    // Range 0 to 10 until zeigen copies the state's maximum.
    Slider1->setRange(0, 10);
    Slider1->setValue(0);
    Slider1->setToolTip(QStringLiteral("Sie können hier bestimmen ab welcher Position die Aufnahme wiedergeben werden soll!"));

    auto *frame1 = new QGroupBox(this);
    lblNow = new QLabel(QStringLiteral("00:00"));
    (new QVBoxLayout(frame1))->addWidget(lblNow);
    auto *frame4 = new QGroupBox(QStringLiteral("Information: "), this);
    StatisticsLabel = new QLabel;
    StatisticsLabel->setToolTip(QStringLiteral("Information zur Aufnahme"));
    {
        // room for the longest statistics, those of a programmed recording with its two times
        const QDateTime t(QDate(2028, 12, 28), QTime(23, 58, 58));
        const QString muster = QStringLiteral("Aufnahmelänge:  59 Minuten 59 Sekunden\nDateigröße:  1.024,00 MB "
                                              "(1073741824 Byte)\nStereo - 16 Bit - 44100 Hz \n\n"
                                              "Automatische Aufnahme (Speicherung automatisch)\nBeginn:  ")
                               + DatumZeitText(t) + QStringLiteral("\nEnde:     ") + DatumZeitText(t);
        // boundingRect with a null rectangle measures every line of the sample; 8 pixels are added
        // each way as margin, so the label is wide enough from the start and the window does not
        // resize as the real statistics change.
        StatisticsLabel->setMinimumSize(StatisticsLabel->fontMetrics().boundingRect(QRect(), 0, muster).size()
                                        + QSize(8, 8));
    }
    StatisticsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(frame4))->addWidget(StatisticsLabel);

    auto *oben = new QHBoxLayout;
    for (QToolButton *b : {cmdPlay, cmdStop, cmdPause, cmdRecord, cmdVor, cmdZurueck})
        oben->addWidget(b);
    // Stretch factor 1 gives the clock frame the spare width of the top row, as the slider gets it
    // in the bottom row.
    oben->addWidget(frame1, 1);
    oben->addWidget(cmdSettings);
    oben->addWidget(cmdExit);
    auto *unten = new QHBoxLayout;
    unten->addWidget(cmdNeu);
    unten->addWidget(Slider1, 1);
    unten->addWidget(cmdSave);
    unten->addWidget(cmdAudio);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(frame4, 1);
    haupt->addLayout(unten);

    connect(cmdRecord, &QToolButton::clicked, this, &frmTormandRecorder::cmdRecord_Click);
    connect(cmdStop, &QToolButton::clicked, this, &frmTormandRecorder::cmdStop_Click);
    connect(cmdPause, &QToolButton::clicked, this, &frmTormandRecorder::cmdPause_Click);
    connect(cmdPlay, &QToolButton::clicked, this, &frmTormandRecorder::cmdPlay_Click);
    connect(cmdVor, &QToolButton::clicked, this, &frmTormandRecorder::cmdVor_Click);
    connect(cmdZurueck, &QToolButton::clicked, this, &frmTormandRecorder::cmdZurueck_Click);
    connect(cmdSave, &QToolButton::clicked, this, &frmTormandRecorder::cmdSave_Click);
    connect(cmdNeu, &QToolButton::clicked, this, &frmTormandRecorder::cmdNeu_Click);
    connect(cmdSettings, &QToolButton::clicked, this, &frmTormandRecorder::cmdSettings_Click);
    connect(cmdAudio, &QToolButton::clicked, this, &frmTormandRecorder::cmdAudio_Click);
    connect(cmdExit, &QToolButton::clicked, this, &frmTormandRecorder::cmdExit_Click);

    Timer2 = new QTimer(this);
    Timer2->setInterval(200);
    connect(Timer2, &QTimer::timeout, this, &frmTormandRecorder::Timer2_Timer);
    Timer3 = new QTimer(this);
    Timer3->setInterval(50);
    connect(Timer3, &QTimer::timeout, this, &frmTormandRecorder::Timer3_Timer);
    Timer4 = new QTimer(this);
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, &frmTormandRecorder::Timer4_Timer);

    // zeigen also sets the slider, which emits valueChanged; m_zeichnet is true during zeigen, so
    // only the user's moves reach the state.
    connect(Slider1, &QSlider::valueChanged, this, [this](int v) {
        if (!m_zeichnet)
            this->s.sliderGezogen(v);
    });

    // The dialog edits the same modWave the state uses and reads time from the state's clock.
    // Qt::Dialog makes it a separate window although this window is its parent.
    m_settings = new frmSettings(s.wave(), [&s] { return s.jetzt(); }, this);
    m_settings->setWindowFlag(Qt::Dialog);
    // Each change of the mode option redraws this window at once, so Record's enabled state
    // follows the dialog.
    m_settings->recordFreigeben = [this](bool an) {
        this->s.recordFreigeben(an);
        zeigen();
    };
    m_settings->beimSchliessen = [this] {
        this->s.einstellungenGeschlossen();
        zeigen();
    };
    m_settings->audioOeffnen = [this] { cmdAudio_Click(); };
    // Shows the dialog modally; cmdSettings_Click calls it through this member, so it can be
    // replaced.
    settingsZeigen = [](frmSettings &f) { f.exec(); };

    s.wave().meldung = [this](const QString &text) { MsgBox(text, vbOKOnly, Titel, this); };
    // Loads the hidden settings window first so its label exists; the text is set only when it
    // differs.
    s.zeitenZeigen = [this](const QString &t) {
        m_settings->sicherLaden();
        if (m_settings->timesText() != t)
            m_settings->setTimesText(t);
    };
    // aus removes the programmed choice without running anything, so waehlen on the manual option
    // runs modusManuell exactly when the window was in programmed mode.
    s.manuellWaehlen = [this](bool zeitenVerbergen) {
        m_settings->sicherLaden();
        m_settings->aus(m_settings->optRecordProgrammed);
        m_settings->waehlen(m_settings->optRecordImmediate);
        if (zeitenVerbergen)
            m_settings->lblTimes->setVisible(false);
    };

    // The callbacks above are in place before laden, so anything it reports or shows through them
    // reaches this window.
    s.laden();
    // Pause is there, greyed, from the start on systems that can pause a recording; elsewhere
    // Save takes its place in the top row
    if (!s.pauseSichtbar) {
        cmdPause->setVisible(false);
        // Save takes Pause's index in the top row, which puts it right after Stop.
        unten->removeWidget(cmdSave);
        oben->insertWidget(oben->indexOf(cmdPause), cmdSave);
    }
    // Placed and drawn once before any timer starts.
    platzieren();
    zeigen();
    if (timerStarten) {
        Timer2->start();
        Timer4->start();
    }
}

frmTormandRecorder::~frmTormandRecorder()
{
    // the state outlives the window
    s.wave().meldung = nullptr;
    s.zeitenZeigen = nullptr;
    s.manuellWaehlen = nullptr;
}

void frmTormandRecorder::zeigen()
{
    // m_zeichnet stays true until zeigen returns, so the slider's valueChanged is not sent back to
    // the state.
    const QScopedValueRollback<bool> zeichnet(m_zeichnet, true);
    const Knoepfe &k = s.knoepfe;
    cmdRecord->setEnabled(k.record);
    cmdPause->setEnabled(k.pause);
    cmdStop->setEnabled(k.stop);
    cmdPlay->setEnabled(k.play);
    cmdSave->setEnabled(k.save);
    cmdNeu->setEnabled(k.neu);
    cmdVor->setEnabled(k.vor);
    cmdZurueck->setEnabled(k.zurueck);
    Slider1->setEnabled(k.slider);
    // Maximum before value: with the old maximum 10, setting the value 50 first would clamp it to
    // 10.
    Slider1->setMaximum(s.sliderMax());
    Slider1->setValue(s.sliderWert());
    // Set only when it differs; zeigen runs after every poll, five times a second.
    if (windowTitle() != s.titel)
        setWindowTitle(s.titel);
    StatisticsLabel->setText(s.statistik);
    lblNow->setText(s.uhrText);
    // start() on a running timer restarts its interval, so Timer3 is started only when inactive.
    if (!s.folgerLaeuft)
        Timer3->stop();
    else if (!Timer3->isActive())
        Timer3->start();
}

void frmTormandRecorder::platzieren()
{
    // The caption is the only status display: the whole window with its title bar stays on the
    // screen, whatever position was stored.
    adjustSize();
    if (Einstellungen::positionGespeichert()) {
        move(Einstellungen::position());
    } else if (const QScreen *schirm = QGuiApplication::primaryScreen()) {
        // The first start: the top right corner of the screen. The main program's speaking
        // character stands at the left edge, where it would cover the buttons at the window's
        // bottom left.
        const QRect frei = schirm->availableGeometry();
        // With an available area from x 0 to 1919 and a frame 400 wide, x is 1919 + 1 - 400 =
        // 1520, so the frame's right edge meets the screen's right edge; adjustSize above has
        // already sized the window.
        move(frei.right() + 1 - frameGeometry().width(), frei.top());
    }
    Ganz_auf_dem_Bildschirm(this);
}

bool frmTormandRecorder::fragen(const QString &titel, bool okAbbrechen)
{
    // An empty title falls back to the program title.
    const QString t = titel.isEmpty() ? Titel : titel;
    // True only for OK in the OK/Cancel form or Yes in the Yes/No form.
    if (okAbbrechen)
        return MsgBox(frage, vbOKCancel, t, this) == vbOK;
    return MsgBox(frage, vbYesNo | vbQuestion, t, this) == vbYes;
}

void frmTormandRecorder::cmdRecord_Click()
{
    // Steuerung decides whether to ask; the lambda shows the Yes/No question only when it is
    // called.
    s.aufnehmen([this] { return fragen(); });
    zeigen();
}

void frmTormandRecorder::cmdStop_Click()
{
    s.stoppen();
    zeigen();
}

void frmTormandRecorder::cmdPause_Click()
{
    s.pause();
    zeigen();
}

void frmTormandRecorder::cmdPlay_Click()
{
    s.abspielen();
    zeigen();
}

void frmTormandRecorder::Timer3_Timer()
{
    // Each follower tick redraws, so the slider tracks playback every 50 ms.
    s.folgen();
    zeigen();
}

void frmTormandRecorder::cmdVor_Click()
{
    s.zumStart();
    zeigen();
}

void frmTormandRecorder::cmdZurueck_Click()
{
    s.zumEnde();
    zeigen();
}

void frmTormandRecorder::cmdSave_Click()
{
    s.speichern([this](const QString &vorschlag) {
        zeigen(); // Pause is off while the dialog is open
        DateiDialog d;
        d.titel = QStringLiteral("Aufnahme speichern");
        d.filter = QStringLiteral("WAV file (*.wav)");
        d.dateiname = vorschlag;
        d.standardEndung = QStringLiteral("wav");
        d.ueberschreibenFragen = true;
        d.eltern = this;
        const auto r = dialoge().speichern(d);
        // Cancel gives an empty path, which speichern takes as no file chosen.
        return r ? r->pfad : QString();
    });
    zeigen();
}

void frmTormandRecorder::cmdNeu_Click()
{
    s.neu([this] { return fragen(); });
    zeigen();
}

void frmTormandRecorder::cmdSettings_Click()
{
    // A false result ends here without opening the settings window.
    if (!s.einstellungenVorbereiten([this] { return fragen(QString(), true); }))
        return;
    // Redrawn first, so the window behind the dialog shows the state einstellungenVorbereiten
    // left.
    zeigen();
    m_settings->sicherLaden();
    // The dialog always opens in manual mode; this runs modusManuell only when it was in
    // programmed mode.
    m_settings->waehlen(m_settings->optRecordImmediate);
    if (settingsZeigen)
        settingsZeigen(*m_settings);
    // After the modal dialog returns, the state finishes with a Yes/No question of its own when it
    // needs one.
    s.einstellungenNachher([this] { return fragen(); });
    zeigen();
}

void frmTormandRecorder::cmdAudio_Click() { audio.oeffnen(this); }

void frmTormandRecorder::cmdExit_Click()
{
    if (fragen(QStringLiteral("Beenden"))) {
        // Set so closeEvent does not ask the same question again.
        m_exitBestaetigt = true;
        close();
    }
}

void frmTormandRecorder::closeEvent(QCloseEvent *e)
{
    // A close after shutdown has begun is accepted at once, so schliessen runs only once.
    if (m_geschlossen) {
        e->accept();
        return;
    }
    // ended by the system (logout, kill): nobody answers a question; the settings are kept
    if (!m_exitBestaetigt && !gemeinsam::Beenden_durch_Signal() && s.ungespeichert()
        && !fragen(QStringLiteral("Beenden"))) {
        // Declining keeps the window open with its timers running.
        e->ignore();
        return;
    }
    m_geschlossen = true;
    // The timers stop before schliessen, so no poll, follower tick or clock tick reaches the state
    // while or after it closes the device.
    Timer2->stop();
    Timer3->stop();
    Timer4->stop();
    s.schliessen(pos());
    // The settings dialog is closed as well, so it does not stay behind the recorder window.
    m_settings->close();
    e->accept();
}

void frmTormandRecorder::Timer4_Timer()
{
    s.uhrTick();
    // Only the clock label is refreshed here; buttons and statistics follow with the next poll.
    lblNow->setText(s.uhrText);
}

void frmTormandRecorder::Timer2_Timer()
{
    // A timeout after closing began does nothing, so the state is not polled once schliessen has
    // run.
    if (m_geschlossen)
        return;
    s.poll();
    zeigen();
}

} // namespace recorder
