// One typed character in the word processor's own document window (the frame with its menus, the
// document window, its page view and control): a key press and release sent to the control, and
// the event loop run until the window has laid the text out and painted it. Documents of about
// 69, 271 and 541 A4 pages (paragraphs, a small table every few pages, now and then a page break;
// for Return and the new line also without the page breaks),
// typed into at the start and at the end; Return at the start, which moves the pages behind it;
// a character at the end of the first paragraph that gives it one more line (the same); and a
// character in the first table. The key
// is taken back with Backspace outside the timing, so every round types into the same document.
//
// The peer in the same run, in turn with the window: a plain QTextEdit of the same size holding
// the same document (no pages), given the same key events.
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/PageView.h"
#include "platform/doccontrol/SeitenLayout.h"
#include "wordproc/Datei.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"
#include "support/BenchMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>
#include <zip.h>

namespace {

const QString kSatz = QStringLiteral(
    "Der Sprecher liest den Absatz vor, Wort für Wort, und die Figuren zeigen dabei, wo er gerade "
    "ist; Größe, Maß und Schrift bleiben, wie der Schreiber sie gewählt hat. ");

// A document of about `seiten` pages: paragraphs of five sentences, after every 60 paragraphs a
// table of 3 x 3 cells, after every 400 paragraphs a page break (a form feed in the text).
void fuellen(QTextDocument &doc, int seiten, bool umbrueche = true)
{
    QTextCursor c(&doc);
    c.beginEditBlock();
    // paragraphs for about that many A4 pages with 1 inch margins (counted once with this text)
    const int absaetze = seiten <= 69 ? 270 : seiten <= 271 ? 918 : 1709;
    for (int i = 0; i < absaetze; ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("%1. ").arg(i + 1) + kSatz.repeated(5));
        if (i % 60 == 59) {
            QTextTable *t = c.insertTable(3, 3);
            for (int z = 0; z < 9; ++z) {
                t->cellAt(z / 3, z % 3).firstCursorPosition().insertText(QStringLiteral("Zelle %1").arg(z + 1));
            }
            c.movePosition(QTextCursor::End);
        }
        if (umbrueche && i % 400 == 399) {
            c.insertBlock();
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(f);
            c.insertText(QStringLiteral("Nach dem Seitenumbruch."));
        }
    }
    c.endEditBlock();
}

void taste(QWidget *w, int key, const QString &text)
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &los);
}

// Everything the key set off: the layout, the repaint of the window.
void fertig()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Fenster
{
    std::unique_ptr<wp::frmMDIParent> rahmen;
    wp::frmMDIChild *kind = nullptr;
    int seiten = 0;
};

std::map<int, Fenster> g_fenster;
std::map<int, std::unique_ptr<QTextEdit>> g_peers;

// The frame with one document window of about `seiten` pages, shown and laid out.
Fenster &fenster(int seiten, bool umbrueche)
{
    const int schluessel = seiten * 2 + (umbrueche ? 1 : 0);
    auto &alle = g_fenster;
    Fenster &f = alle[schluessel];
    if (f.rahmen)
        return f;
    alle.clear(); // one window at a time
    Fenster &n = alle[schluessel];
    n.rahmen = std::make_unique<wp::frmMDIParent>(nullptr);
    n.rahmen->laden(QString());
    n.rahmen->resize(1000, 760);
    n.rahmen->show();
    n.kind = n.rahmen->ActiveForm();
    wp::DocControl &tx = *n.kind->TXTextControl1;
    fuellen(*tx.document(), seiten, umbrueche);
    tx.document()->setModified(false);
    n.seiten = tx.CurrentPages();
    n.kind->seiten()->setFocus();
    fertig();
    return n;
}

QTextEdit &peer(int seiten, bool umbrueche)
{
    const int schluessel = seiten * 2 + (umbrueche ? 1 : 0);
    auto &alle = g_peers;
    auto &p = alle[schluessel];
    if (p)
        return *p;
    alle.clear();
    auto &n = alle[schluessel];
    n = std::make_unique<QTextEdit>();
    fuellen(*n->document(), seiten, umbrueche);
    n->resize(1000, 700);
    n->show();
    n->setFocus();
    fertig();
    return *n;
}

