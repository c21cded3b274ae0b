// HTML to text in MB/s beside html2text on the same page, the PDF import of a 100-page document
// beside the bare converter, the RTF import as a whole process beside unrtf, and a 20 MB text
// imported into a shown window (how long, and how often the window is painted meanwhile), and an
// office-suite letter in each format beside the peer that reads it.
// The imports here go into a stand-in window (a bare text field; its colour and count steps do
// nothing), so they measure the readers alone; those benchmarks say so by "_Ersatzfenster" in
// their names. The reading window itself is measured in bench/reading (bench_lesefenster).
#include "documents/DeTag.h"
#include "documents/DokumentImport.h"
#include "documents/ImportFeld.h"
#include "platform/files/Textkodierung.h"
#include "platform/richtext/TextField.h"

#include "support/BenchMain.h"
#include "support/HtmlMuster.h"
#include "support/PdfMuster.h"
#include "support/Prozesszeit.h"
#include "support/RtfMuster.h"
#include <sys/resource.h>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using dokumente::DeTag;
using dokumente::DeTagParameter;
using dokumente::DokumentImport;
using dokumente::ImportFeld;

using richtext::TextField;

namespace {

QTemporaryDir &ordner()
{
    static QTemporaryDir d;
    return d;
}

QString seiteDatei(int megabytes)
{
    const QString pfad = ordner().filePath(QString("seite-%1.html").arg(megabytes));
    if (QFile::exists(pfad))
        return pfad;
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(htmlMuster(megabytes));
    return pfad;
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void BM_DeTag(benchmark::State &state)
{
    const QByteArray bytes = lesen(seiteDatei(int(state.range(0))));
    for (auto _ : state) {
        DeTagParameter p;
        p.Text = textkodierung::utf8Oder1252(bytes);
        p.ChunkSize = 850;
        p.Marker = QStringLiteral("###");
        benchmark::DoNotOptimize(DeTag(p).Text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DeTag)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Unfriendly inputs must stay linear too: time per byte equal at 1 and 4 MB.
void BM_DeTag_Muster(benchmark::State &state)
{
    static const char *const muster[] = {"&amp;amp;", "x&nbsp;", "<", "<!--<", "<title>ab</title>", "a<b<c>",
                                         "\r\n \t", "&#65;", "Ein title steht, ein /title endet. "};
    const QByteArray stueck = muster[state.range(0)];
    const QString text = QString::fromLatin1(stueck.repeated((state.range(1) << 20) / stueck.size()));
    for (auto _ : state) {
        DeTagParameter p;
        p.Text = text;
        p.ChunkSize = 850;
        p.Marker = QStringLiteral("###");
        benchmark::DoNotOptimize(DeTag(p).Text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel(stueck.toStdString());
}
BENCHMARK(BM_DeTag_Muster)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 4}})->Unit(benchmark::kMillisecond);

void BM_html2text(benchmark::State &state)
{
    const QString pfad = seiteDatei(int(state.range(0)));
    const qsizetype groesse = lesen(pfad).size();
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("html2text"), {QStringLiteral("-utf8"), pfad});
        if (!p.waitForFinished(120000)) {
            state.SkipWithError("html2text fehlt oder haengt");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * groesse);
}
BENCHMARK(BM_html2text)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

QString pdfDatei() { return pdfMuster(ordner().filePath(QStringLiteral("hundert.pdf")), 100); }

// The stand-in window: a bare text field, the window's other steps (colour, counts) left empty.
class BenchFenster : public ImportFeld
{
public:
    TextField feld;
    TextField &txtAnzeige() override { return feld; }
    void Alles_stoppen() override {}
    void Dokumentreset() override {}
    QFont Textschrift() const override { return QFont(QStringLiteral("DejaVu Sans"), 12); }
    void Zeichenzaehlen() override {}
    void Lesezeit_ausrechnen() override {}
    void MyColor() override {}
};

void BM_PdfImport_Ersatzfenster(benchmark::State &state)
{
    const QString pfad = pdfDatei();
    BenchFenster w;
    DokumentImport imp(w);
    for (auto _ : state) {
        auto e = imp.Datei_oeffnen(pfad);
        if (e.ausgang == DokumentImport::Ausgang::Laeuft) {
            // the converter runs beside the event loop; the import ends in its signal
            QEventLoop schleife;
            QObject::connect(&imp, &DokumentImport::importBeendet, &schleife,
                             [&](const DokumentImport::Ergebnis &r) {
                                 e = r;
                                 schleife.quit();
                             });
            schleife.exec();
        }
        if (e.ausgang != DokumentImport::Ausgang::Geladen) {
            state.SkipWithError("Import fehlgeschlagen");
            break;
        }
    }
    state.counters["Zeichen"] = double(w.feld.TextLength());
}
BENCHMARK(BM_PdfImport_Ersatzfenster)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_pdftotext(benchmark::State &state)
{
    const QString pfad = pdfDatei();
    const QString aus = ordner().filePath(QStringLiteral("aus.txt"));
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             QStringLiteral("-eol"), QStringLiteral("dos"), pfad, aus});
        if (!p.waitForFinished(120000)) {
            state.SkipWithError("pdftotext fehlt oder haengt");
            break;
        }
    }
}
BENCHMARK(BM_pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime();

// Processor time of this process and of its ended children, in seconds.
double cpuSekunden()
{
    double summe = 0;
    for (int wer : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage r{};
        getrusage(wer, &r);
        summe += r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    }
    return summe;
}

// Imports the file into a shown text field the way the window does; true when it got there.
bool importieren(BenchFenster &w, DokumentImport &imp, const QString &pfad)
{
    auto e = imp.Datei_oeffnen(pfad);
    if (e.ausgang == DokumentImport::Ausgang::Laeuft) {
        QEventLoop schleife;
        QObject::connect(&imp, &DokumentImport::importBeendet, &schleife, [&](const DokumentImport::Ergebnis &r) {
            e = r;
            schleife.quit();
        });
        schleife.exec();
    }
    return e.ausgang == DokumentImport::Ausgang::Geladen && w.feld.TextLength() > 0;
}

// The PDF import and the bare converter, alternately in the same run: import / converter.
void BM_PdfImportGegenPdftotext_Ersatzfenster(benchmark::State &state)
{
    const QString pfad = pdfDatei();
    const QString aus = ordner().filePath(QStringLiteral("paar.txt"));
    BenchFenster w;
    DokumentImport imp(w);
    // Once before: the font database and the layout's first font are the program's start-up.
    importieren(w, imp, pfad);
    // On a shared machine the fastest of several runs shows what each takes without the others.
    double eigen = 0, peer = 0, eigenMin = 1e9, peerMin = 1e9, eigenCpu = 0, peerCpu = 0, rest = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuSekunden();
        if (!importieren(w, imp, pfad)) {
            state.SkipWithError("Import fehlgeschlagen");
            return;
        }
        const double a = t.nsecsElapsed() / 1e9;
        const double c1 = cpuSekunden();
        // The document shows from its top; the rest is laid out in steps while the user reads.
        // Finished here, outside both timings, so it does not fall into the next import.
        QElapsedTimer r;
        r.start();
        QTextDocument *dok = w.feld.document();
        dok->documentLayout()->blockBoundingRect(dok->lastBlock());
        rest += r.nsecsElapsed() / 1e9;
        const double c2 = cpuSekunden();
        const double p = prozessSekunden(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                      QStringLiteral("-eol"), QStringLiteral("dos"), pfad, aus});
        if (p < 0) {
            state.SkipWithError("pdftotext fehlt");
            return;
        }
        eigenCpu += c1 - c0;
        peerCpu += cpuSekunden() - c2;
        eigen += a;
        peer += p;
        eigenMin = std::min(eigenMin, a);
        peerMin = std::min(peerMin, p);
    }
    state.counters["import_s"] = eigen / double(state.iterations());
    state.counters["pdftotext_s"] = peer / double(state.iterations());
    state.counters["import_per_pdftotext"] = eigen / peer;
    state.counters["fastest_import_per_pdftotext"] = eigenMin / peerMin;
    state.counters["rest_layout_s"] = rest / double(state.iterations());
    // Processor time (this process and its converter) is the steadier figure on a busy machine.
    state.counters["cpu_import_per_pdftotext"] = eigenCpu / peerCpu;
}
BENCHMARK(BM_PdfImportGegenPdftotext_Ersatzfenster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Whole process against whole process on the same 12 MB RTF: this program started with
// --importiere (a shown text field, the import, the end) beside `unrtf --text`. Above 1: faster.
void BM_RtfImportProzessGegenUnrtf_Ersatzfenster(benchmark::State &state)
{
    const QString pfad = ordner().filePath(QStringLiteral("zwoelf.rtf"));
    if (!QFile::exists(pfad)) {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(rtfMuster(12));
    }
    const QString selbst = QCoreApplication::applicationFilePath();
    double eigen = 0, peer = 0;
    for (auto _ : state) {
        const double a = prozessSekunden(selbst, {QStringLiteral("--importiere"), pfad});
        const double b = prozessSekunden(QStringLiteral("unrtf"), {QStringLiteral("--text"), pfad});
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "Import fehlgeschlagen" : "unrtf fehlt");
            return;
        }
        eigen += a;
        peer += b;
    }
    state.counters["MB"] = double(QFileInfo(pfad).size()) / (1 << 20);
    state.counters["import_s"] = eigen / double(state.iterations());
    state.counters["unrtf_s"] = peer / double(state.iterations());
    state.counters["speed_vs_unrtf"] = peer / eigen;
}
BENCHMARK(BM_RtfImportProzessGegenUnrtf_Ersatzfenster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Paint events of the watched widgets and the longest pause between two of them.
class Maler : public QObject
{
public:
    QElapsedTimer uhr;
    qint64 letztes = 0, laengstePause = 0;
    int bilder = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            const qint64 jetzt = uhr.elapsed();
            laengstePause = std::max(laengstePause, jetzt - letztes);
            letztes = jetzt;
            ++bilder;
        }
        return false;
    }
};

