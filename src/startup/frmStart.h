#pragma once
// The start window: counts the starts, checks the speech components, preselects the size of the
// reading window by the screen width, and opens it six seconds after the last choice or at once
// on a click on the title.

#include "startup/Groessenwahl.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QButtonGroup;

namespace startup {

class frmStart : public QWidget
{
    Q_OBJECT
public:
    explicit frmStart(QWidget *parent = nullptr);
    ~frmStart() override;

    // What the start needs from the rest of the program (set by the program's main; tests set
    // recorders). Each may be empty.
    // installation(count): count 1 runs the first installation, any other the component check.
    static void setInstallation(std::function<void(long long startzahl)> f);
    // Opens the reading window of the given size.
    static void setLesefensterOeffner(std::function<void(lesen::Fenstergroesse)> f);
    // The screen width (default ScreenWidthPixels()).
    static void setBildschirmbreite(std::function<int()> f);

    // The load, in order: start counter, installation or check, screen width, preselection,
    // version label. Each step ignores its own failure.
    void laden();

    // Hides this window and opens the reading window the flags name.
    void Programm_starten();

    // A click on one of the three size options (as the user's click).
    void optionKlick(lesen::Fenstergroesse g);

    const Groessenwahl &wahl() const { return *m_wahl; }
    long long startzahl() const { return m_startzahl; }

    QTimer Timer2;   // 6000 ms from the last choice
    QLabel *Label1 = nullptr;      // the yellow title: click starts
    QPushButton *opt640 = nullptr;
    QPushButton *opt800 = nullptr;
    QPushButton *opt1024 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblSP = nullptr;       // "SP1a" beside the version
    QLabel *imgXPic = nullptr;     // close picture

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    void optionenZeigen();
    void versionAnordnen();
    QPushButton *knopf(lesen::Fenstergroesse g) const;

    std::unique_ptr<Groessenwahl> m_wahl;
    QButtonGroup *m_gruppe = nullptr;
    long long m_startzahl = 0;
};

} // namespace startup
