// The reading window itself (frmLesen with its menus, its own import, its colour and count steps;
// its start timer has run first) beside a peer in the same run, the two in turn:
//   12 MB RTF as word processors write it       vs `unrtf --text`
//   PDF of 99 pages                             vs bare `pdftotext`
//   HTML of 1 and 7 MB                          vs `html2text`
//   .docx of 3.5 million characters             vs a plain QTextEdit given the same text
//   20 MB German text (loaded, longest unpainted, longest event-loop pause; each run a process of
//   its own, Midi and Maxi)                 vs a plain QTextEdit of the window's text width and font
//   peak memory of a 10 MB text imported       vs a plain QTextEdit holding it (own processes)
// Figures are medians of the pairs; "ratio" is window time / peer time (below 1: faster).
// The window's import ends at its signal; "settled" also waits until the text field has no
// pending format steps left (the window keeps painting meanwhile); "idle" until the window has
// nothing left to do: no work or timer of the import, no format steps, no steps of Qt's layout.
#include "documents/DokumentImport.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/richtext/TextField.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"

#include "support/DocxMuster.h"
#include "support/HtmlMuster.h"
#include "support/PdfMuster.h"
#include "support/Prozesszeit.h"
#include "support/RtfMuster.h"

#include <QAbstractTextDocumentLayout>
#include <private/qtextdocumentlayout_p.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <unistd.h>

using dokumente::DokumentImport;
using lesen::Fenstergroesse;
using lesen::Lesefenster_Menues;
using lesen::frmLesen;