// A 20 MB German text into a shown window (the text field and the progress beside it): the whole
// import, the longest time the window went unpainted, and the longest the event loop was held.
void BM_Text20MBImFenster_Ersatzfenster(benchmark::State &state)
{
    const QString pfad = ordner().filePath(QStringLiteral("zwanzig.txt"));
    if (!QFile::exists(pfad)) {
        const QByteArray absatz = "Der Vorleser liest diesen Absatz mit ruhiger Stimme vor, Satz f\xc3\xbcr Satz und Wort "
                                  "f\xc3\xbcr Wort. Danach folgt der n\xc3\xa4" "chste Absatz \xc3\xbc" "ber Stra\xc3\x9f" "en "
                                  "und Gr\xc3\xb6\xc3\x9f" "en, bis das Dokument zu Ende ist.\r\n";
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(absatz.repeated(int((qint64(20) << 20) / absatz.size()) + 1));
    }
    double sekunden = 0;
    qint64 malPause = 0, schleifenPause = 0;
    for (auto _ : state) {
        BenchFenster w;
        QWidget fenster;
        auto *anzeige = new QLabel(&fenster);
        w.feld.setParent(&fenster);
        w.feld.setGeometry(0, 30, 800, 570);
        anzeige->setGeometry(0, 0, 800, 30);
        fenster.resize(800, 600);
        fenster.show();
        w.feld.setText(QStringLiteral("alter Text"));
        QCoreApplication::processEvents();
        DokumentImport imp(w);
        QObject::connect(&imp, &DokumentImport::importFortschritt, anzeige,
                         [anzeige](int p) { anzeige->setText(QStringLiteral("Öffnen %1 %").arg(p)); });
        Maler maler;
        w.feld.viewport()->installEventFilter(&maler);
        anzeige->installEventFilter(&maler);
        QElapsedTimer takt;
        qint64 langsam = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            langsam = std::max(langsam, takt.restart());
            anzeige->update();   // asks for a picture as often as a moving display would
        });
        maler.uhr.start();
        takt.start();
        ticker.start(10);
        QElapsedTimer t;
        t.start();
        if (!importieren(w, imp, pfad)) {
            state.SkipWithError("Import fehlgeschlagen");
            return;
        }
        sekunden += t.nsecsElapsed() / 1e9;
        malPause = std::max(malPause, maler.laengstePause);
        schleifenPause = std::max(schleifenPause, langsam);
        w.feld.setParent(nullptr);
    }
    state.counters["import_s"] = sekunden / double(state.iterations());
    state.counters["max_unpainted_s"] = double(malPause) / 1000;
    state.counters["max_event_loop_pause_s"] = double(schleifenPause) / 1000;
}
BENCHMARK(BM_Text20MBImFenster_Ersatzfenster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The letter an office suite wrote (tests/fixtures/documents/office, two pages with a picture, a
// numbered list and headings) in each format the window imports, beside the peer that reads it:
// LibreOffice's own text output for RTF, .docx and .doc, pdftotext for the PDF. Counters: the
// import's and the peer's seconds, and the paragraphs the import found (the letter has 22).
void BM_BueroBrief_Ersatzfenster(benchmark::State &state)
{
    static const char *endungen[] = {"rtf", "docx", "doc", "pdf"};
    const QString endung = QLatin1String(endungen[state.range(0)]);
    const QString pfad = QStringLiteral(TP_SOURCE_DIR "/tests/fixtures/documents/office/brief.") + endung;
    BenchFenster w;
    DokumentImport imp(w);
    importieren(w, imp, pfad);
    const QString profil = ordner().filePath(QStringLiteral("lo-profil"));
    double eigen = 0, peer = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!importieren(w, imp, pfad)) {
            state.SkipWithError("Import fehlgeschlagen");
            return;
        }
        eigen += t.nsecsElapsed() / 1e9;
        const double p = endung == QLatin1String("pdf")
                             ? prozessSekunden(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pfad,
                                                                             QStringLiteral("-")})
                             : prozessSekunden(QStringLiteral("soffice"),
                                               {QStringLiteral("-env:UserInstallation=file://") + profil,
                                                QStringLiteral("--headless"), QStringLiteral("--cat"), pfad});
        if (p < 0) {
            state.SkipWithError("Vergleichsprogramm fehlt");
            return;
        }
        peer += p;
    }
    int absaetze = 0;
    for (const QString &z : w.feld.Text().split(QStringLiteral("\r\n")))
        absaetze += z.trimmed().isEmpty() ? 0 : 1;
    state.SetLabel(endung.toStdString());
    state.counters["import_s"] = eigen / double(state.iterations());
    state.counters["peer_s"] = peer / double(state.iterations());
    state.counters["absaetze"] = absaetze;
}
BENCHMARK(BM_BueroBrief_Ersatzfenster)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The import alone, as a program: a shown text field, the file imported into it, the end.
int importiereAllein(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchFenster w;
    w.feld.resize(800, 600);
    w.feld.show();
    DokumentImport imp(w);
    return importieren(w, imp, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--importiere") == 0)
        return importiereAllein(argc, argv);
    return benchMain(argc, argv);
}
