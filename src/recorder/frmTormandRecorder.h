#pragma once
// The recorder window: record, pause, stop, play from the slider's position, save, start anew,
// settings with programmed recording, the audio control panel; a poll every 200 ms keeps the
// caption, the statistics and the buttons in step with the device and runs the programmed recording.

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace recorder {

class frmSettings;
class Steuerung;

// Opens the sound server's control panel ("pavucontrol"), or says that it is missing.
struct AudioSteuerung {
    std::function<QString(const QString &)> finden;                      // program path or empty
    std::function<bool(const QString &, const QStringList &)> starten;  // started?
    void oeffnen(QWidget *eltern) const;
    static AudioSteuerung standard();
};

// Draws the recorder's state (Steuerung) and passes clicks and ticks to it; its messages and
// file dialogs go through the program's dialog service.
class frmTormandRecorder : public QWidget
{
    Q_OBJECT
public:
    explicit frmTormandRecorder(Steuerung &s, bool timerStarten = true, QWidget *eltern = nullptr);
    ~frmTormandRecorder() override;

    Steuerung &steuerung() { return s; }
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

    QToolButton *cmdPlay, *cmdStop, *cmdPause, *cmdRecord, *cmdVor, *cmdZurueck, *cmdSettings, *cmdExit,
        *cmdNeu, *cmdSave, *cmdAudio;
    QSlider *Slider1;
    QLabel *lblNow, *StatisticsLabel;
    QTimer *Timer2, *Timer3, *Timer4;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void platzieren();
    // Brings every widget in line with the state.
    void zeigen();
    bool fragen(const QString &titel = QString(), bool okAbbrechen = false);

    Steuerung &s;
    frmSettings *m_settings = nullptr;
    bool m_zeichnet = false;
    bool m_exitBestaetigt = false;
    bool m_geschlossen = false;
};

} // namespace recorder
