#pragma once
// The recorder window: record, pause, stop, play from the slider's position, save, start anew,
// settings with programmed recording, the audio control panel; a poll every 200 ms keeps the
// caption, the statistics and the buttons in step with the device and runs the programmed recording.

#include <QDateTime>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QTimer;
class QToolButton;
class frmSettings;
class modWave;
class RecDialoge;

// The Windows version names of the version record, and whether Pause is shown.
QString WindowsVersion_ermitteln(int platformId, int major, int minor, int build);
// Pause is hidden only on the old 9x family; every other system (this one too) shows it.
bool PauseSichtbar(const QString &systemName);

// Opens the sound server's control panel ("pavucontrol"), or says that it is missing.
struct AudioSteuerung {
    std::function<QString(const QString &)> finden;                      // program path or empty
    std::function<bool(const QString &, const QStringList &)> starten;  // started?
    void oeffnen(RecDialoge &d) const;
    static AudioSteuerung standard();
};

class frmTormandRecorder : public QWidget
{
    Q_OBJECT
public:
    frmTormandRecorder(modWave &w, RecDialoge &d, std::function<QDateTime()> jetzt = {},
                       bool timerStarten = true, QWidget *eltern = nullptr);
    ~frmTormandRecorder() override;

    frmSettings *settings() const { return m_settings; }
    AudioSteuerung audio;
    // Shows the settings window modally; tests replace it.
    std::function<void(frmSettings &)> settingsZeigen;

    // Handlers
    void cmdRecord_Click();
    void cmdStop_Click();
    void cmdPause_Click();
    void cmdPlay_Click();
    void cmdVor_Click();
    void cmdZurueck_Click();
    void cmdSave_Click();
    void cmdNeu_Click();
    void cmdSettings_Click();
    void cmdAudio_Click();
    void cmdExit_Click();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();

    // An unsaved recording exists.
    bool ungespeichert();

    QToolButton *cmdPlay, *cmdStop, *cmdPause, *cmdRecord, *cmdVor, *cmdZurueck, *cmdSettings, *cmdExit,
        *cmdNeu, *cmdSave, *cmdAudio;
    QSlider *Slider1;
    QLabel *lblNow, *StatisticsLabel;
    QTimer *Timer2, *Timer3, *Timer4;
    QString pauseTag = QStringLiteral("Pause");
    QString timer3Tag;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void laden();
    void manuelleAufnahmeVorbereiten();
    void platzieren();
    bool fragen(const QString &titel = QString(), bool okAbbrechen = false);

    modWave &w;
    RecDialoge &m_dialoge;
    std::function<QDateTime()> jetzt;
    frmSettings *m_settings = nullptr;
    bool m_imPoll = false;
    bool m_ungespeichert = false;
    bool m_exitBestaetigt = false;
    bool m_geschlossen = false;
};
