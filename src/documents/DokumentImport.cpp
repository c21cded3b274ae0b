#include "documents/DokumentImport.h"

#include "common/AppPfad.h"
#include "documents/DeTag.h"
#include "platform/files/Textkodierung.h"
#include "documents/DokumentHistorie.h"
#include "documents/MailText.h"
#include "documents/PdfText.h"
#include "platform/doccontrol/Document.h"
#include "platform/doccontrol/WordImport.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/TextDocument.h"
#include "platform/richtext/TextModel.h"
#include "platform/system/Ausgaberohr.h"
#include "platform/system/Prozess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QTextCursor>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFutureWatcher>
#include <QThread>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <thread>
#include <unistd.h>

using gemeinsam::AppPfad;

using richtext::RichTextError;
using richtext::TextModel;

using systemnah::Ausgaberohr;
using systemnah::ProzessErgebnis;
using systemnah::ProzessLauf;
using systemnah::ProzessOptionen;

namespace dokumente {

namespace {

// Lower case one character for one character, as the history and the messages show paths.
QString klein(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = c.toLower();
    return r;
}

// The window's hourglass while it lives.
struct Sanduhr {
    ImportFenster &fenster;
    explicit Sanduhr(ImportFenster &f) : fenster(f) { fenster.sanduhr(true); }
    ~Sanduhr() { fenster.sanduhr(false); }
    Sanduhr(const Sanduhr &) = delete;
    Sanduhr &operator=(const Sanduhr &) = delete;
};

// The number of pages of a PDF file, read from the file (0: not known).
int pdfSeitenzahl(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(256) << 20))
        return 0;
    const uchar *daten = f.map(0, f.size());
    if (!daten)
        return 0;
    const int n = Pdf_Seitenzahl(QByteArrayView(daten, f.size()));
    f.unmap(const_cast<uchar *>(daten));
    return n;
}

} // namespace

// A converter that runs for an import, with what the import needs when it has ended.
struct DokumentImport::Umwandlung {
    ProzessLauf *lauf = new ProzessLauf;
    std::unique_ptr<QTemporaryDir> ordner;   // the converter's output folder (PDF)
    QString ausgabe;                         // its output file in there
    std::vector<std::shared_ptr<Ausgaberohr>> rohre;   // the output files are pipes, read while they are written (until the reading takes them)
    // PDF of many pages: more converters beside lauf, each on pages of its own, in page order
    std::vector<QStringList> weitereArgumente;
    std::vector<ProzessLauf *> weitere;
    std::vector<std::optional<ProzessErgebnis>> enden;   // the ends of lauf and weitere so far
    std::optional<Laden> gelesen;            // the output, read and made into the document before the converter's end came
    QString datei;                           // the file converted (Word: for a second converter)
    std::optional<ProzessErgebnis> erster;   // Word: the refusal of the first converter, when this is the second
    DokumentImport::Ergebnis ergebnis;       // the import so far
    Sanduhr sanduhr;
    explicit Umwandlung(ImportFenster &f) : sanduhr(f) {}
    ~Umwandlung()
    {
        lauf->abbrechen();
        // this may run inside the run's own signal
        lauf->deleteLater();
        for (ProzessLauf *w : weitere) {
            w->abbrechen();
            w->deleteLater();
        }
    }
};

// What a large file's reading shares with the window: how far it is, whether it is to stop, and
// at the end what it built. Held by both sides, so either may go first.
struct DokumentImport::AufbauStand {
    textdocument::Progress fortschritt;
    qint64 gesamt = 1;             // units of fortschritt for the whole file
    QThread *ziel = nullptr;       // the window's thread, where the document goes
    std::atomic<bool> quelleZu{false};   // the converter whose output is read has ended
    Laden ergebnis;
};

// A large file being read beside the window.
struct DokumentImport::Aufbau {
    std::shared_ptr<AufbauStand> stand = std::make_shared<AufbauStand>();
    DokumentImport::Ergebnis ergebnis;       // the import so far
    QTimer anzeige;                          // reports the progress
    std::optional<ProzessErgebnis> konverter;   // the end of the converter whose output is being read
    bool fortschrittGezeigt = false;         // a progress was reported (its end is then too)
    Sanduhr sanduhr;
    explicit Aufbau(ImportFenster &f) : sanduhr(f) {}
    ~Aufbau() { stand->fortschritt.cancel = true; }
};

namespace ImportMeldung {
QString ZuGross()
{
    return QStringLiteral("Die Datei ist zu groß (mehr als %1 MB).").arg(MaxBytes >> 20);
}

QString M1(const QString &kleinPfad)
{
    return QStringLiteral("Datei ") + kleinPfad + QStringLiteral(" kann nicht geöffnet werden!");
}
QString M2()
{
    return QStringLiteral("Das Tool \"pdftotext\" wurde nicht im Verzeichnis von Tormand gefunden!\r\n\r\n"
                          "Wenn Sie PDF Dateien öffnen wollen installieren Sie \"pdftotext\" (Paket poppler-utils) "
                          "oder kopieren Sie \"pdftotext\" in das \r\n"
                          "Verzeichnis in dem sich die \"TormandPRO\" befindet.");
}
QString M3()
{
    return QStringLiteral("Diese Datei kann leider nicht geladen werden. Grund: PDF Datei ist verschlüsselt!");
}
QString M4(const QString &grund)
{
    return QStringLiteral("Die Textdatei konnte nicht geladen werden. Grund: ") + grund;
}
} // namespace ImportMeldung

