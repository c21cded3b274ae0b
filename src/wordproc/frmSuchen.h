#pragma once
#include <QDialog>

namespace wp { class DocControl; }
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wp {

class frmMDIParent;

// "Suchen" and "Ersetzen": one window beside the frame, not modal, that always works on the
// frame's active document. Found text is selected and shown; text that is not there is reported.
class frmSuchen : public QDialog
{
    Q_OBJECT
public:
    enum Art { Suchen = 1, Ersetzen = 2 };
    frmSuchen(frmMDIParent &frame, Art art);

    // Shows the kind's fields and buttons.
    void setArt(Art art);
    Art art() const { return m_art; }

    QLineEdit *txtSuchen = nullptr, *txtErsetzen = nullptr;
    QCheckBox *chkGanzesWort = nullptr, *chkGrossKlein = nullptr;
    QRadioButton *optAufwaerts = nullptr, *optAbwaerts = nullptr;
    QPushButton *btnWeitersuchen = nullptr, *btnErsetzen = nullptr, *btnAlleErsetzen = nullptr,
                *btnAbbrechen = nullptr;

    // The buttons; false when nothing was found (the message has been shown).
    bool weitersuchen();
    bool ersetzen();
    int alleErsetzen();

private:
    DocControl *steuerung() const;
    void nichtGefunden();
    void knoepfePruefen();

    frmMDIParent &m_frame;
    Art m_art;
    QLabel *m_lblErsetzen = nullptr;
};

// Opens (or brings to the front) the frame's find window (1) or replace window (2).
frmSuchen *EditFindReplace(frmMDIParent &frame, int kind);

} // namespace wp