// Where one more character at the end of the first paragraph gives it a new line: its last word
// is lengthened (outside the timing, once per document) until the next letter wraps it.
int zeilenGrenze(QTextEdit &edit)
{
    QTextDocument &doc = *edit.document();
    const QTextBlock b = doc.firstBlock();
    QTextCursor c(&doc);
    c.setPosition(b.position() + b.length() - 1);
    const int zeilen = b.layout()->lineCount();
    c.insertText(QStringLiteral("x"));
    for (int i = 0; i < 300 && b.layout()->lineCount() == zeilen; ++i)
        c.insertText(QStringLiteral("x"));
    c.deletePreviousChar();
    edit.document()->setModified(false);
    return c.position();
}

enum class Wo { Anfang, Ende, Zeilengrenze, Tabelle };

// Until the window is idle: the rest of a walk laid out in steps, and Qt's own layout when it
// lays out on a timer (both for the window and for the peer).
void ruhig(QTextEdit &edit)
{
    auto *basis = qobject_cast<QTextDocumentLayout *>(edit.document()->documentLayout());
    auto *layout = qobject_cast<wp::SeitenLayout *>(basis);
    while ((layout && layout->wartet()) || (basis && basis->layoutStatus() < 100))
        QCoreApplication::processEvents();
}

// One round: the caret to the start, the end or the end of the first paragraph, a character typed
// (timed until the layout, also the steps it may leave to the event loop, has finished and the
// window has painted; sichtbarMs: until the first round of the event loop after the key, which
// paints it), then taken back. With absatz the key is Return: a new paragraph, which moves every page
// behind it.
double runde(QWidget *ziel, QTextEdit &edit, Wo wo, int grenze, bool absatz, double *sichtbarMs = nullptr)
{
    QTextCursor c = edit.textCursor();
    if (wo == Wo::Zeilengrenze || wo == Wo::Tabelle)
        c.setPosition(grenze);
    else
        c.movePosition(wo == Wo::Ende ? QTextCursor::End : QTextCursor::Start);
    edit.setTextCursor(c);
    fertig();
    auto *layout = qobject_cast<wp::SeitenLayout *>(edit.document()->documentLayout());
    QElapsedTimer t;
    t.start();
    if (absatz)
        taste(ziel, Qt::Key_Return, QStringLiteral("\r"));
    else
        taste(ziel, Qt::Key_X, QStringLiteral("x"));
    // the key and its repaint, before any step the event loop lays out later
    QCoreApplication::processEvents();
    if (sichtbarMs)
        *sichtbarMs = double(t.nsecsElapsed()) / 1e6;
    fertig();
    ruhig(edit);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    taste(ziel, Qt::Key_Backspace, QString());
    fertig();
    ruhig(edit);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The first table's first cell.
int ersteZelle(QTextEdit &e)
{
    for (QTextFrame *t : e.document()->rootFrame()->childFrames())
        if (qobject_cast<QTextTable *>(t))
            return t->firstPosition();
    qFatal("bench_wordproc: the document has no table");
    return 0;
}

// The window and the peer in turn, the median of each; the manual time is the window's.
void messen(benchmark::State &state, wp::DocControl &tx, QTextEdit &p, Wo wo, bool absatz)
{
    auto ort = [wo](QTextEdit &e) { return wo == Wo::Zeilengrenze ? zeilenGrenze(e) : wo == Wo::Tabelle ? ersteZelle(e) : 0; };
    const int grenzeWir = ort(tx);
    const int grenzeSie = ort(p);
    fertig();
    std::vector<double> wir, sie, wirSichtbar;
    auto *layout = qobject_cast<wp::SeitenLayout *>(tx.document()->documentLayout());
    const int kurz = layout ? layout->kurzeWege() : 0, ganz = layout ? layout->ganzeWege() : 0;
    const int schieben = layout ? layout->schiebeWege() : 0, qt = layout ? layout->uebergaben() : 0;
    const int gestuft = layout ? layout->gestufteWege() : 0;
    for (auto _ : state) {
        double sichtbar = 0;
        const double a = runde(&tx, tx, wo, grenzeWir, absatz, &sichtbar);
        const double b = runde(&p, p, wo, grenzeSie, absatz);
        wirSichtbar.push_back(sichtbar);
        wir.push_back(a);
        sie.push_back(b);
        state.SetIterationTime(a / 1000.0);
    }
    state.counters["Seiten"] = tx.CurrentPages();
    if (layout) {
        // the changes (the typed characters and the Backspaces) that laid out their paragraph alone
        state.counters["kurz"] = layout->kurzeWege() - kurz;
        state.counters["ganz"] = layout->ganzeWege() - ganz;
        // of the short ways: those that moved paragraphs behind the change, and those on which Qt's
        // layout laid out a stretch (a table over a page end)
        state.counters["geschoben"] = layout->schiebeWege() - schieben;
        state.counters["Qt"] = layout->uebergaben() - qt;
        // and those that left the rest to steps on the event loop
        state.counters["gestuft"] = layout->gestufteWege() - gestuft;
    }
    state.counters["ms_Fenster"] = median(wir);
    state.counters["ms_Fenster_sichtbar"] = median(wirSichtbar);
    state.counters["ms_QTextEdit"] = median(sie);
    state.counters["Verhaeltnis"] = median(sie) > 0 ? median(wir) / median(sie) : 0;
}

void tippen(benchmark::State &state, Wo wo, bool absatz = false)
{
    const int seiten = int(state.range(0));
    const bool umbrueche = state.range(1) != 0;
    Fenster &f = fenster(seiten, umbrueche);
    messen(state, *f.kind->TXTextControl1, peer(seiten, umbrueche), wo, absatz);
}

void BM_TippenAmAnfang(benchmark::State &state) { tippen(state, Wo::Anfang); }
void BM_TippenAmEnde(benchmark::State &state) { tippen(state, Wo::Ende); }
// Return at the start: the paragraph is split and the pages behind it move.
void BM_AbsatzAmAnfang(benchmark::State &state) { tippen(state, Wo::Anfang, true); }
// A character that gives the first paragraph one more line: the pages behind it move.
// (Second argument 0: the same documents without page breaks, so the shift runs to the end.)
void BM_ZeileMehrAmAnfang(benchmark::State &state) { tippen(state, Wo::Zeilengrenze); }
// A character in the first table's first cell (on the first pages).
void BM_TippenInTabelle(benchmark::State &state) { tippen(state, Wo::Tabelle); }

BENCHMARK(BM_TippenAmAnfang)->Args({69, 1})->Args({271, 1})->Args({541, 1})->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TippenAmEnde)->Args({69, 1})->Args({271, 1})->Args({541, 1})->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbsatzAmAnfang)->Args({69, 1})->Args({271, 1})->Args({541, 1})->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TippenInTabelle)->Args({69, 1})->Args({271, 1})->Args({541, 1})->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbsatzAmAnfang)->Args({69, 0})->Args({271, 0})->Args({541, 0})->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeileMehrAmAnfang)->Args({69, 1})->Args({271, 1})->Args({541, 1})->Args({69, 0})->Args({271, 0})->Args({541, 0})->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- letters as an office suite writes them ----
// The letter tests/fixtures/wordproc/buero_brief.rtf (written by an office suite from
// make_buero_brief.py: margins of 1134 twips = 2 cm, headings, a numbered list, 3 x 3 tables with
// padding and lines; buero_brief_25.rtf the same with 1418 twips = 2.5 cm), its body repeated to
// about the given number of pages, opened through the window as a user opens a file. The peer: a
// plain QTextEdit holding a copy of the document the window read (same text, formats, margins).

