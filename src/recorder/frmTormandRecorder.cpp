#include "recorder/frmTormandRecorder.h"

#include "common/Fensterplatz.h"

#include "recorder/RecDialoge.h"
#include "recorder/RecorderEinstellungen.h"
#include "recorder/frmSettings.h"
#include "recorder/modWave.h"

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
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QSysInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString frage = QStringLiteral("Alle ungespeicherten Daten gehen verloren! Fortsetzen?");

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

QString WindowsVersion_ermitteln(int platformId, int major, int minor, int build)
{
    build &= 0xFFFF;
    if (platformId == 2) {
        if (major == 4)
            return QStringLiteral("Windows NT");
        if (major == 5 && minor == 0)
            return QStringLiteral("Windows 2000");
        if (major == 5 && minor == 1)
            return QStringLiteral("Windows XP");
    } else if (platformId == 1) {
        if ((major == 4 && minor == 10) || major >= 5)
            return build == 1998 ? QStringLiteral("Windows 98") : QStringLiteral("Windows 98 SE");
        if (major == 4 && minor == 0)
            return QStringLiteral("Windows 95");
        if (major == 4 && minor == 90)
            return QStringLiteral("Windows ME");
    } else if (platformId == 0) {
        return QStringLiteral("Windows 32s");
    }
    return QStringLiteral("Unbekanntes Betriebssystem");
}

bool PauseSichtbar(const QString &systemName)
{
    static const QStringList ohnePause = {"Windows 95", "Windows 98", "Windows 98 SE", "Windows ME", "Windows 32s"};
    return !ohnePause.contains(systemName);
}

void AudioSteuerung::oeffnen(RecDialoge &d) const
{
    const QString pfad = finden ? finden(QStringLiteral("pavucontrol")) : QString();
    if (pfad.isEmpty()) {
        d.meldung(QStringLiteral("Die Audioeigenschaften können nicht geöffnet werden: Das Programm "
                                 "\"pavucontrol\" (PulseAudio-Lautstärkeregler) ist nicht installiert."));
        return;
    }
    // the recording tab, where the speech output's monitor can be chosen as input
    if (!starten || !starten(pfad, {QStringLiteral("--tab=2")}))
        d.meldung(QStringLiteral("Das Programm \"pavucontrol\" konnte nicht gestartet werden."));
}

AudioSteuerung AudioSteuerung::standard()
{
    return {[](const QString &name) { return QStandardPaths::findExecutable(name); },
            [](const QString &pfad, const QStringList &args) { return QProcess::startDetached(pfad, args); }};
}

