#pragma once
// The recorder's settings window: format, manual or programmed recording, the programmed times,
// automatic saving and its file name. Its options act on the shared state at once; only OK stores.

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace recorder {

class modWave;

// A date and time as the user types it: "17.04.2003 16:05:38", "17.04.2003 16:05", "17.04.2003",
// "17.04.03 16:05" or a time alone ("16:05", which means the 30.12.1899 and so lies in the past).
std::optional<QDateTime> DatumZeitLesen(const QString &text);

class frmSettings : public QDialog
{
    Q_OBJECT
public:
    frmSettings(modWave &w, std::function<QDateTime()> jetzt, QWidget *eltern = nullptr);

    // What the recorder window plugs in.
    std::function<void(bool)> recordFreigeben;   // Enabled of its cmdRecord
    std::function<void()> beimSchliessen;       // its buttons when this window closes
    std::function<void()> audioOeffnen;         // the audio control panel

    bool geladen() const { return m_geladen; }
    void sicherLaden();   // loads the window (hidden) when it is not loaded
    void entladen();      // back to the design state; keeps Mit_OK_geschlossen

    // Choosing an option in code runs its click behaviour only when it was not chosen before;
    // `aus` takes the choice away without running anything.
    void waehlen(QRadioButton *b);
    void aus(QRadioButton *b);

    QString timesText() const;
    void setTimesText(const QString &t);

    // Handlers
    void cboZeitspanne_Click(int index);
    void cboZeitspanne_Change();
    void cmdStartTime_Click();
    void cmdStopTime_Click();
    void cmdFileName_Click();
    void Command1_Click();
    void cmdOke_Click();
    void Timer1_Timer();

    bool Mit_OK_geschlossen = false;

    QRadioButton *optRecordImmediate, *optRecordProgrammed, *opt8bits, *opt16bits;
    QRadioButton *optRate44100, *optRate22050, *optRate11025, *optRate8000, *optRate6000;
    QRadioButton *optMono, *optStereo, *Option10, *Option11;
    QGroupBox *frmTimes, *frmManualAuto;
    QLabel *lblTimes, *lblTime;
    QComboBox *cboZeitspanne;
    QPushButton *cmdStartTime, *cmdStopTime, *cmdFileName, *Command1, *cmdOke, *cmdAudio;
    QTimer *Timer1;

    void done(int r) override;

private:
    void laden();
    void klick(QRadioButton *b);
    void modusManuell();
    void modusProgrammiert();
    void designZustand();

    void melden(const QString &text);
    QString eingeben(const QString &aufforderung, const QString &titel, const QString &vorgabe);

    modWave &w;
    std::function<QDateTime()> jetzt;
    bool m_geladen = false;
    bool m_inAenderung = false;
};

} // namespace recorder