namespace {

QTemporaryDir &ordner()
{
    static QTemporaryDir d;
    return d;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double sekunden(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// ---- the documents ------------------------------------------------------------------------------

QString datei(const QString &name, const std::function<QByteArray()> &inhalt)
{
    const QString pfad = ordner().filePath(name);
    if (!QFile::exists(pfad)) {
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt());
    }
    return pfad;
}

QString rtfDatei() { return datei(QStringLiteral("zwoelf.rtf"), [] { return rtfMuster(12); }); }

QString htmlDatei(int mb)
{
    return datei(QStringLiteral("seite-%1.html").arg(mb), [mb] { return htmlMuster(mb); });
}

QString pdfDatei() { return pdfMuster(ordner().filePath(QStringLiteral("neunundneunzig.pdf")), 99); }

QByteArray deutscherText(qint64 bytes)
{
    const QByteArray absatz = "Der Vorleser liest diesen Absatz mit ruhiger Stimme vor, Satz f\xc3\xbcr Satz und Wort "
                              "f\xc3\xbcr Wort. Danach folgt der n\xc3\xa4" "chste Absatz \xc3\xbc" "ber Stra\xc3\x9f" "en "
                              "und Gr\xc3\xb6\xc3\x9f" "en, bis das Dokument zu Ende ist.\r\n";
    return absatz.repeated(int(bytes / absatz.size()) + 1);
}

QString textDatei(int mb)
{
    return datei(QStringLiteral("text-%1.txt").arg(mb), [mb] { return deutscherText(qint64(mb) << 20); });
}

// A .docx of about `zeichen` characters: paragraphs with bold and italic runs, a small table now
// and then (only its main part in the package).
QString docxDatei(qsizetype zeichen)
{
    const QString pfad = ordner().filePath(QStringLiteral("lang-%1.docx").arg(zeichen));
    if (QFile::exists(pfad))
        return pfad;
    const QByteArray absatz =
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Absatz</w:t></w:r><w:r><w:t xml:space=\"preserve\"> mit Text, "
        "Gr\xc3\xb6\xc3\x9f" "e und Ma\xc3\x9f, der Sprecher liest ihn vor und dann den n\xc3\xa4" "chsten. "
        "</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>Kursiv am Ende.</w:t></w:r></w:p>";
    QByteArray body;
    qsizetype n = 0;
    for (int i = 1; n < zeichen; ++i) {
        body += absatz;
        n += 100;
        if (i % 200 == 0) {
            body += "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
            for (int r = 0; r < 3; ++r)
                body += "<w:tr><w:tc><w:p><w:r><w:t>Zelle " + QByteArray::number(r)
                        + "</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>zwei</w:t></w:r></w:p></w:tc></w:tr>";
            body += "</w:tbl>";
        }
    }
    return docxMuster(pfad, body);
}

// ---- the window ---------------------------------------------------------------------------------

// The next events, or 20 ms: the thread sleeps meanwhile, as in the program's own event loop.
// (processEvents() with a time ignores WaitForMoreEvents and would spin on a core of its own,
// which a loaded machine takes from the import's worker and its converter.)
void warten()
{
    QEventLoop schleife;
    QTimer::singleShot(20, &schleife, &QEventLoop::quit);
    schleife.processEvents(QEventLoop::WaitForMoreEvents);
}

// The reading window as the program opens it (Midi), its menus with their import, its start timer
// (the saved text and the colour) let run first.
struct Lesefenster {
    agent::FakeAgentControl agent;
    ui::ScriptedDialoge dialoge;
    frmLesen *fenster = nullptr;
    DokumentImport *import = nullptr;

    Lesefenster()
    {
        dialoge.beiFehlenderAntwort = [](const ui::ScriptedDialoge::Box &) {};
        agent::setAgentControl(&agent);
        frmLesen::dienste().komponentenPruefen = [] {};
        frmLesen::dienste().programmende = [](int) {};
        lesen::Menues_einrichten();
        // Midi unless the run asks for another size (0 Mini, 1 Midi, 2 Maxi)
        const int g = qEnvironmentVariableIntValue("TP_BENCH_FENSTER");
        fenster = new frmLesen(qEnvironmentVariableIsSet("TP_BENCH_FENSTER") ? Fenstergroesse(g) : Fenstergroesse::Midi);
        if (!fenster->laden())
            qFatal("reading window did not load");
        fenster->show();
        QElapsedTimer t;
        t.start();
        while (fenster->Timer5.isActive() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        import = &Lesefenster_Menues::von(*fenster)->dokumentImport();
    }
    ~Lesefenster()
    {
        delete fenster;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmLesen::dienste() = {};
        agent::setAgentControl(nullptr);
    }
    richtext::TextField &feld() const { return fenster->txtAnzeige(); }

    // The file through the window's import, until its end; false when it did not load.
    bool importieren(const QString &pfad, const std::function<void()> &solangeLaeuft = {})
    {
        bool fertig = false, geladen = false;
        auto v = QObject::connect(import, &DokumentImport::importBeendet, [&](const DokumentImport::Ergebnis &e) {
            fertig = true;
            geladen = e.ausgang == DokumentImport::Ausgang::Geladen;
        });
        const DokumentImport::Ergebnis e = import->Datei_oeffnen(pfad);
        if (e.ausgang != DokumentImport::Ausgang::Laeuft) {
            fertig = true;
            geladen = e.ausgang == DokumentImport::Ausgang::Geladen;
        }
        while (!fertig) {
            warten();
            if (solangeLaeuft)
                solangeLaeuft();
        }
        QObject::disconnect(v);
        return geladen && feld().TextLength() > 0;
    }
    // Until the text field has no format steps left.
    void setzen()
    {
        while (feld().formatStepsPending())
            warten();
    }
    // The window idle: the import has no work or timers left, the field no format steps, and Qt's
    // layout of the text no steps pending (it lays a long text out in steps from the event loop).
    bool ruhig() const
    {
        if (import->laeuft() || feld().formatStepsPending())
            return false;
        const auto *lay = qobject_cast<const QTextDocumentLayout *>(feld().document()->documentLayout());
        return !lay || lay->layoutStatus() >= 100;
    }
    void bisRuhig()
    {
        while (!ruhig())
            warten();
    }
    // What is still to lay out goes now, outside the timings (it is done in steps while the user
    // reads), so that it does not fall into the next import.
    void restLayout()
    {
        QTextDocument *d = feld().document();
        d->documentLayout()->blockBoundingRect(d->lastBlock());
        QCoreApplication::processEvents();
    }
};

Lesefenster &fenster()
{
    static Lesefenster *w = new Lesefenster;   // lives as long as the program
    return *w;
}

double ladeAnzeige()
{
    double l[3] = {0, 0, 0};
    return getloadavg(l, 3) > 0 ? l[0] : -1;
}

// One window import beside one peer run, in turn, state.iterations() times.
void paare(benchmark::State &state, const QString &pfad, const std::function<double()> &peer, const char *peerName)
{
    Lesefenster &w = fenster();
    w.importieren(pfad);   // once before: fonts and the first layout are the program's start-up
    w.setzen();
    w.restLayout();
    std::vector<double> eigen, gesetzt, ruhig, andere;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!w.importieren(pfad)) {
            state.SkipWithError("Import fehlgeschlagen");
            return;
        }
        eigen.push_back(sekunden(t));
        w.setzen();
        gesetzt.push_back(sekunden(t));
        w.bisRuhig();
        ruhig.push_back(sekunden(t));
        w.restLayout();
        const double p = peer();
        if (p < 0) {
            state.SkipWithError(peerName);
            return;
        }
        andere.push_back(p);
    }
    const double a = median(eigen), b = median(andere);
    state.counters["window_s"] = a;
    state.counters["window_settled_s"] = median(gesetzt);
    state.counters["window_idle_s"] = median(ruhig);
    state.counters[std::string(peerName) + "_s"] = b;
    state.counters["ratio"] = a / b;
    state.counters["speed_vs_peer"] = b / a;
    // the best of each: on a shared machine a process's time may jump between levels from one
    // start to the next; the fastest runs of both show what each costs when it is let run
    const double amin = *std::min_element(eigen.begin(), eigen.end());
    const double bmin = *std::min_element(andere.begin(), andere.end());
    state.counters["window_min_s"] = amin;
    state.counters[std::string(peerName) + "_min_s"] = bmin;
    state.counters["ratio_min"] = amin / bmin;
    state.counters["chars"] = w.feld().TextLength();
    state.counters["loadavg"] = ladeAnzeige();
}

void BM_Lesefenster_Rtf12MB_vs_unrtf(benchmark::State &state)
{
    const QString pfad = rtfDatei();
    paare(state, pfad, [&] { return prozessSekunden(QStringLiteral("unrtf"), {QStringLiteral("--text"), pfad}); },
          "unrtf");
}
BENCHMARK(BM_Lesefenster_Rtf12MB_vs_unrtf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Lesefenster_Pdf99Seiten_vs_pdftotext(benchmark::State &state)
{
    const QString pfad = pdfDatei();
    const QString aus = ordner().filePath(QStringLiteral("aus.txt"));
    paare(state, pfad, [&] {
        return prozessSekunden(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                            QStringLiteral("-eol"), QStringLiteral("dos"), pfad, aus});
    }, "pdftotext");
}
// 15 pairs: on a shared machine the converter's own time jumps between two levels (0.18 and
// 0.3 s here) from one run to the next, for the window's converter and the peer alike.
BENCHMARK(BM_Lesefenster_Pdf99Seiten_vs_pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_Lesefenster_Html_vs_html2text(benchmark::State &state)
{
    const QString pfad = htmlDatei(int(state.range(0)));
    paare(state, pfad, [&] { return prozessSekunden(QStringLiteral("html2text"), {QStringLiteral("-utf8"), pfad}); },
          "html2text");
}
BENCHMARK(BM_Lesefenster_Html_vs_html2text)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A plain QTextEdit shown beside the window, given the text the window got.
double qtexteditSekunden(const QString &text)
{
    QTextEdit edit;
    edit.resize(600, 400);
    edit.show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    edit.setPlainText(text);
    QCoreApplication::processEvents();
    return sekunden(t);
}

void BM_Lesefenster_Docx3_5M_vs_QTextEdit(benchmark::State &state)
{
    const QString pfad = docxDatei(3500000);
    Lesefenster &w = fenster();
    paare(state, pfad, [&] { return qtexteditSekunden(w.feld().Text()); }, "qtextedit");
    state.counters["goal_s"] = 1.0;
}
BENCHMARK(BM_Lesefenster_Docx3_5M_vs_QTextEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Paint events of the watched widgets and the longest pause between two of them.
class Maler : public QObject
{
public:
    QElapsedTimer uhr;
    qint64 letztes = 0, laengstePause = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            const qint64 jetzt = uhr.elapsed();
            laengstePause = std::max(laengstePause, jetzt - letztes);
            letztes = jetzt;
        }
        return false;
    }
};

// Watches the event loop while a 10 ms timer asks for a picture of a label (as a moving display
// would): the longest the label went unpainted and the longest the loop was held.
struct Wache {
    Maler maler;
    QElapsedTimer takt;
    qint64 langsam = 0;
    QTimer ticker;
    explicit Wache(QWidget *flaeche, QWidget *label)
    {
        flaeche->installEventFilter(&maler);
        label->installEventFilter(&maler);
        QObject::connect(&ticker, &QTimer::timeout, [this, label] {
            langsam = std::max(langsam, takt.restart());
            label->update();
        });
        maler.uhr.start();
        takt.start();
        ticker.start(10);
    }
    // Goes on watching for ms.
    void weiter(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
};

// In a child: the 20 MB text through the window of that size, or a plain QTextEdit of the
// window's text width and font given the file's text; then 10 s of the user starting to read.
// Prints: seconds until loaded, longest unpainted, longest event-loop pause.
int zwanzig(const QString &wer, const QString &pfad)
{
    Lesefenster &w = fenster();
    double sekundenBis = 0, bisRuhig = 0;
    qint64 unbemalt = 0, gehalten = 0;
    if (wer == QLatin1String("fenster")) {
        Wache wache(w.feld().viewport(), w.fenster->lblZeichen);
        QElapsedTimer t;
        t.start();
        if (!w.importieren(pfad))
            return 1;
        w.setzen();
        sekundenBis = sekunden(t);
        while (!w.ruhig() && t.elapsed() < 60000)
            wache.weiter(5);
        bisRuhig = sekunden(t);
        wache.weiter(std::max<qint64>(0, 10000 - qint64(1000 * (bisRuhig - sekundenBis))));
        unbemalt = wache.maler.laengstePause;
        gehalten = wache.langsam;
    } else {
        QTextEdit edit;
        edit.setFont(w.feld().Font());
        edit.resize(w.feld().size());
        edit.show();
        QLabel label(QStringLiteral("0"));
        label.show();
        QCoreApplication::processEvents();
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        Wache wache(edit.viewport(), &label);
        QElapsedTimer t;
        t.start();
        edit.setPlainText(QString::fromUtf8(f.readAll()));
        QCoreApplication::processEvents();
        sekundenBis = sekunden(t);
        const auto *lay = qobject_cast<const QTextDocumentLayout *>(edit.document()->documentLayout());
        while (lay && lay->layoutStatus() < 100 && t.elapsed() < 60000)
            wache.weiter(5);
        bisRuhig = sekunden(t);
        wache.weiter(std::max<qint64>(0, 10000 - qint64(1000 * (bisRuhig - sekundenBis))));
        unbemalt = wache.maler.laengstePause;
        gehalten = wache.langsam;
    }
    printf("%f %f %f %f\n", sekundenBis, double(unbemalt) / 1000, double(gehalten) / 1000, bisRuhig);
    return 0;
}

// Runs a child; false when it did not end within its time (the event loop held for good).
bool zwanzigKind(const QString &groesse, const QString &wer, const QString &pfad, double werte[4])
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TP_BENCH_FENSTER"), groesse);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zwanzig"), wer, pfad});
    if (!p.waitForFinished(90000) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    const QList<QByteArray> t = p.readAllStandardOutput().trimmed().split(' ');
    for (int i = 0; i < 4; ++i)
        werte[i] = t.value(i).toDouble();
    return true;
}