frmTormandRecorder::frmTormandRecorder(modWave &w, RecDialoge &d, std::function<QDateTime()> jetzt_,
                                       bool timerStarten, QWidget *eltern)
    : QWidget(eltern), audio(AudioSteuerung::standard()), w(w), m_dialoge(d),
      jetzt(jetzt_ ? std::move(jetzt_) : [] { return QDateTime::currentDateTime(); })
{
    setWindowTitle(QStringLiteral("Recorder"));
    auto knopf = [this](QToolButton *&b, const QIcon &icon, const char *tip) {
        b = new QToolButton(this);
        b->setIcon(icon);
        b->setIconSize(QSize(28, 28));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAccessibleName(QString::fromUtf8(tip));
    };
    QStyle *s = style();
    knopf(cmdPlay, s->standardIcon(QStyle::SP_MediaPlay), "Wiedergeben");
    knopf(cmdStop, s->standardIcon(QStyle::SP_MediaStop), "Anhalten");
    knopf(cmdPause, s->standardIcon(QStyle::SP_MediaPause), "Pause");
    knopf(cmdRecord, aufnahmeSymbol(), "Aufnehmen");
    knopf(cmdVor, s->standardIcon(QStyle::SP_MediaSkipBackward), "Zum Start springen");
    knopf(cmdZurueck, s->standardIcon(QStyle::SP_MediaSkipForward), "Zum Ende springen");
    knopf(cmdSettings, s->standardIcon(QStyle::SP_FileDialogDetailedView), "Einstellungen + automatische Aufnahme");
    knopf(cmdExit, s->standardIcon(QStyle::SP_DialogCloseButton), "Beendet das Programm");
    knopf(cmdNeu, s->standardIcon(QStyle::SP_FileIcon), "Reset - Neue Aufnahme");
    knopf(cmdSave, s->standardIcon(QStyle::SP_DialogSaveButton), "Aufnahme als WAV speichern");
    knopf(cmdAudio, s->standardIcon(QStyle::SP_MediaVolume), "Audioeigenschaften");
    cmdPause->setVisible(false);

    Slider1 = new QSlider(Qt::Horizontal, this);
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
        StatisticsLabel->setMinimumSize(StatisticsLabel->fontMetrics().boundingRect(QRect(), 0, muster).size()
                                        + QSize(8, 8));
    }
    StatisticsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(frame4))->addWidget(StatisticsLabel);

    auto *oben = new QHBoxLayout;
    for (QToolButton *b : {cmdPlay, cmdStop, cmdPause, cmdRecord, cmdVor, cmdZurueck})
        oben->addWidget(b);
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

    m_settings = new frmSettings(w, d, jetzt, this);
    m_settings->setWindowFlag(Qt::Dialog);
    m_settings->recordFreigeben = [this](bool an) { cmdRecord->setEnabled(an); };
    m_settings->beimSchliessen = [this] {
        for (QToolButton *b : {cmdPlay, cmdPause, cmdVor, cmdZurueck, cmdSave})
            b->setEnabled(false);
        // a programmed recording that is running can always be stopped
        if (!this->w.ZeitAufnahmeLaeuft)
            cmdStop->setEnabled(false);
        cmdNeu->setEnabled(true);
    };
    m_settings->audioOeffnen = [this] { cmdAudio_Click(); };
    settingsZeigen = [](frmSettings &f) { f.exec(); };

    laden();
    if (timerStarten) {
        Timer2->start();
        Timer4->start();
    }
}

frmTormandRecorder::~frmTormandRecorder() = default;

void frmTormandRecorder::laden()
{
    if (PauseSichtbar(QSysInfo::prettyProductName()))
        cmdPause->setVisible(true);
    w.Neue_Aufnahme_oeffnen();
    RecorderEinstellungen::lesen(w);
    platzieren();
    manuelleAufnahmeVorbereiten();
    w.StartZeit = jetzt().addSecs(60);
    w.StopZeit = w.StartZeit.addSecs(5 * 60);
    w.UmbenennenNoetig = false;
    lblNow->setText(DatumZeitText(jetzt()));
    for (QToolButton *b : {cmdPlay, cmdStop, cmdPause, cmdVor, cmdZurueck, cmdSave, cmdNeu})
        b->setEnabled(false);
}

void frmTormandRecorder::platzieren()
{
    // The caption is the only status display: the whole window with its title bar stays on the
    // screen, whatever position was stored.
    adjustSize();
    move(RecorderEinstellungen::position());
    Ganz_auf_dem_Bildschirm(this);
}

void frmTormandRecorder::manuelleAufnahmeVorbereiten()
{
    w.ManuelleAufnahme = true;
    w.ZeitAufnahmeBeendet = false;
    w.ZeitAufnahmeLaeuft = false;
    w.WiedergabeLaeuft = false;
    w.Aufnahmeformat_setzen();
    m_ungespeichert = false;
}

bool frmTormandRecorder::fragen(const QString &titel, bool okAbbrechen)
{
    if (okAbbrechen)
        return m_dialoge.meldung(frage, RecDialoge::OKAbbrechen, RecDialoge::KeinSymbol, titel);
    return m_dialoge.meldung(frage, RecDialoge::JaNein, RecDialoge::Frage, titel);
}

bool frmTormandRecorder::ungespeichert()
{
    if (!m_ungespeichert)
        return false;
    w.Statistik_ermitteln();
    return w.laengeBytes() > 0;
}

