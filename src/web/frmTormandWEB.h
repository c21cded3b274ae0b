#pragma once
// The web window "TormandPRO-Web": a small browser whose buttons read the page, the selected text
// or the clipboard aloud, with navigation, printing, favourites and the options window.
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QPrinter;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace web {

class FrmBookmarks;

// The three read buttons and the caption for what there is to read.
struct Leseknoepfe
{
    bool seite;     // button 2 "Seite lesen"
    bool auswahl;   // button 3 "Markierte Auswahl lesen"
    bool ablage;    // button 12 "Zwischenablage lesen"
    QString titel;
};
Leseknoepfe Leseknoepfe_fuer(bool seitentext, bool auswahltext, bool ablagetext);

inline const QString Webtitel = QStringLiteral("TormandPRO-Web");
inline const QString Ablage_leer_Text = QStringLiteral("Die Zwischenablage enthält derzeit keinen Text!");

class frmTormandWEB : public QWidget
{
    Q_OBJECT
public:
    enum Knopf {
        Zurueck = 0, Vorwaerts = 1, Seite_lesen = 2, Auswahl_lesen = 3, Stop_Lesen = 4, Stop = 5,
        Aktualisieren = 6, Favoriten = 7, Favorit_hinzufuegen = 8, Schliessen = 9, Startseite = 10,
        Suche = 11, Ablage_lesen = 12, Drucken = 13, Optionen = 14, Knopfzahl = 15
    };

    explicit frmTormandWEB(QWidget *parent = nullptr);
    ~frmTormandWEB() override;
    static frmTormandWEB *offen();

    void CmdCommand_Click(int index);
    // The online check before a visit the user asked for (the offline message and the dial offer).
    void Live();
    // Goes to an address without the online check (favourites); refused addresses are not visited.
    void navigieren(const QUrl &url);
    // Prints the page onto a printer (the print preview draws through it); returns when done.
    void seiteDrucken(QPrinter *drucker);
    // Reads the page's text and selection, then sets the read buttons and the caption.
    void Timer1_Timer();

    // The page's text and selection as last read (for the read buttons).
    QString seitentext() const { return m_seitentext; }
    QString auswahltext() const { return m_auswahl; }
    FrmBookmarks *favoritenwahl() const;
    int abgelehnteFenster() const { return m_abgelehnt; }
    // Navigations refused for their scheme (qrc:, blob:, about:blank, ...).
    int verweigerteAdressen() const { return m_verweigert; }

    QPushButton *CmdCommand[Knopfzahl] = {};
    QLineEdit *TxtUrl = nullptr;
    QWebEngineView *Web = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

signals:
    void gelesen();   // after each reading of the page state

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void adresseEingegeben();
    void F5();
    void seiteLesen(bool nurAuswahl);
    void sprechen(const QString &text);
    void favoritHinzufuegen();
    void drucken();
    void knoepfeSetzen();

    QString m_seitentext;
    QString m_auswahl;
    QPointer<FrmBookmarks> m_favoriten;
    int m_abgelehnt = 0;
    int m_verweigert = 0;
    QUrl m_zuletztErlaubt;   // the last address shown that the check of schemes lets through
    bool m_endet = false;
};

} // namespace web
