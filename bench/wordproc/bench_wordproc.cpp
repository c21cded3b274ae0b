// One typed character in the word processor's own document window (the frame with its menus, the
// document window, its page view and control): a key press and release sent to the control, and
// the event loop run until the window has laid the text out and painted it. Documents of about
// 69, 271 and 541 A4 pages (paragraphs, a small table every few pages, now and then a page break),
// typed into at the start and at the end; and Return at the start, which moves every page behind
// it. The key is taken back with Backspace outside the timing, so every round types into the same
// document.
//
// The peer in the same run, in turn with the window: a plain QTextEdit of the same size holding
// the same document (no pages), given the same key events.
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/PageView.h"
#include "platform/doccontrol/SeitenLayout.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"
#include "support/BenchMain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString kSatz = QStringLiteral(
    "Der Sprecher liest den Absatz vor, Wort für Wort, und die Figuren zeigen dabei, wo er gerade "
    "ist; Größe, Maß und Schrift bleiben, wie der Schreiber sie gewählt hat. ");

// A document of about `seiten` pages: paragraphs of five sentences, after every 60 paragraphs a
// table of 3 x 3 cells, after every 400 paragraphs a page break (a form feed in the text).
void fuellen(QTextDocument &doc, int seiten)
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
        if (i % 400 == 399) {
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
Fenster &fenster(int seiten)
{
    auto &alle = g_fenster;
    Fenster &f = alle[seiten];
    if (f.rahmen)
        return f;
    alle.clear(); // one window at a time
    Fenster &n = alle[seiten];
    n.rahmen = std::make_unique<wp::frmMDIParent>(nullptr);
    n.rahmen->laden(QString());
    n.rahmen->resize(1000, 760);
    n.rahmen->show();
    n.kind = n.rahmen->ActiveForm();
    wp::DocControl &tx = *n.kind->TXTextControl1;
    fuellen(*tx.document(), seiten);
    tx.document()->setModified(false);
    n.seiten = tx.CurrentPages();
    n.kind->seiten()->setFocus();
    fertig();
    return n;
}

QTextEdit &peer(int seiten)
{
    auto &alle = g_peers;
    auto &p = alle[seiten];
    if (p)
        return *p;
    alle.clear();
    auto &n = alle[seiten];
    n = std::make_unique<QTextEdit>();
    fuellen(*n->document(), seiten);
    n->resize(1000, 700);
    n->show();
    n->setFocus();
    fertig();
    return *n;
}

// One round: the caret to the start or the end, a character typed (timed), then taken back. With
// absatz the key is Return: a new paragraph, which moves every page behind it.
double runde(QWidget *ziel, QTextEdit &edit, bool amEnde, bool absatz = false)
{
    QTextCursor c = edit.textCursor();
    c.movePosition(amEnde ? QTextCursor::End : QTextCursor::Start);
    edit.setTextCursor(c);
    fertig();
    QElapsedTimer t;
    t.start();
    if (absatz)
        taste(ziel, Qt::Key_Return, QStringLiteral("\r"));
    else
        taste(ziel, Qt::Key_X, QStringLiteral("x"));
    fertig();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    taste(ziel, Qt::Key_Backspace, QString());
    fertig();
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The window and the peer in turn, the median of each; the manual time is the window's.
void tippen(benchmark::State &state, bool amEnde, bool absatz = false)
{
    const int seiten = int(state.range(0));
    Fenster &f = fenster(seiten);
    wp::DocControl &tx = *f.kind->TXTextControl1;
    QTextEdit &p = peer(seiten);
    std::vector<double> wir, sie;
    auto *layout = qobject_cast<wp::SeitenLayout *>(tx.document()->documentLayout());
    const int kurz = layout ? layout->kurzeWege() : 0, ganz = layout ? layout->ganzeWege() : 0;
    for (auto _ : state) {
        const double a = runde(&tx, tx, amEnde, absatz);
        const double b = runde(&p, p, amEnde, absatz);
        wir.push_back(a);
        sie.push_back(b);
        state.SetIterationTime(a / 1000.0);
    }
    state.counters["Seiten"] = f.seiten;
    if (layout) {
        // the changes (the typed characters and the Backspaces) that laid out their paragraph alone
        state.counters["kurz"] = layout->kurzeWege() - kurz;
        state.counters["ganz"] = layout->ganzeWege() - ganz;
    }
    state.counters["ms_Fenster"] = median(wir);
    state.counters["ms_QTextEdit"] = median(sie);
    state.counters["Verhaeltnis"] = median(sie) > 0 ? median(wir) / median(sie) : 0;
}

void BM_TippenAmAnfang(benchmark::State &state) { tippen(state, false); }
void BM_TippenAmEnde(benchmark::State &state) { tippen(state, true); }
// Return at the start: the paragraph is split and every page behind it moves (the whole way).
void BM_AbsatzAmAnfang(benchmark::State &state) { tippen(state, false, true); }

BENCHMARK(BM_TippenAmAnfang)->Arg(69)->Arg(271)->Arg(541)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TippenAmEnde)->Arg(69)->Arg(271)->Arg(541)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbsatzAmAnfang)->Arg(69)->Arg(271)->Arg(541)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv, [] {
        g_fenster.clear(); // the windows go before the application
        g_peers.clear();
    });
}