QByteArray briefRtf(const QString &vorlage, int mal)
{
    QFile f(vorlage);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("bench_wordproc: %s missing", qPrintable(vorlage));
    const QByteArray rtf = f.readAll();
    const int anfang = int(rtf.indexOf("\\pard\\plain", rtf.indexOf("\\sectd")));
    const int ende = int(rtf.lastIndexOf('}'));
    if (anfang < 0 || ende <= anfang)
        qFatal("bench_wordproc: %s is no letter of the office suite", qPrintable(vorlage));
    const QByteArray koerper = rtf.mid(anfang, ende - anfang);
    return rtf.left(anfang) + koerper.repeated(mal) + "}";
}

QTemporaryDir &ordner()
{
    static QTemporaryDir d;
    return d;
}

// The .docx letter with its body repeated: word/document.xml gets the paragraphs and tables
// between <w:body> and the section's properties `mal` times, the other parts are copied.
void docxWiederholt(const QString &vorlage, int mal, const QString &ziel)
{
    int fehler = 0;
    zip_t *ein = zip_open(QFile::encodeName(vorlage).constData(), ZIP_RDONLY, &fehler);
    zip_t *aus = zip_open(QFile::encodeName(ziel).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    if (!ein || !aus)
        qFatal("bench_wordproc: %s not read or %s not written", qPrintable(vorlage), qPrintable(ziel));
    for (zip_int64_t i = 0; i < zip_get_num_entries(ein, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(ein, zip_uint64_t(i), 0, &st);
        QByteArray daten(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(ein, zip_uint64_t(i), 0);
        if (!f || zip_fread(f, daten.data(), st.size) != zip_int64_t(st.size))
            qFatal("bench_wordproc: %s: %s unreadable", qPrintable(vorlage), st.name);
        zip_fclose(f);
        if (qstrcmp(st.name, "word/document.xml") == 0) {
            const int anfang = int(daten.indexOf("<w:body>")) + 8;
            const int ende = int(daten.lastIndexOf("<w:sectPr"));
            if (anfang < 8 || ende <= anfang)
                qFatal("bench_wordproc: %s is no letter of the office suite", qPrintable(vorlage));
            daten = daten.left(anfang) + daten.mid(anfang, ende - anfang).repeated(mal) + daten.mid(ende);
        }
        void *kopie = malloc(size_t(daten.size()));
        memcpy(kopie, daten.constData(), size_t(daten.size()));
        zip_source_t *quelle = zip_source_buffer(aus, kopie, zip_uint64_t(daten.size()), 1);
        if (!quelle || zip_file_add(aus, st.name, quelle, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0)
            qFatal("bench_wordproc: %s not written", qPrintable(ziel));
    }
    if (zip_close(aus) != 0)
        qFatal("bench_wordproc: %s not written", qPrintable(ziel));
    zip_discard(ein);
}

// The kinds of letters: the office suite's RTF with 2 cm and 2.5 cm margins, its .docx (2 cm),
// and its Word 97 file (.doc; read as text, as the window reads such files).
enum Art { Rtf20 = 20, Rtf25 = 25, Docx = 1, Doc = 2 };

// The .doc letters come in three lengths (a binary file cannot be repeated): made by the office
// suite from make_buero_brief.py with that many paragraphs, packed with xz.
QString docVorlage(int seiten)
{
    const int absaetze = seiten <= 100 ? 350 : seiten <= 300 ? 1400 : 2800;
    return QStringLiteral(TP_FIXTURES_DIR "/wordproc/buero_brief_%1.doc.xz").arg(absaetze);
}

// The window with the letter of about `seiten` pages, shown and laid out.
Fenster &briefFenster(int seiten, int art)
{
    const int schluessel = 100000 + seiten * 100 + art;
    Fenster &f = g_fenster[schluessel];
    if (f.rahmen)
        return f;
    g_fenster.clear(); // one window at a time
    g_peers.clear();
    const QString ordnerPfad = QStringLiteral(TP_FIXTURES_DIR "/wordproc/");
    auto oeffnen = [&](int mal) {
        QString pfad;
        if (art == Docx) {
            pfad = ordner().filePath(QStringLiteral("brief_docx_%1.docx").arg(mal));
            docxWiederholt(ordnerPfad + QStringLiteral("buero_brief.docx"), mal, pfad);
        } else if (art == Doc) {
            pfad = ordner().filePath(QStringLiteral("brief_%1.doc").arg(seiten));
            QProcess xz;
            xz.setStandardOutputFile(pfad);
            xz.start(QStringLiteral("xz"), {QStringLiteral("-dc"), docVorlage(seiten)});
            if (!xz.waitForFinished(60000) || xz.exitCode() != 0)
                qFatal("bench_wordproc: %s not unpacked", qPrintable(docVorlage(seiten)));
        } else {
            const QString vorlage = ordnerPfad + (art == Rtf25 ? "buero_brief_25.rtf" : "buero_brief.rtf");
            pfad = ordner().filePath(QStringLiteral("brief_%1_%2.rtf").arg(art).arg(mal));
            QFile d(pfad);
            if (!d.open(QIODevice::WriteOnly) || d.write(briefRtf(vorlage, mal)) < 0)
                qFatal("bench_wordproc: cannot write %s", qPrintable(pfad));
        }
        Fenster n;
        n.rahmen = std::make_unique<wp::frmMDIParent>(nullptr);
        n.rahmen->laden(QString());
        n.rahmen->resize(1000, 760);
        n.rahmen->show();
        n.kind = wp::OpenDocument(*n.rahmen, pfad, 5);
        if (!n.kind)
            qFatal("bench_wordproc: %s not opened", qPrintable(pfad));
        n.seiten = n.kind->TXTextControl1->CurrentPages();
        return n;
    };
    Fenster &n = g_fenster[schluessel];
    if (art == Doc) {
        n = oeffnen(1);
    } else {
        // the pages of one letter, then as many letters as make about `seiten` pages
        const int eine = oeffnen(1).seiten;
        n = oeffnen(std::max(1, int(std::lround(double(seiten) / eine))));
    }
    n.kind->TXTextControl1->document()->setModified(false);
    n.kind->seiten()->setFocus();
    fertig();
    return n;
}

QTextEdit &briefPeer(int seiten, int art, Fenster &f)
{
    const int schluessel = 100000 + seiten * 100 + art;
    auto &p = g_peers[schluessel];
    if (p)
        return *p;
    p = std::make_unique<QTextEdit>();
    p->setDocument(f.kind->TXTextControl1->document()->clone(p.get()));
    p->resize(1000, 700);
    p->show();
    p->setFocus();
    fertig();
    ruhig(*p);
    return *p;
}

void briefTippen(benchmark::State &state, Wo wo, bool absatz = false)
{
    const int seiten = int(state.range(0));
    const int art = int(state.range(1));
    Fenster &f = briefFenster(seiten, art);
    messen(state, *f.kind->TXTextControl1, briefPeer(seiten, art, f), wo, absatz);
}

void BM_BriefAnfang(benchmark::State &state) { briefTippen(state, Wo::Anfang); }
void BM_BriefAbsatzAnfang(benchmark::State &state) { briefTippen(state, Wo::Anfang, true); }
void BM_BriefZeileMehr(benchmark::State &state) { briefTippen(state, Wo::Zeilengrenze); }
void BM_BriefEnde(benchmark::State &state) { briefTippen(state, Wo::Ende); }
// A character in the first table's first cell.
void BM_BriefTabelle(benchmark::State &state) { briefTippen(state, Wo::Tabelle); }

BENCHMARK(BM_BriefAnfang)->Args({68, Rtf20})->Args({272, Rtf20})->Args({541, Rtf20})->Args({326, Rtf25})->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefAbsatzAnfang)->Args({68, Rtf20})->Args({272, Rtf20})->Args({541, Rtf20})->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefZeileMehr)->Args({68, Rtf20})->Args({272, Rtf20})->Args({541, Rtf20})->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefEnde)->Args({68, Rtf20})->Args({272, Rtf20})->Args({541, Rtf20})->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefTabelle)->Args({68, Rtf20})->Args({272, Rtf20})->Args({541, Rtf20})->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
// the same letter as .docx (second argument 1) and as .doc (2)
BENCHMARK(BM_BriefAnfang)->Args({68, Docx})->Args({272, Docx})->Args({541, Docx})->Args({68, Doc})->Args({272, Doc})->Args({541, Doc})->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefAbsatzAnfang)->Args({68, Docx})->Args({272, Docx})->Args({541, Docx})->Args({68, Doc})->Args({272, Doc})->Args({541, Doc})->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefEnde)->Args({68, Docx})->Args({272, Docx})->Args({541, Docx})->Args({68, Doc})->Args({272, Doc})->Args({541, Doc})->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefTabelle)->Args({68, Docx})->Args({272, Docx})->Args({541, Docx})->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, [] {
        g_fenster.clear(); // the windows go before the application
        g_peers.clear();
    });
}