DokumentImport::DokumentImport(ImportFenster &fenster, DokumentHistorie *historie, QObject *parent)
    : QObject(parent), m_fenster(fenster), m_historie(historie)
{
}

DokumentImport::~DokumentImport()
{
    m_umwandlung.reset();   // the converter ends with its children, the folder goes
}

QString DokumentImport::OeffnenFilter()
{
    return QStringLiteral(
        "TXT, RTF, HTML, HTM, DOC, DOCX, PDF, EML|*.txt;*.rtf;*.html;*.htm;*.doc;*.docx;*.pdf;*.eml|"
        "Text-Dateien (*.TXT)|*.txt|RTF-Dateien (Rich Text Format)|*.rtf|HTML-Dateien (*.HTML)|*.html;*.htm|"
        "MS Word-Dateien (*.DOC)|*.doc;*.docx|PDF-Dateien (*.PDF)|*.pdf|E-Mail (*.EML)|*.eml|"
        "Sonstige Dateien (*.*)|*.*");
}

DokumentImport::Art DokumentImport::ArtNachEndung(const QString &pfad)
{
    const QString p = klein(pfad);
    if (p.endsWith(QLatin1String("rtf")))
        return Art::RTF;
    if (p.endsWith(QLatin1String("htm")) || p.endsWith(QLatin1String("tml")))
        return Art::HTML;
    if (p.endsWith(QLatin1String("doc")) || p.endsWith(QLatin1String("docx")))
        return Art::Word;
    if (p.endsWith(QLatin1String("pdf")))
        return Art::PDF;
    if (p.endsWith(QLatin1String("txt")))
        return Art::Text;
    if (p.endsWith(QLatin1String("eml")))
        return Art::EMail;
    return Art::Sonstige;
}

QString DokumentImport::pdfKonverter() const
{
    if (m_konverterGesetzt)
        return m_konverter;
    const QString eigen = AppPfad() + QStringLiteral("pdftotext");
    if (QFileInfo(eigen).isExecutable())
        return eigen;
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

bool DokumentImport::meldung(const QString &text, ImportFenster::Symbol symbol, const QString &titel)
{
    QPointer<DokumentImport> bleibt(this);
    m_fenster.meldung(text, symbol, titel);
    return !bleibt.isNull();
}

void DokumentImport::dateilisteFreigeben()
{
    m_fenster.dateilisteAktualisieren();
    m_fenster.setDateilisteAktiv(true);
}

void DokumentImport::zaehlen()
{
    m_fenster.Zeichenzaehlen();
    if (m_fenster.textLaenge() <= 749999)
        m_fenster.Lesezeit_ausrechnen();
}

DokumentImport::Ergebnis DokumentImport::Datei_oeffnen(const QString &pfad)
{
    return Dokument_laden(pfad);
}

DokumentImport::Ergebnis DokumentImport::Datei_doppelklick(const QString &pfad)
{
    if (m_laeuft)
        return {Ausgang::Besetzt, Art::Keine, {}};
    m_fenster.Alles_stoppen();
    QPointer<DokumentImport> bleibt(this);
    Ergebnis e = Dokument_laden(pfad);
    if (bleibt && m_historie)
        m_historie->Eintrag_hinzufuegen(pfad);
    return e;
}

DokumentImport::Ergebnis DokumentImport::Alle_Dateien_oeffnen()
{
    if (m_laeuft)
        return {Ausgang::Besetzt, Art::Keine, {}};
    QPointer<DokumentImport> bleibt(this);
    const auto wahl = m_fenster.dateiWaehlen(QStringLiteral("TormandPRO - Datei öffnen"), OeffnenFilter(), 1,
                                             dialogDateiname);
    if (!bleibt)   // the window was closed while the dialog was open
        return {Ausgang::Abgebrochen, Art::Keine, {}};
    if (!wahl || wahl->pfad.isEmpty()) {
        // nothing imported; counts, focus and colour are refreshed, and so is the file list
        zaehlen();
        m_fenster.textFokus();
        m_fenster.MyColor();
        dateilisteFreigeben();
        return {Ausgang::Abgebrochen, Art::Keine, {}};
    }
    const QString pfad = wahl->pfad;
    dialogDateiname = pfad;
    dialogFilterIndex = wahl->filterIndex;
    // The browser moves to the chosen file and the document goes into the history first.
    m_fenster.browserZuDatei(pfad);
    m_fenster.Alles_stoppen();
    if (m_historie)
        m_historie->Eintrag_hinzufuegen(pfad);
    if (pfad.size() < 6) {
        zaehlen();
        return {Ausgang::Abgebrochen, Art::Keine, {}};
    }
    return Dokument_laden(pfad);
}

DokumentImport::Ergebnis DokumentImport::Dokument_laden(const QString &pfad)
{
    Ergebnis e;
    if (m_laeuft) {   // asked again from inside one of this import's boxes
        e.ausgang = Ausgang::Besetzt;
        return e;
    }
    // A conversion that still runs is replaced by this import.
    abbrechen();
    m_laeuft = true;
    struct Frei {
        QPointer<DokumentImport> imp;
        ~Frei()
        {
            if (imp)
                imp->m_laeuft = false;
        }
    } frei{this};
    emit importBegonnen(pfad);

    m_fenster.Alles_stoppen();
    m_fenster.Dokumentreset();
    const QString kleinPfad = klein(pfad);

    const QFileInfo info(pfad);
    if (!info.isFile()) {
        m_fenster.browserAktualisieren();
        e.ausgang = Ausgang::Fehlt;
        e.meldung = ImportMeldung::M1(kleinPfad);
        if (!meldung(e.meldung, ImportFenster::Symbol::Warnung, QString::fromUtf8(ImportMeldung::M1Titel)))
            return e;
        zaehlen();
        m_fenster.textFokus();
        m_fenster.MyColor();
        dateilisteFreigeben();
        emit importBeendet(e);
        return e;
    }

    e.art = ArtNachEndung(pfad);
    m_fenster.setDateilisteAktiv(false);

    if (e.art == Art::PDF)
        return pdfStarten(e, pfad);
    if (e.art == Art::Word) {
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly) && wordimport::detect(f.read(16)) == wordimport::Kind::Binary)
            return wordStarten(e, pfad);
        // A Word file is read beside the window whatever its size: packed, a small file may
        // hold a long text.
        if (info.size() <= ImportMeldung::MaxBytes) {
            lesenBeginnen(e.art, pfad, false);
            m_aufbau->ergebnis = e;
            e.ausgang = Ausgang::Laeuft;
            return e;
        }
    }

    if (e.art == Art::RTF || e.art == Art::Text || e.art == Art::Sonstige || e.art == Art::HTML) {
        if (info.size() > ImportMeldung::MaxBytes) {
            Laden l;
            l.ok = false;
            l.nummer = 7;
            l.grund = ImportMeldung::ZuGross();
            return abschliessen(e, std::move(l));
        }
        if (info.size() >= GrossAbBytes) {
            // Read beside the window; the result comes through importBeendet().
            lesenBeginnen(e.art, pfad, true);
            m_aufbau->ergebnis = e;
            e.ausgang = Ausgang::Laeuft;
            return e;
        }
    }

    Laden l;
    {
        Sanduhr sanduhr(m_fenster);
        switch (e.art) {
        case Art::RTF:
        case Art::Text:
        case Art::Sonstige:
        case Art::HTML:
            l = bauen(e.art, pfad, m_fenster.Textschrift(), nullptr);
            break;
        case Art::Word:   // too large, refused below
            l.ok = false;
            l.nummer = 7;
            l.grund = ImportMeldung::ZuGross();
            break;
        case Art::EMail:
            l = emlLaden(pfad);
            break;
        case Art::PDF:
        case Art::Keine:
            break;
        }
    }
    return abschliessen(e, std::move(l));
}

