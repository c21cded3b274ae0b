#pragma once
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;

namespace optionen {

class EinstellungsZiel;

// The colour dialog: colours of a reading window's file browser and text field (its target, handed
// in when it is shown), shown on four samples; " OK" stores them. Modeless; closes itself 60 s after the user left it (never
// while one of its colour or font dialogs is open).
class frmFarben : public QDialog
{
    Q_OBJECT
public:
    // The one instance; created (hidden, samples filled) on the first reference.
    static frmFarben &instanz();
    static bool geladen();
    static void entladen();

    // Shows the dialog over `ziel`, the window it colours, in front of `besitzer`.
    static frmFarben &zeigen(EinstellungsZiel &ziel, QWidget *besitzer = nullptr);
    // The window going away: a dialog still on it keeps no link to it (the colour buttons then
    // do nothing).
    static void vergessen(const EinstellungsZiel *ziel);
    // The window the dialog acts on (nullptr: none).
    EinstellungsZiel *ziel() const { return m_ziel; }
    void setZiel(EinstellungsZiel *ziel);

    QLabel *lblLaufwerkauswahl = nullptr;
    QLabel *lblVerzeichnisauswahl = nullptr;
    QLabel *lblDateiauswahl = nullptr;
    QLabel *lblTextfeld = nullptr;
    QPushButton *cmdHintergrundLaufwerkauswahl = nullptr, *cmdFontColorLaufwerkauswahl = nullptr;
    QPushButton *cmdHintergrundVerzeichniswahl = nullptr, *cmdFontColorVerzeichniswahl = nullptr;
    QPushButton *cmdHintergrundDateiauswahl = nullptr, *cmdFontColorDateiauswahl = nullptr;
    QPushButton *cmdBackcolorTextfeld = nullptr, *cmdFontset = nullptr;
    QPushButton *cmdStandard = nullptr, *cmdFertig = nullptr;
    QTimer *Timer1 = nullptr;

    void Farben_anzeigen();
    // Sample colours (back/fore) as QColor.
    static QColor hintergrund(const QLabel *l);
    static QColor vordergrund(const QLabel *l);
    static void setHintergrund(QLabel *l, const QColor &c);
    static void setVordergrund(QLabel *l, const QColor &c);

    void Standardfarben();
    void Fertig();

protected:
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    frmFarben();
    ~frmFarben() override;
    void farbKnopf(int welcher);
    void fontset();
    void nachVorn();
    bool m_dialogOffen = false;   // a colour or font dialog of ours is open
    EinstellungsZiel *m_ziel = nullptr;
    QPointer<QWidget> m_besitzer;
};

} // namespace optionen
