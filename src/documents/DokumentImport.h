#pragma once
#include <QFont>
#include <QObject>
#include <QTextDocument>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/richtext/RichTextError.h"
#include "platform/system/Prozess.h"

class QFile;
namespace wp { class Document; }
namespace systemnah { class Ausgaberohr; }

namespace dokumente {

class DokumentHistorie;
class MimeMessage;

// What the import needs of the reading window. The window implements it (one class for the
// three layouts) and hands itself to DokumentImport; the text field, the file browser, the
// message boxes and the hourglass are its part (ImportFeld in tp_documents for the widgets).
class ImportFenster
{
public:
    enum class Symbol { Keins, Kritisch, Warnung };
    struct Wahl {
        QString pfad;
        int filterIndex = 1;
    };

    virtual ~ImportFenster() = default;
    virtual void Alles_stoppen() = 0;           // the Stop command: all speech ends
    virtual void Dokumentreset() = 0;           // reading positions cleared
    virtual QFont Textschrift() const = 0;      // the window's text font
    virtual void Zeichenzaehlen() = 0;
    virtual void Lesezeit_ausrechnen() = 0;
    virtual void MyColor() = 0;                 // text colour over the whole text

    // The text field: the finished document takes the place of its own; text is its whole text
    // as the field gives it (CR LF), when it was made beside the window, else null.
    virtual void textUebernehmen(std::unique_ptr<QTextDocument> dok, QString text) = 0;
    virtual int textLaenge() = 0;
    virtual void textFokus() = 0;
    // A message box; it returns when the user closed it.
    virtual void meldung(const QString &text, Symbol symbol, const QString &titel) = 0;
    virtual void sanduhr(bool an) = 0;
    // The open dialog; nothing when it was cancelled.
    virtual std::optional<Wahl> dateiWaehlen(const QString &titel, const QString &filter, int filterIndex,
                                             const QString &dateiname) = 0;
    // The file browser, where there is one.
    virtual void browserAktualisieren() {}            // drives, folders and files read anew
    virtual void dateilisteAktualisieren() {}
    virtual void setDateilisteAktiv(bool) {}
    virtual void browserZuDatei(const QString &) {}   // the browser moves to the file
};

// The messages of the import.
namespace ImportMeldung {
QString M1(const QString &kleinPfad);
QString M2();
QString M3();
QString M4(const QString &grund);
inline constexpr const char *M1Titel = "  Keine für Tormand verwendbare Textdatei!";
// Files larger than this are not read: their text and its layout would not fit in memory.
inline constexpr qint64 MaxBytes = qint64(64) << 20;
QString ZuGross();
} // namespace ImportMeldung

// Imports a document into the window's text field: RTF and text read into a new document, HTML
// through DeTag, Word through the Word reader, PDF through the converter "pdftotext", saved e-mails
// through MimeMessage. Afterwards the text stands in the window's one font and colour and the
// counts are up to date. A failing import shows its message and keeps the text that was there.
//
// The converters (pdftotext, antiword for binary Word files) run without blocking the window: the
// import returns Ausgang::Laeuft and importBeendet() brings the result. Until the new text is
// ready the window's text stays as it is; abbrechen() (Esc, closing the window, another import)
// ends the converter with everything it started and removes its temporary folder.
//
// Large text, RTF and HTML files (from GrossAbBytes on), every Word file and the converters'
// output are read and made into the new document beside the window in the same way,
// importFortschritt() telling how far; the finished document then takes the place of the
// field's. Files beyond ImportMeldung::MaxBytes are refused.
class DokumentImport : public QObject
{
    Q_OBJECT
public:
    enum class Art { Keine, RTF, Text, HTML, Word, PDF, EMail, Sonstige };
    enum class Ausgang {
        Geladen,          // text imported
        Fehlt,            // M1: no such file
        KeinKonverter,    // M2
        Verschluesselt,   // M3
        Fehler,           // M4 or M5
        Abgebrochen,      // dialog cancelled, name too short, or the conversion was ended
        Besetzt,          // asked while the import waits in one of its boxes
        Laeuft,           // the converter runs; importBeendet() brings the result
    };
    struct Ergebnis {
        Ausgang ausgang = Ausgang::Abgebrochen;
        Art art = Art::Keine;
        QString meldung;  // the message shown, if any
    };

    explicit DokumentImport(ImportFenster &fenster, DokumentHistorie *historie = nullptr,
                            QObject *parent = nullptr);
    ~DokumentImport() override;

    // The file list's Enter: import without a history entry.
    Ergebnis Datei_oeffnen(const QString &pfad);
    // The file list's double-click: stop, import, then record the path whatever the outcome.
    Ergebnis Datei_doppelklick(const QString &pfad);
    // Menu "&Öffnen", F3, toolbar "Öffnen": the open dialog, the history, the import.
    Ergebnis Alle_Dateien_oeffnen();
    // The import itself (both roads end here).
    Ergebnis Dokument_laden(const QString &pfad);

    // The kind of document by its ending, without regard to case.
    static Art ArtNachEndung(const QString &pfad);

    // Ends a running conversion at once: the converter and what it started end, its folder
    // goes, the text stays; importBeendet() reports Abgebrochen. Nothing when none runs.
    void abbrechen();

    // True while an import has not ended (also while its converter runs).
    bool laeuft() const { return m_laeuft || m_umwandlung || m_aufbau; }
    // The message object of the last e-mail import (null before one).
    MimeMessage *oMessage() const { return m_message.get(); }