DokumentImport::Ergebnis DokumentImport::abschliessen(Ergebnis e, Laden l)
{
    if (!l.ok) {
        // The text that stood in the window stays; nothing of the failed file comes in.
        e.ausgang = l.ausgang == Ausgang::Geladen ? Ausgang::Fehler : l.ausgang;
        bool bleibt = true;
        switch (e.ausgang) {
        case Ausgang::KeinKonverter:
            e.meldung = ImportMeldung::M2();
            bleibt = meldung(e.meldung, ImportFenster::Symbol::Kritisch);
            break;
        case Ausgang::Verschluesselt:
            e.meldung = ImportMeldung::M3();
            bleibt = meldung(e.meldung, ImportFenster::Symbol::Keins);
            break;
        default:
            e.meldung = e.art == Art::Word ? l.grund : ImportMeldung::M4(l.grund);
            bleibt = meldung(e.meldung, ImportFenster::Symbol::Keins);
            break;
        }
        if (!bleibt)
            return e;
        m_fenster.MyColor();
        dateilisteFreigeben();
        emit importBeendet(e);
        return e;
    }

    // One font and colour for the whole text: the document's own formatting is dropped. The new
    // document is built whole and then takes the old one's place.
    std::unique_ptr<QTextDocument> dok = std::move(l.dok);
    if (!dok) {
        const QFont schrift = m_fenster.Textschrift();
        QString text = std::move(l.text);
        textdocument::fromFileText(text, false);
        dok = textdocument::make(text, schrift, textdocument::fontFormat(schrift));
    }
    m_fenster.textUebernehmen(std::move(dok), std::move(l.dokText));
    zaehlen();
    m_fenster.textFokus();
    m_fenster.MyColor();
    dateilisteFreigeben();
    e.ausgang = Ausgang::Geladen;
    emit importBeendet(e);
    return e;
}

void DokumentImport::abbrechen()
{
    if (!m_umwandlung && !m_aufbau)
        return;
    Ergebnis e;
    // (the converter's output may be read while it still runs: then both go)
    if (m_aufbau) {
        std::unique_ptr<Aufbau> a = std::move(m_aufbau);
        e = a->ergebnis;
        a.reset();   // the reading stops; what it built goes with it
    }
    if (m_umwandlung) {
        std::unique_ptr<Umwandlung> u = std::move(m_umwandlung);
        e = u->ergebnis;
        u.reset();   // converter, its children and its folder go
    }
    e.ausgang = Ausgang::Abgebrochen;
    dateilisteFreigeben();
    emit importBeendet(e);
}

// The end of a conversion by several converters: the first that did not end by itself, else the
// first that ended with an error, else the first one's.
ProzessErgebnis DokumentImport::gesamtEnde(const std::vector<std::optional<ProzessErgebnis>> &enden)
{
    for (const auto &r : enden)
        if (r->status != ProzessErgebnis::Beendet)
            return *r;
    for (const auto &r : enden)
        if (r->exitCode != 0)
            return *r;
    return *enden.front();
}

