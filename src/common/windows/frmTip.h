#pragma once
// The tips window "Tipps und Tricks": a random tip from TIPOFDAY.TXT in the program folder.
//
//   frmTip::zeigen(this);                  // reading window's load: only when tips are on
//   Tipps_angefordert = true; frmTip::zeigen(this);   // the tips menu: always
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace gemeinsam {

// Set by the tips menu: the window appears even with tips at start-up switched off.
extern bool Tipps_angefordert;

class frmTip : public QDialog
{
    Q_OBJECT
public:
    // zufall: a number from [0, 1) for each random tip; empty: the system's random numbers.
    explicit frmTip(QWidget *eltern = nullptr, std::function<double()> zufall = {});

    // Shows the window modeless (owned by eltern) unless "Show Tips at Startup" is "0" and no
    // tips were asked for; then nothing is shown and the result is null. An open window is reused.
    static frmTip *zeigen(QWidget *eltern, std::function<double()> zufall = {});
    static frmTip *offen();
    // Whether the window would appear now.
    static bool Tipps_anzeigen();

    bool LoadTips(const QString &pfad);
    void Zufallstipp();
    void DisplayCurrentTip();

    // A number from [0, 1) for each random tip.
    std::function<double()> zufall;

    QStringList Tipps;              // in file order
    int AktuellerTipp = 0;          // from 1
    QLabel *lblTipText = nullptr;
    QPushButton *cmdNextTip = nullptr;
    QPushButton *cmdOK = nullptr;
    QCheckBox *chkLoadTipsAtStartup = nullptr;

    static QString Dateiname();     // "TIPOFDAY.TXT"
    static QString FehltText();     // the text shown when the file is missing

protected:
    void reject() override;

private:
    void laden();
    void cmdOK_Click();
    static QPointer<frmTip> s_offen;
};

} // namespace gemeinsam