// The 20 MB German text through the window (each run a process of its own, the window of the
// size given: 0 Mini, 1 Midi, 2 Maxi) beside a plain QTextEdit of the window's text width and
// font, in turn. A child that has not ended within 90 s is counted as held for good.
void BM_Lesefenster_Text20MB_vs_QTextEdit(benchmark::State &state)
{
    const QString pfad = textDatei(20);
    const QString groesse = QString::number(state.range(0));
    std::vector<double> eigen, andere, eigenRuhig, andereRuhig;
    double unbemalt = 0, gehalten = 0, peerUnbemalt = 0, peerGehalten = 0;
    int haengt = 0, peerHaengt = 0;
    for (auto _ : state) {
        double a[4], b[4];
        if (zwanzigKind(groesse, QStringLiteral("fenster"), pfad, a)) {
            eigen.push_back(a[0]);
            eigenRuhig.push_back(a[3]);
            unbemalt = std::max(unbemalt, a[1]);
            gehalten = std::max(gehalten, a[2]);
        } else {
            ++haengt;
        }
        if (zwanzigKind(groesse, QStringLiteral("qtextedit"), pfad, b)) {
            andere.push_back(b[0]);
            andereRuhig.push_back(b[3]);
            peerUnbemalt = std::max(peerUnbemalt, b[1]);
            peerGehalten = std::max(peerGehalten, b[2]);
        } else {
            ++peerHaengt;
        }
    }
    state.counters["window_loaded_s"] = median(eigen);
    state.counters["window_idle_s"] = median(eigenRuhig);
    state.counters["qtextedit_idle_s"] = median(andereRuhig);
    state.counters["window_max_unpainted_s"] = unbemalt;
    state.counters["window_max_event_loop_pause_s"] = gehalten;
    state.counters["window_runs_held_over_90s"] = haengt;
    state.counters["qtextedit_loaded_s"] = median(andere);
    state.counters["qtextedit_max_unpainted_s"] = peerUnbemalt;
    state.counters["qtextedit_max_event_loop_pause_s"] = peerGehalten;
    state.counters["qtextedit_runs_held_over_90s"] = peerHaengt;
    state.counters["goal_loaded_s"] = 5;
    state.counters["goal_unpainted_s"] = 0.2;
    state.counters["loadavg"] = ladeAnzeige();
}
BENCHMARK(BM_Lesefenster_Text20MB_vs_QTextEdit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// ---- peak memory --------------------------------------------------------------------------------

// The peak resident size of this process image in KiB (VmHWM: unlike getrusage's maximum it
// does not carry over the parent's peak across exec).
long long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// In a child: the window (or a plain QTextEdit) takes the file; prints the growth of the peak in KiB.
int halten(const QString &wer, const QString &pfad)
{
    if (wer == QLatin1String("fenster")) {
        Lesefenster &w = fenster();
        const long long vorher = peakKiB();
        if (!w.importieren(pfad))
            return 1;
        w.setzen();
        w.restLayout();
        printf("%lld\n", peakKiB() - vorher);
        return 0;
    }
    QTextEdit edit;
    edit.resize(600, 400);
    edit.show();
    QCoreApplication::processEvents();
    const long long vorher = peakKiB();
    {
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        edit.setPlainText(QString::fromUtf8(f.readAll()));
    }
    QCoreApplication::processEvents();
    QTextDocument *d = edit.document();
    d->documentLayout()->blockBoundingRect(d->lastBlock());
    printf("%lld\n", peakKiB() - vorher);
    return 0;
}

double wachstumMB(const QString &wer, const QString &pfad)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--halte"), wer, pfad});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

void BM_Lesefenster_Speicher10MB_vs_QTextEdit(benchmark::State &state)
{
    const QString pfad = textDatei(10);
    std::vector<double> eigen, andere;
    for (auto _ : state) {
        const double a = wachstumMB(QStringLiteral("fenster"), pfad);
        const double b = wachstumMB(QStringLiteral("qtextedit"), pfad);
        if (a < 0 || b < 0) {
            state.SkipWithError("Messprozess fehlgeschlagen");
            return;
        }
        eigen.push_back(a);
        andere.push_back(b);
    }
    state.counters["window_peak_growth_MB"] = median(eigen);
    state.counters["qtextedit_peak_growth_MB"] = median(andere);
    state.counters["ratio"] = median(eigen) / median(andere);
    state.counters["goal_ratio"] = 1.5;
}
BENCHMARK(BM_Lesefenster_Speicher10MB_vs_QTextEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home and settings of its own: no tip of the day, no saved text of the user's.
    QTemporaryDir heim;
    QDir().mkpath(heim.path() + "/program");
    qputenv("TORMANDPRO_HOME", QFile::encodeName(heim.path() + "/program/"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(heim.path() + "/config"));
    qputenv("TP_TEST", "1");
    qputenv("TP_AGENT_AUDIO", "none");
    QApplication app(argc, argv);
    using einstellungsspeicher::SettingsStore;
    SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "0");
    SettingsStore::Write("TormandPRO", "Options", "20", "0");
    SettingsStore::Write("TormandPRO", "Options", "10", ordner().path());
    if (argc == 4 && qstrcmp(argv[1], "--halte") == 0)
        return halten(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && qstrcmp(argv[1], "--zwanzig") == 0)
        return zwanzig(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // the window goes with the process: its close would save the text
    ordner().remove();
    heim.remove();
    _exit(0);
}