DokumentImport::Ergebnis DokumentImport::umwandeln(std::unique_ptr<Umwandlung> u, const QString &programm,
                                                   const QStringList &argumente, const ProzessOptionen &optionen)
{
    if (!u->lauf->starten(programm, argumente, optionen)) {
        Laden l = auswerten(*u, u->lauf->ergebnis());
        const Ergebnis e = u->ergebnis;
        u.reset();
        return abschliessen(e, std::move(l));
    }
    for (const QStringList &a : u->weitereArgumente) {
        u->weitere.push_back(new ProzessLauf);
        if (!u->weitere.back()->starten(programm, a, optionen)) {
            Laden l = auswerten(*u, u->weitere.back()->ergebnis());
            const Ergebnis e = u->ergebnis;
            u.reset();   // the converters started so far end
            return abschliessen(e, std::move(l));
        }
    }
    if (u->weitere.empty()) {
        connect(u->lauf, &ProzessLauf::fertig, this, &DokumentImport::umwandlungFertig);
    } else {
        // The conversion has ended once every converter has.
        u->enden.resize(u->weitere.size() + 1);
        for (size_t i = 0; i <= u->weitere.size(); ++i) {
            ProzessLauf *lauf = i == 0 ? u->lauf : u->weitere[i - 1];
            connect(lauf, &ProzessLauf::fertig, this, [this, lauf, i](const ProzessErgebnis &r) {
                if (!m_umwandlung || (i == 0 ? m_umwandlung->lauf : m_umwandlung->weitere[i - 1]) != lauf)
                    return;
                std::vector<std::optional<ProzessErgebnis>> &enden = m_umwandlung->enden;
                enden[i] = r;
                if (std::all_of(enden.begin(), enden.end(), [](const auto &x) { return x.has_value(); }))
                    umwandlungFertig(gesamtEnde(enden));
            });
        }
    }
    m_umwandlung = std::move(u);
    Ergebnis e = m_umwandlung->ergebnis;
    if (!m_umwandlung->rohre.empty()) {
        // The output is read beside the window while the converter writes it, and made into the
        // document as soon as it is complete: the import ends right after the converter.
        std::vector<std::shared_ptr<Ausgaberohr>> rohre = std::move(m_umwandlung->rohre);
        const QFont schrift = m_fenster.Textschrift();
        aufbauBeginnen([rohre, schrift](AufbauStand *stand) { return pdfStromLesen(rohre, schrift, stand); },
                       false, false);
        m_aufbau->ergebnis = e;
    }
    e.ausgang = Ausgang::Laeuft;
    return e;
}

void DokumentImport::umwandlungFertig(const ProzessErgebnis &r)
{
    if (!m_umwandlung)
        return;
    std::unique_ptr<Umwandlung> u = std::move(m_umwandlung);
    const Ergebnis e = u->ergebnis;
    if (e.art == Art::PDF)
        m_fenster.dateilisteAktualisieren();
    if (e.art == Art::Word && !u->erster && wordimport::needsSecondConverter(r)) {
        // antiword refused the file: the second converter tries it.
        auto z = std::make_unique<Umwandlung>(m_fenster);
        z->ergebnis = e;
        z->datei = u->datei;
        z->erster = r;
        u.reset();
        const wordimport::AntiwordCall c = wordimport::catdocCall(z->datei);
        umwandeln(std::move(z), c.program, c.arguments, c.options);
        return;
    }
    // The second converter could not read it either: the first one's reason stands.
    const ProzessErgebnis r2 = u->erster && !r.ok() ? *u->erster : r;
    umwandlungAuswerten(std::move(u), r2);
}

void DokumentImport::umwandlungAuswerten(std::unique_ptr<Umwandlung> u, const ProzessErgebnis &r)
{
    const Ergebnis e = u->ergebnis;
    if (u->gelesen) {
        // Its output has been read and made into the document already.
        Laden l = pdfZusammen(r, std::move(*u->gelesen));
        u.reset();   // the converter's hourglass and folder go
        spaetAbschliessen(e, std::move(l));
        return;
    }
    if (m_aufbau) {
        // Its output is still being read: the reading takes what is left in the pipe and ends.
        m_aufbau->konverter = r;
        m_aufbau->stand->quelleZu = true;
        m_aufbau->anzeige.start(100);
        return;   // the folder goes; the pipe's reading end stays open for the reading
    }
    // The converter's output is read and made into the new document beside the window; its
    // folder goes there once it has been read.
    std::shared_ptr<QTemporaryDir> ordner(std::move(u->ordner));
    const QString ausgabe = u->ausgabe;
    u.reset();   // the converter's hourglass goes; the reading has its own
    const QFont schrift = m_fenster.Textschrift();
    const Art art = e.art;
    aufbauBeginnen([r, ordner, ausgabe, schrift, art](AufbauStand *stand) {
        Laden l = art == Art::PDF ? pdfAuswerten(r, ausgabe) : antiwordAuswerten(r);
        if (ordner)
            ordner->remove();
        textZuDokument(l, schrift, stand);
        return l;
    }, false);
    m_aufbau->ergebnis = e;
}

void DokumentImport::spaetAbschliessen(const Ergebnis &e, Laden l)
{
    if (l.ok) {
        // Reading may have started on the old text meanwhile: it ends before the text changes.
        m_fenster.Alles_stoppen();
        m_fenster.Dokumentreset();
    }
    m_laeuft = true;
    QPointer<DokumentImport> bleibt(this);
    abschliessen(e, std::move(l));
    if (bleibt)
        m_laeuft = false;
}