void frmTormandRecorder::cmdRecord_Click()
{
    if (cmdPlay->isEnabled() || ungespeichert()) {
        if (!fragen()) {
            cmdRecord->setEnabled(false);
            return;
        }
    }
    w.Neue_Aufnahme_oeffnen();
    w.Aufnahmeformat_setzen();
    w.Aufnahme_starten();
    m_ungespeichert = true;
    w.StartZeit = jetzt();
    cmdPause->setEnabled(true);
    cmdStop->setEnabled(true);
    cmdPlay->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdRecord->setEnabled(false);
    Slider1->setEnabled(false);
    Slider1->setMaximum(10);
    Slider1->setValue(0);
    Slider1->update();
}

void frmTormandRecorder::cmdStop_Click()
{
    pauseTag = QStringLiteral("Pause");
    w.Aufnahme_stoppen();
    Timer3->stop();
    Slider1->setValue(w.Position_ermitteln());
    cmdSave->setEnabled(true);
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    cmdPause->setEnabled(false);
    const int32_t pos = w.Position_ermitteln();
    if (pos == 0)
        Slider1->setMaximum(10);
    else if (w.ManuelleAufnahme ? !w.WiedergabeLaeuft : w.ZeitAufnahmeLaeuft)
        Slider1->setMaximum(pos);
    if (w.ZeitAufnahmeLaeuft)
        w.ZeitAufnahmeBeendet = true;
    // stopping a playback leaves the end of the recording as it was
    if (!w.WiedergabeLaeuft)
        w.StopZeit = jetzt();
    w.ZeitAufnahmeLaeuft = false;
    w.WiedergabeLaeuft = false;
    m_settings->sicherLaden();
    m_settings->aus(m_settings->optRecordProgrammed);
    m_settings->waehlen(m_settings->optRecordImmediate);
    m_settings->lblTimes->setVisible(false);
    Slider1->setEnabled(true);
    cmdNeu->setEnabled(true);
}

void frmTormandRecorder::cmdPause_Click()
{
    Timer3->stop();
    // decide on the device's present mode, not on a caption up to 200 ms old
    w.WaveStatus_ermitteln();
    if (windowTitle() != w.WaveStatus)
        setWindowTitle(w.WaveStatus);
    const bool aufnahme = windowTitle().contains(QLatin1String("Aufnahme"));
    if (aufnahme) {
        if (pauseTag == QLatin1String("Pause")) {
            w.Aufnahme_pausieren();
            pauseTag = QStringLiteral("Aufnahme");
        }
    } else if (pauseTag == QLatin1String("Aufnahme")) {
        w.Aufnahme_starten();
        pauseTag = QStringLiteral("Pause");
    } else if (pauseTag == QLatin1String("Pause")) {
        w.Aufnahme_pausieren();
        pauseTag = QStringLiteral("Wiedergabe");
    } else if (pauseTag == QLatin1String("Wiedergabe")) {
        w.Wiedergabe_ab_Position(Slider1->value());
        w.WiedergabeLaeuft = true;
        Timer3->start();
        pauseTag = QStringLiteral("Pause");
    }
}

void frmTormandRecorder::cmdPlay_Click()
{
    pauseTag = QStringLiteral("Pause");
    w.Wiedergabe_ab_Position(Slider1->value());
    w.WiedergabeLaeuft = true;
    cmdStop->setEnabled(true);
    cmdPause->setEnabled(true);
    cmdPlay->setEnabled(false);
    cmdZurueck->setEnabled(false);
    cmdVor->setEnabled(false);
    Timer3->start();
}

void frmTormandRecorder::Timer3_Timer()
{
    if (Slider1->value() < Slider1->maximum()) {
        Slider1->setValue(w.Position_ermitteln());
    } else {
        Slider1->setValue(0);
        cmdPause->setEnabled(false);
        Timer3->stop();
    }
}