    // The converter: by default "pdftotext" in the program folder, else on the search path.
    QString pdfKonverter() const;
    void setPdfKonverter(const QString &programm) { m_konverter = programm; m_konverterGesetzt = true; }
    void setZeitlimitMs(int ms) { m_zeitlimitMs = ms; }
    // At most this many converters side by side on a PDF's pages (0: as many as pay on this
    // machine, one for a PDF of one to three pages).
    void setPdfTeile(int n) { m_pdfTeile = n; }
    // Files from this size on are read beside the window.
    static constexpr qint64 GrossAbBytes = qint64(1) << 20;
    // The private folder of the last PDF import (gone once the import has ended).
    QString letzterTempOrdner() const { return m_letzterTempOrdner; }

    // The open dialog's file name and filter, kept from one call to the next.
    QString dialogDateiname;
    int dialogFilterIndex = 1;
    static QString OeffnenFilter();

signals:
    void importBegonnen(const QString &pfad);
    void importBeendet(const DokumentImport::Ergebnis &ergebnis);
    // How far a large file has been read and made into the new document, 0 to 100.
    void importFortschritt(int prozent);

private:
    struct Laden {
        bool ok = true;
        int nummer = 0;
        QString grund;
        Ausgang ausgang = Ausgang::Geladen;
        QString text;       // the new text, or
        std::unique_ptr<QTextDocument> dok;   // the new document, built whole
        QString dokText;    // the document's whole text as the text field gives it (made beside the window)
        bool leer = false;  // a converter's output: nothing came
    };
    struct Umwandlung;
    struct Aufbau;
    struct AufbauStand;
    // Reads the file and builds its document; runs in any thread and touches nothing else.
    static Laden bauen(Art art, const QString &pfad, const QFont &schrift, AufbauStand *stand);
    static Laden textLaden(QFile &f, Art art, const QFont &schrift, AufbauStand *stand);
    void aufbauFertig();
    Ergebnis pdfStarten(Ergebnis e, const QString &pfad);
    Ergebnis wordStarten(Ergebnis e, const QString &pfad);
    Ergebnis umwandeln(std::unique_ptr<Umwandlung> u, const QString &programm, const QStringList &argumente,
                       const systemnah::ProzessOptionen &optionen);
    void umwandlungFertig(const systemnah::ProzessErgebnis &r);
    void umwandlungAuswerten(std::unique_ptr<Umwandlung> u, const systemnah::ProzessErgebnis &r);
    Laden auswerten(const Umwandlung &u, const systemnah::ProzessErgebnis &r);
    // The converters' output read (any thread).
    static Laden pdfAuswerten(const systemnah::ProzessErgebnis &r, const QString &ausgabe);
    static Laden pdfFehler(const systemnah::ProzessErgebnis &r);
    // The text of the converter's whole output (its layout, or plain text).
    static QString pdfText(const QByteArray &ausgabe);
    // The converter's output read from its pipe while it writes, and made into the
    // document (any thread); pdfZusammen() then weighs it with the converter's end.
    // Several converters (each on pages of its own): their pipes in page order.
    static Laden pdfStromLesen(const std::vector<std::shared_ptr<systemnah::Ausgaberohr>> &rohre,
                               const QFont &schrift, AufbauStand *stand);
    static systemnah::ProzessErgebnis gesamtEnde(const std::vector<std::optional<systemnah::ProzessErgebnis>> &enden);
    static Laden pdfZusammen(const systemnah::ProzessErgebnis &r, Laden gelesen);
    static Laden antiwordAuswerten(const systemnah::ProzessErgebnis &r);
    static Laden wordText(const QTextDocument &doc, const richtext::RichTextError &err);
    // The text of a load made into its document (any thread).
    static void textZuDokument(Laden &l, const QFont &schrift, AufbauStand *stand);
    // Reads beside the window; fortschrittSofort: the progress shows from the start (else only
    // once the reading takes a while).
    void lesenBeginnen(Art art, const QString &pfad, bool fortschrittSofort);
    // anzeigen: the progress is reported (after a while) from now on.
    void aufbauBeginnen(std::function<Laden(AufbauStand *)> arbeit, bool fortschrittSofort, bool anzeigen = true);
    Laden emlLaden(const QString &pfad);
    // The end of every import that got as far as loading: the new text, or the message.
    Ergebnis abschliessen(Ergebnis e, Laden l);
    // The same for an import whose result came later, from the event loop.
    void spaetAbschliessen(const Ergebnis &e, Laden l);
    // False when this import went away while the box was open (the window was closed).
    bool meldung(const QString &text, ImportFenster::Symbol symbol, const QString &titel = QString());
    void zaehlen();
    void dateilisteFreigeben();   // refreshed and enabled again

    ImportFenster &m_fenster;
    DokumentHistorie *m_historie;
    std::unique_ptr<MimeMessage> m_message;
    QString m_konverter;
    bool m_konverterGesetzt = false;
    int m_zeitlimitMs = 120000;
    int m_pdfTeile = 0;
    bool m_laeuft = false;            // inside an import's own steps
    std::unique_ptr<Umwandlung> m_umwandlung;   // the converter that runs
    std::unique_ptr<Aufbau> m_aufbau;           // the large file being read
    QString m_letzterTempOrdner;
};

} // namespace dokumente