DokumentImport::Laden DokumentImport::auswerten(const Umwandlung &u, const ProzessErgebnis &r)
{
    if (u.ergebnis.art == Art::PDF) {
        m_fenster.dateilisteAktualisieren();
        return pdfAuswerten(r, u.ausgabe);
    }
    return antiwordAuswerten(u.erster && !r.ok() ? *u.erster : r);
}

DokumentImport::Laden DokumentImport::antiwordAuswerten(const ProzessErgebnis &r)
{
    QTextDocument doc;
    return wordText(doc, wordimport::readAntiwordResult(r, &doc));
}

void DokumentImport::textZuDokument(Laden &l, const QFont &schrift, AufbauStand *stand)
{
    if (!l.ok || l.dok)
        return;
    QString text = std::move(l.text);
    l.text = QString();
    textdocument::fromFileText(text, false);
    if (stand)
        stand->gesamt = std::max<qint64>(1, text.size());
    l.dok = textdocument::make(text, schrift, textdocument::fontFormat(schrift), stand ? &stand->fortschritt : nullptr);
}

DokumentImport::Laden DokumentImport::bauen(Art art, const QString &pfad, const QFont &schrift, AufbauStand *stand)
{
    Laden l;
    textdocument::Progress *fortschritt = stand ? &stand->fortschritt : nullptr;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        l.ok = false;
        l.nummer = 75;
        l.grund = QStringLiteral("Fehler beim Zugriff auf Pfad/Datei");
        return l;
    }
    if (art == Art::Text || art == Art::Sonstige)
        return textLaden(f, art, schrift, stand);
    QByteArray daten = f.readAll();
    f.close();
    if (art == Art::Word) {
        if (wordimport::detect(daten) == wordimport::Kind::Xml) {
            // Only the text is wanted: it is read without making the Word document.
            QString text;
            const RichTextError fehler = wordimport::readDocxText(daten, &text);
            daten = QByteArray();
            if (fehler.failed()) {
                l.ok = false;
                l.nummer = fehler.number;
                l.grund = fehler.description;
                return l;
            }
            l.text = text.remove(QChar(11));
        } else {
            QTextDocument doc;
            rtf::PageSetup seite;
            const RichTextError fehler = wordimport::read(daten, pfad, &doc, &seite);
            daten = QByteArray();
            l = wordText(doc, fehler);
        }
        textZuDokument(l, schrift, stand);
        return l;
    }
    const QTextCharFormat format = textdocument::fontFormat(schrift);
    if (art == Art::RTF) {
        if (!rtf::isRtf(daten)) {
            l.ok = false;
            l.nummer = RichTextError::InvalidFormat;
            l.grund = RichTextError::invalidFormat().description;
            return l;
        }
        if (stand)
            stand->gesamt = std::max<qint64>(1, daten.size());
        RichTextError fehler;
        l.dok = textdocument::fromRtf(daten, schrift, format, &fehler, fortschritt);
        if (fehler.failed()) {
            l.ok = false;
            l.nummer = fehler.number;
            l.grund = fehler.description;
        }
        return l;
    }
    if (art == Art::Sonstige && daten.left(65536).contains('\0')) {
        // Any other file is read as text, unless it is plainly not text.
        l.ok = false;
        l.nummer = 321;
        l.grund = QStringLiteral("Ungültiges Dateiformat");
        return l;
    }
    QString text;
    if (art == Art::HTML) {
        DeTagParameter p;
        p.Text = textkodierung::utf8Oder1252(daten);
        daten = QByteArray();
        p.ChunkSize = 850;
        p.Reserve = 10;
        p.Marker = QStringLiteral("###");
        p.IgnoreErrors = true;
        p.StripTags = true;
        p.GetEmbedLinks = false;
        text = DeTag(p).Text;
        // HTML text as the field takes text: a lone LF is a line break within the paragraph.
        textdocument::fromFileText(text, false);
    } else {
        text = plaintext::decode(daten);
        daten = QByteArray();
        textdocument::fromFileText(text, true, art == Art::Text);
    }
    if (stand)
        stand->gesamt = std::max<qint64>(1, text.size());
    l.dok = textdocument::make(text, schrift, format, fortschritt);
    return l;
}

namespace {
// Bytes of a text file read and decoded at a time.
constexpr qint64 kTextStueck = qint64(1) << 20;

// Up to `max` bytes from `pos` on, cut where a character and a line end are whole: not inside a
// UTF-8 sequence, not between CR and LF. Empty at the end of the file.
QByteArray textStueck(QFile &f, qint64 pos, qint64 max)
{
    f.seek(pos);
    QByteArray b = f.read(max + 4);
    if (b.size() <= max)
        return b;
    qsizetype cut = max;
    for (int i = 0; i < 3 && cut > 1 && (uchar(b[cut]) & 0xC0) == 0x80; ++i)
        --cut;
    if (b[cut - 1] == '\r' && b[cut] == '\n')
        ++cut;
    b.truncate(cut);
    return b;
}
} // namespace