void frmTormandRecorder::cmdVor_Click()
{
    if (!Slider1->isEnabled())
        return;
    if (Timer3->isActive()) {
        Timer3->stop();
        timer3Tag = QStringLiteral("Wartet");
    }
    Slider1->setValue(Slider1->minimum());
    if (timer3Tag == QLatin1String("Wartet")) {
        Timer3->start();
        timer3Tag.clear();
    }
}

void frmTormandRecorder::cmdZurueck_Click()
{
    if (!Slider1->isEnabled())
        return;
    if (Timer3->isActive()) {
        Timer3->stop();
        timer3Tag = QStringLiteral("Wartet");
    }
    Slider1->setValue(Slider1->maximum());
    if (timer3Tag == QLatin1String("Wartet")) {
        Timer3->start();
        timer3Tag.clear();
    }
}

void frmTormandRecorder::cmdSave_Click()
{
    cmdPause->setEnabled(false);
    const QString name = Dateiname_manuell(w.StartZeit, w.StopZeit);
    const QString ziel = m_dialoge.speichern(QDir::current().filePath(name), QStringLiteral("WAV file (*.wav)"));
    if (ziel.isEmpty())
        return;
    if (w.Aufnahme_speichern(ziel))
        m_ungespeichert = false;
}

void frmTormandRecorder::cmdNeu_Click()
{
    Timer3->stop();
    cmdNeu->setEnabled(false);
    if (!StatisticsLabel->text().contains(QLatin1String("( 0 Byte)"))) {
        if (!fragen()) {
            cmdNeu->setEnabled(true);
            return;
        }
    }
    pauseTag = QStringLiteral("Pause");
    Slider1->setEnabled(false);
    Slider1->setMaximum(10);
    Slider1->setValue(0);
    Slider1->update();
    cmdRecord->setEnabled(true);
    for (QToolButton *b : {cmdStop, cmdPlay, cmdSave, cmdPause, cmdZurueck, cmdVor})
        b->setEnabled(false);
    w.Neue_Aufnahme_oeffnen();
    RecorderEinstellungen::lesen(w);
    manuelleAufnahmeVorbereiten();
    w.Umbenennen_ausfuehren();
}

void frmTormandRecorder::cmdSettings_Click()
{
    if (!fragen(QString(), true))
        return;
    Slider1->setMaximum(10);
    Slider1->setValue(0);
    Slider1->update();
    cmdRecord->setEnabled(true);
    for (QToolButton *b : {cmdStop, cmdPlay, cmdSave, cmdPause})
        b->setEnabled(false);
    w.Neue_Aufnahme_oeffnen();
    RecorderEinstellungen::lesen(w);
    manuelleAufnahmeVorbereiten();
    m_settings->sicherLaden();
    m_settings->waehlen(m_settings->optRecordImmediate);
    if (settingsZeigen)
        settingsZeigen(*m_settings);
    w.Statistik_ermitteln();
    StatisticsLabel->setText(w.Statistik);
    if (w.ManuelleAufnahme)
        cmdNeu_Click();
}

void frmTormandRecorder::cmdAudio_Click() { audio.oeffnen(m_dialoge); }

void frmTormandRecorder::cmdExit_Click()
{
    if (fragen(QStringLiteral("Beenden"))) {
        m_exitBestaetigt = true;
        close();
    }
}

void frmTormandRecorder::closeEvent(QCloseEvent *e)
{
    if (m_geschlossen) {
        e->accept();
        return;
    }
    if (!m_exitBestaetigt && ungespeichert() && !fragen(QStringLiteral("Beenden"))) {
        e->ignore();
        return;
    }
    m_geschlossen = true;
    Timer2->stop();
    Timer3->stop();
    Timer4->stop();
    w.MCI_schliessen();
    RecorderEinstellungen::schreiben(w);
    RecorderEinstellungen::positionSchreiben(pos());
    w.Umbenennen_ausfuehren();
    m_settings->close();
    e->accept();
}

