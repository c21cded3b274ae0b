#pragma once
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>

#include "reading/core/Lesezustand.h"
#include "settings/Sprachen.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QGroupBox;

namespace optionen {

class Wellenlautstaerke;

// The options window over the reading state (reading/core/Lesezustand.h): its boxes and speaker
// buttons show that state and write into it, and what it asks of the open reading window (stop,
// test speech, the characters, the speaker and language labels) it asks through the state. One
// instance, loaded with the reading window and hidden (never closed) when the user leaves it.
class frmOptionen : public QDialog
{
    Q_OBJECT
public:
    // The one instance; the first reference creates and loads it.
    static frmOptionen &instanz();
    static bool geladen();
    // Unloads the instance (message viewer, program end); the next reference loads it again.
    // The reading window is enabled again unless `leseFensterFreigeben` is false (the mail panel
    // keeps it disabled while it is open).
    static void entladen(bool leseFensterFreigeben = true);

    // Shows the window in front of the window that opens it (`besitzer`; without one, the window
    // active when it is shown).
    static frmOptionen &zeigen(QWidget *besitzer = nullptr);

    // Controls (the option values themselves live in the reading state).
    QRadioButton *optMann = nullptr;
    QRadioButton *optFrau = nullptr;
    QPushButton *optDeutsch = nullptr;
    QPushButton *optEnglisch = nullptr;
    QPushButton *optEnglischGB = nullptr;
    QPushButton *optFranzoesisch = nullptr;
    QPushButton *optHollaendisch = nullptr;
    QPushButton *optItalienisch = nullptr;
    QPushButton *optRussisch = nullptr;
    QPushButton *optSpanisch = nullptr;
    QPushButton *optPortugiesisch = nullptr;
    QLabel *lblSprache = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QCheckBox *chkBegruessung = nullptr;
    QCheckBox *chkSpeichern = nullptr;
    QCheckBox *chkFigur = nullptr;
    QCheckBox *chkWort_per_Click_lesen = nullptr;
    QCheckBox *chkOnlineverbindung = nullptr;
    QCheckBox *chkRouter = nullptr;
    QSlider *SliderPeedyWoerter = nullptr, *SlidermikuWoerter = nullptr;
    QSlider *SliderPeedyFrequenz = nullptr, *SlidermikuFrequenz = nullptr;
    QSlider *SliderPeedyAusgabe = nullptr, *SlidermikuAusgabe = nullptr;
    QSlider *SliderPeedyTextinhalt = nullptr, *SlidermikuTextinhalt = nullptr;
    QSlider *SliderPeedyVolume = nullptr, *SlidermikuVolume = nullptr;
    QSlider *vsbVolume = nullptr;
    QPushButton *cmdPeedyDefault = nullptr, *cmdPeedyTest = nullptr, *cmdAbbrechenPeedy = nullptr,
                *cmdSAVEPeedy = nullptr;
    QPushButton *cmdZozuDefault = nullptr, *cmdZozuTest = nullptr, *cmdAbbrechenZozu = nullptr,
                *cmdSAVEZozu = nullptr;
    QPushButton *cmdFertig = nullptr;

    // The check box of an option of the reading state.
    QCheckBox *optionBox(lesen::Lesezustand::Option o) const;
    // The language button of a language, and the selected language (nullptr when none).
    QPushButton *sprachButton(SprachIndex i) const;
    const Sprache *gewaehlteSprache() const;
    // Selects a language button by code (runs its click handling when it changes).
    void setSprache(SprachIndex i);
    // Sets a speaker button by code, as VB's optMann.Value = x (runs the click when it becomes
    // selected; setting the selected one false leaves both unselected).
    void setMann(bool wert);
    void setFrau(bool wert);
    bool frauGewaehlt() const;   // the female speaker is the selected one

    // Slider i in the order of the voice keys ("Woerter-Peedy" ... "Volume-Zozu").
    QSlider *stimmSlider(int i) const;

    // Routines of the window.
    void Sprachen_abfragen();
    void Lese_Sprecher();
    void Aktuelle_Sprache();
    void Stopp();
    void Testsprechen();
    void Wiederherstellen();
    void Speichern_Speak();

    // The test text: short date (in the output language of the key sprache) and time, "+ ",
    // "1 2 3 4 5 6 7 8 9 ".
    static QString Testtext(const QString &sprache, const QDateTime &jetzt);

signals:
    // The speaker was switched (click or by code): frau = the female speaker is selected.
    void sprecherGewechselt(bool frau);
    // A language button was selected; after the reading window's lblSprache took the key.
    void spracheGewaehlt(const QString &schluessel);
    // chkFigur changed.
    void figurGeaendert(bool sichtbar);

protected:
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    frmOptionen();
    ~frmOptionen() override;
    void aufbauen();
    void laden();
    void sprecherKlick(bool frau);
    void sprachKlick(SprachIndex i);
    void checkKlick(lesen::Lesezustand::Option o);
    void standardSetzen(bool frau);
    void abbrechen();
    void testen(bool frau);

    QButtonGroup *m_sprecher = nullptr;
    QButtonGroup *m_sprachen = nullptr;
    bool m_laden = false;      // the window's load is running: no voice set is written
    bool m_zentriert = false;
    Wellenlautstaerke *m_lautstaerke = nullptr;
    QPointer<QWidget> m_besitzer;   // the window that opened it, while shown
};

} // namespace optionen