DokumentImport::Laden DokumentImport::textLaden(QFile &f, Art art, const QFont &schrift, AufbauStand *stand)
{
    // A piece at a time, straight into the new document: the whole text is never held beside it.
    Laden l;
    const qint64 groesse = f.size();
    if (stand)
        stand->gesamt = std::max<qint64>(1, groesse);
    if (art == Art::Sonstige && f.peek(65536).contains('\0')) {
        // Any other file is read as text, unless it is plainly not text.
        l.ok = false;
        l.nummer = 321;
        l.grund = QStringLiteral("Ungültiges Dateiformat");
        return l;
    }
    // UTF-8 when it starts with its mark or is valid UTF-8 throughout, else Windows-1252.
    const bool bom = f.peek(3) == "\xEF\xBB\xBF";
    bool utf8 = true;
    if (!bom) {
        for (qint64 pos = 0;;) {
            const QByteArray b = textStueck(f, pos, kTextStueck);
            if (b.isEmpty())
                break;
            QStringDecoder pruefen(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString probe = pruefen.decode(b);
            if (pruefen.hasError()) {
                utf8 = false;
                break;
            }
            pos += b.size();
        }
    }
    const QTextCharFormat format = textdocument::fontFormat(schrift);
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(schrift);
    QTextCursor c(doc.get());
    c.setCharFormat(format);
    c.setBlockCharFormat(format);
    QStringDecoder dekodierer(QStringDecoder::Utf8);
    for (qint64 pos = bom ? 3 : 0;;) {
        if (stand && stand->fortschritt.cancel.load(std::memory_order_relaxed))
            break;
        const QByteArray b = textStueck(f, pos, kTextStueck);
        if (b.isEmpty())
            break;
        pos += b.size();
        QString text = utf8 ? dekodierer.decode(b) : textkodierung::decode1252(b);
        textdocument::fromFileText(text, true, art == Art::Text);
        c.insertText(text, format);
        if (stand)
            stand->fortschritt.done.store(pos, std::memory_order_relaxed);
    }
    l.dok = std::move(doc);
    return l;
}

void DokumentImport::lesenBeginnen(Art art, const QString &pfad, bool fortschrittSofort)
{
    const QFont schrift = m_fenster.Textschrift();
    aufbauBeginnen([art, pfad, schrift](AufbauStand *stand) { return bauen(art, pfad, schrift, stand); },
                   fortschrittSofort);
}

void DokumentImport::aufbauBeginnen(std::function<Laden(AufbauStand *)> arbeit, bool fortschrittSofort,
                                    bool anzeigen)
{
    m_aufbau = std::make_unique<Aufbau>(m_fenster);
    std::shared_ptr<AufbauStand> stand = m_aufbau->stand;
    stand->ziel = QThread::currentThread();
    auto *beobachter = new QFutureWatcher<void>(this);
    connect(beobachter, &QFutureWatcher<void>::finished, beobachter, &QObject::deleteLater);
    connect(beobachter, &QFutureWatcher<void>::finished, this, [this, w = std::weak_ptr<AufbauStand>(stand)] {
        // Only the reading that still belongs to this import ends it.
        if (m_aufbau && m_aufbau->stand == w.lock())
            aufbauFertig();
    });
    m_aufbau->fortschrittGezeigt = fortschrittSofort;
    connect(&m_aufbau->anzeige, &QTimer::timeout, this, [this] {
        m_aufbau->fortschrittGezeigt = true;
        const AufbauStand &s = *m_aufbau->stand;
        emit importFortschritt(int(std::clamp<qint64>(s.fortschritt.done * 100 / s.gesamt, 0, 100)));
    });
    if (anzeigen)
        m_aufbau->anzeige.start(100);
    if (fortschrittSofort)
        emit importFortschritt(0);
    beobachter->setFuture(QtConcurrent::run([stand, arbeit = std::move(arbeit)] {
        Laden l = arbeit(stand.get());
        if (stand->fortschritt.cancel)
            return;   // nobody waits for it: the document goes here
        if (l.dok) {
            // The window's first use of the whole text (the speech's copy) would build it on the
            // window's thread; it is made here.
            if (l.ok)
                l.dokText = TextModel::modelText(*l.dok);
            l.dok->moveToThread(stand->ziel);
        }
        stand->ergebnis = std::move(l);
    }));
}

void DokumentImport::aufbauFertig()
{
    std::unique_ptr<Aufbau> a = std::move(m_aufbau);
    Laden l = std::move(a->stand->ergebnis);
    const Ergebnis e = a->ergebnis;
    const bool gezeigt = a->fortschrittGezeigt;
    const std::optional<ProzessErgebnis> konverter = a->konverter;
    a.reset();   // the hourglass goes before any message
    if (m_umwandlung) {
        // The converter's output has been read before its end came: the import ends with it.
        m_umwandlung->gelesen = std::move(l);
        return;
    }
    if (konverter)
        l = pdfZusammen(*konverter, std::move(l));
    if (gezeigt)
        emit importFortschritt(100);
    spaetAbschliessen(e, std::move(l));
}

DokumentImport::Laden DokumentImport::wordText(const QTextDocument &doc, const RichTextError &err)
{
    Laden l;
    if (err.failed()) {
        l.ok = false;
        l.nummer = err.number;
        l.grund = err.description;
        return l;
    }
    // page breaks as form feeds, as the document's editor shows them
    TextModel modell(const_cast<QTextDocument *>(&doc));
    modell.setPageBreaks(true);
    l.text = modell.text().remove(QChar(11));
    return l;
}

DokumentImport::Ergebnis DokumentImport::wordStarten(Ergebnis e, const QString &pfad)
{
    auto u = std::make_unique<Umwandlung>(m_fenster);
    u->ergebnis = e;
    u->datei = pfad;
    const wordimport::AntiwordCall c = wordimport::antiwordCall(pfad);
    return umwandeln(std::move(u), c.program, c.arguments, c.options);
}

DokumentImport::Laden DokumentImport::emlLaden(const QString &pfad)
{
    Laden l;
    m_message = std::make_unique<MimeMessage>();
    if (!m_message->LoadFromFile(pfad)) {
        l.ok = false;
        l.nummer = 321;
        l.grund = QStringLiteral("Die Datei enthält keine lesbare E-Mail.");
        return l;
    }
    l.text = Mail_Klartext(*m_message);
    return l;
}

DokumentImport::Ergebnis DokumentImport::pdfStarten(Ergebnis e, const QString &pfad)
{
    Laden l;
    const QString programm = pdfKonverter();
    if (programm.isEmpty() || !QFileInfo(programm).isExecutable()) {
        l.ok = false;
        l.ausgang = Ausgang::KeinKonverter;
        return abschliessen(e, std::move(l));
    }
    // The converter writes into a folder of our own, removed with everything in it at the end.
    auto u = std::make_unique<Umwandlung>(m_fenster);
    u->ergebnis = e;
    u->ordner = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tormandpro-pdf-XXXXXX"));
    if (!u->ordner->isValid()) {
        l.ok = false;
        l.nummer = 75;
        l.grund = QStringLiteral("Es konnte kein temporärer Ordner angelegt werden.");
        u.reset();
        return abschliessen(e, std::move(l));
    }
    m_letzterTempOrdner = u->ordner->path();
    u->ausgabe = u->ordner->filePath(QStringLiteral("text.txt"));
    // The output file is a pipe that is read while the converter writes (else a plain file,
    // read once it has ended).
    auto rohr = std::make_shared<Ausgaberohr>();
    if (rohr->anlegen(u->ausgabe))
        u->rohre.push_back(std::move(rohr));
    // A document of many pages goes to several converters side by side, each on pages of its own
    // and into a pipe of its own; their output is read in page order. Writing the layout takes
    // the converter about half as long again as its plain text: so it takes no longer.
    int teile = 1, seiten = 0;
    if (!u->rohre.empty()) {
        seiten = pdfSeitenzahl(pfad);
        teile = m_pdfTeile > 0 ? std::min(m_pdfTeile, seiten)
                               : std::min({std::max(1, QThread::idealThreadCount() / 2), 4, seiten / 2});
        for (int i = 2; i <= teile; ++i) {
            auto r = std::make_shared<Ausgaberohr>();
            if (!r->anlegen(u->ordner->filePath(QStringLiteral("text-%1.txt").arg(i))))
                break;
            u->rohre.push_back(std::move(r));
        }
        teile = int(u->rohre.size());
    }
    ProzessOptionen o;
    o.zeitlimitMs = m_zeitlimitMs;
    o.ausgabeErfassen = true;
    // The layout (pages, blocks, lines, words and their boxes): paragraphs are found by the gaps,
    // indents and list marks that the plain text does not show.
    const QStringList argumente = {QStringLiteral("-bbox-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                   QFileInfo(pfad).absoluteFilePath(), u->ausgabe};
    if (teile <= 1)
        return umwandeln(std::move(u), programm, argumente, o);
    QStringList erste;
    for (int i = 0; i < teile; ++i) {
        QStringList a = {QStringLiteral("-f"), QString::number(i * seiten / teile + 1)};
        // the last one goes on to the end
        if (i + 1 < teile)
            a << QStringLiteral("-l") << QString::number((i + 1) * seiten / teile);
        a << argumente.mid(0, 4)
          << (i == 0 ? u->ausgabe : u->ordner->filePath(QStringLiteral("text-%1.txt").arg(i + 1)));
        if (i == 0)
            erste = a;
        else
            u->weitereArgumente.push_back(a);
    }
    return umwandeln(std::move(u), programm, erste, o);
}

DokumentImport::Laden DokumentImport::pdfAuswerten(const ProzessErgebnis &r, const QString &ausgabe)
{
    QFile f(ausgabe);
    const bool gelesen = r.status == ProzessErgebnis::Beendet && f.open(QIODevice::ReadOnly);
    if (!gelesen)
        return pdfFehler(r);
    Laden l;
    if (f.size() > ImportMeldung::MaxBytes) {
        l.ok = false;
        l.nummer = 7;
        l.grund = ImportMeldung::ZuGross();
        return l;
    }
    l.text = pdfText(f.readAll());
    return l;
}

QString DokumentImport::pdfText(const QByteArray &ausgabe)
{
    if (PdfLayoutText::istLayout(ausgabe)) {
        PdfLayoutText layout;
        layout.lesen(ausgabe);
        return layout.text();
    }
    return Pdf_Text_bereinigen(QString::fromUtf8(ausgabe));
}

DokumentImport::Laden DokumentImport::pdfFehler(const ProzessErgebnis &r)
{
    Laden l;
    {
        l.ok = false;
        l.nummer = 52;
        const QString fehler = QString::fromLocal8Bit(r.fehlerausgabe).trimmed();
        if (r.status == ProzessErgebnis::Beendet
            && (fehler.contains(QLatin1String("password"), Qt::CaseInsensitive)
                || fehler.contains(QLatin1String("encrypt"), Qt::CaseInsensitive))) {
            l.ausgang = Ausgang::Verschluesselt;
        } else if (r.status == ProzessErgebnis::Zeitueberschreitung) {
            l.grund = QStringLiteral("Die Umwandlung der PDF Datei hat zu lange gedauert.");
        } else if (r.status == ProzessErgebnis::Beendet) {
            l.grund = QStringLiteral("Die PDF Datei ist beschädigt oder keine PDF Datei.");
        } else {
            l.grund = QStringLiteral("Der PDF-Konverter konnte nicht ausgeführt werden. ") + r.fehlerText;
        }
    }
    return l;
}

DokumentImport::Laden DokumentImport::pdfZusammen(const ProzessErgebnis &r, Laden gelesen)
{
    // Too much output ends the reading, and so the converter: the size is the reason.
    if (!gelesen.ok && gelesen.nummer == 7)
        return gelesen;
    // The converter wrote nothing (it did not get as far as its output) or did not end by itself.
    if (r.status != ProzessErgebnis::Beendet || gelesen.leer)
        return pdfFehler(r);
    return gelesen;
}

DokumentImport::Laden DokumentImport::pdfStromLesen(const std::vector<std::shared_ptr<Ausgaberohr>> &rohre,
                                                     const QFont &schrift, AufbauStand *stand)
{
    Laden l;
    // The later pages' converters (when there are several) are read beside this one, each into
    // memory, and their layout follows the first one's in page order: the reader sees one
    // document, so a paragraph that goes on over the page where one converter hands over to the
    // next is joined as ever.
    struct Weiterer {
        QByteArray daten;
        Ausgaberohr::Ende ende = Ausgaberohr::Ende::Fertig;
        std::atomic<bool> fertig{false};
        std::thread faden;
    };
    std::atomic<bool> halt{false};
    std::vector<std::unique_ptr<Weiterer>> weitere;
    for (size_t i = 1; i < rohre.size(); ++i) {
        weitere.push_back(std::make_unique<Weiterer>());
        Weiterer *w = weitere.back().get();
        Ausgaberohr *rohr = rohre[i].get();
        w->faden = std::thread([w, rohr, &halt, stand] {
            w->ende = rohr->lesen([w](QByteArrayView stueck) { w->daten.append(stueck); }, halt, stand->quelleZu,
                                  ImportMeldung::MaxBytes, [w] {
                                      const QByteArrayView d(w->daten);
                                      return !d.last(std::min<qsizetype>(d.size(), 32)).contains("</html>");
                                  });
            w->fertig = true;
        });
    }
    // Every reader beside this one has ended when this returns, and their pipes are closed: a
    // converter whose output is no longer wanted (the first one's was too much, say) ends.
    const auto aufraeumen = qScopeGuard([&] {
        halt = true;
        for (size_t i = 0; i < weitere.size(); ++i) {
            weitere[i]->faden.join();
            rohre[i + 1]->schliessen();
        }
    });
    // The layout is read piece by piece while the converter writes it; plain text (another
    // converter) is cleaned at the end.
    QStringDecoder dekodierer(QStringDecoder::Utf8);
    QString text;
    PdfLayoutText layout;
    QByteArray anfang;
    int art = 0;   // 0 not known yet, 1 layout, 2 plain text
    qint64 bytes = 0;
    auto nehmen = [&](QByteArrayView stueck) {
        if (art == 1)
            layout.lesen(stueck);
        else
            text += QString(dekodierer.decode(stueck));
    };
    const Ausgaberohr::Ende ende = rohre.front()->lesen(
        [&](QByteArrayView stueck) {
            bytes += stueck.size();
            if (art == 0) {
                anfang.append(stueck);
                if (anfang.size() < 16)
                    return;
                art = PdfLayoutText::istLayout(anfang) ? 1 : 2;
                nehmen(anfang);
                anfang.clear();
                return;
            }
            nehmen(stueck);
        },
        stand->fortschritt.cancel, stand->quelleZu, ImportMeldung::MaxBytes,
        // The converter writes its layout in two openings of its output file.
        [&] { return art == 0 || (art == 1 && !layout.vollstaendig()); });
    switch (ende) {
    case Ausgaberohr::Ende::Fertig:
        break;
    case Ausgaberohr::Ende::Abgebrochen:
        return l;   // nobody waits for it
    case Ausgaberohr::Ende::ZuViel:
        // the converter finds the pipe closed and ends
        l.ok = false;
        l.nummer = 7;
        l.grund = ImportMeldung::ZuGross();
        return l;
    case Ausgaberohr::Ende::Fehler:
        l.ok = false;
        l.nummer = 52;
        l.grund = QStringLiteral("Die Ausgabe des PDF-Konverters konnte nicht gelesen werden.");
        return l;
    }
    if (bytes == 0) {
        l.ok = false;
        l.leer = true;
        return l;
    }
    if (art == 0)
        art = PdfLayoutText::istLayout(anfang) ? 1 : 2, nehmen(anfang);
    for (auto &w : weitere) {
        while (!w->fertig) {
            if (stand->fortschritt.cancel)
                return l;   // nobody waits for it
            ::usleep(2000);
        }
        bytes += w->daten.size();
        if (w->ende == Ausgaberohr::Ende::ZuViel || bytes > ImportMeldung::MaxBytes) {
            l.ok = false;
            l.nummer = 7;
            l.grund = ImportMeldung::ZuGross();
            return l;
        }
        if (w->ende != Ausgaberohr::Ende::Fertig) {
            l.ok = false;
            l.nummer = 52;
            l.grund = QStringLiteral("Die Ausgabe des PDF-Konverters konnte nicht gelesen werden.");
            return l;
        }
        if (w->daten.isEmpty()) {
            l.ok = false;
            l.leer = true;
            return l;
        }
        nehmen(w->daten);
        w->daten = QByteArray();
    }
    l.text = art == 1 ? layout.text() : Pdf_Text_bereinigen(text);
    text = QString();
    textZuDokument(l, schrift, stand);
    return l;
}

} // namespace dokumente