void frmTormandRecorder::Timer4_Timer() { lblNow->setText(DatumZeitText(jetzt())); }

void frmTormandRecorder::Timer2_Timer()
{
    // a message box opened by the poll must not let the poll run into itself
    if (m_imPoll || m_geschlossen)
        return;
    const QScopedValueRollback<bool> imPoll(m_imPoll, true);

    const QString t = QStringLiteral("Beginn:  ") + DatumZeitText(w.StartZeit) + QStringLiteral("\r\nEnde:     ")
                      + DatumZeitText(w.StopZeit);
    w.Statistik_ermitteln();
    if (!w.ManuelleAufnahme) {
        w.Statistik += QStringLiteral("Automatische Aufnahme");
        w.Statistik += w.WaveAutomaticSave ? QStringLiteral(" (Speicherung automatisch)")
                                           : QStringLiteral(" (Speicherung manuell)");
        w.Statistik += QStringLiteral("\r\n") + t;
    }
    StatisticsLabel->setText(w.Statistik);
    w.WaveStatus_ermitteln();
    if (windowTitle() != w.WaveStatus)
        setWindowTitle(w.WaveStatus);
    if (windowTitle().contains(QLatin1String("STOP"))) {
        cmdStop->setEnabled(false);
        if (StatisticsLabel->text().indexOf(QLatin1String("Beginn:")) > 0) {
            cmdPlay->setEnabled(false);
            cmdZurueck->setEnabled(false);
            cmdVor->setEnabled(false);
        } else if (!cmdRecord->isEnabled()) {
            cmdPlay->setEnabled(true);
            cmdVor->setEnabled(true);
            cmdZurueck->setEnabled(true);
        }
    }
    m_settings->sicherLaden();
    if (m_settings->timesText() != t)
        m_settings->setTimesText(t);

    const QDateTime jetztZeit = jetzt();
    bool geradeGestartet = false;
    if (jetztZeit > w.StartZeit && !w.ZeitAufnahmeBeendet && !w.ManuelleAufnahme && !w.ZeitAufnahmeLaeuft) {
        // set before the first command, so that a failing command cannot start it again
        w.ZeitAufnahmeLaeuft = true;
        geradeGestartet = true;
        w.Neue_Aufnahme_oeffnen();
        w.Aufnahmeformat_setzen();
        w.Aufnahme_starten();
        m_ungespeichert = true;
        cmdStop->setEnabled(true);
        cmdPlay->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdRecord->setEnabled(false);
    }
    // the stop follows a start of an earlier poll, also when manual mode was chosen meanwhile
    if (jetzt() > w.StopZeit && !w.ZeitAufnahmeBeendet && w.ZeitAufnahmeLaeuft && !geradeGestartet) {
        w.Aufnahme_stoppen();
        cmdSave->setEnabled(true);
        cmdPlay->setEnabled(true);
        cmdStop->setEnabled(false);
        const int32_t pos = w.Position_ermitteln();
        Slider1->setMaximum(pos >= 1 ? pos : 10);
        w.ZeitAufnahmeLaeuft = false;
        w.ZeitAufnahmeBeendet = true;
        if (w.WaveAutomaticSave) {
            const QString name = Dateiname_automatisch(w.StartZeit, w.StopZeit);
            if (pos < 1) {
                m_dialoge.meldung(QStringLiteral("Die Aufnahme ist leer, es wurde keine Datei gespeichert."));
            } else if (w.Aufnahme_speichern(name)) {
                w.WaveFileName = name;
                m_ungespeichert = false;
                m_dialoge.meldung(QStringLiteral("Die Aufnahme wurde gespeichert unter\r\nDateiname: ") + name);
            } else {
                m_dialoge.meldung(QStringLiteral("Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern..."));
            }
        } else {
            m_dialoge.meldung(QStringLiteral("Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern..."));
        }
        m_settings->sicherLaden();
        m_settings->aus(m_settings->optRecordProgrammed);
        m_settings->waehlen(m_settings->optRecordImmediate);
    }
}
