// Word (.docx) and RTF import into the document control, and PDF export through the page painter
// against Qt's own printing of the same text. A long document of paragraphs with a
// small table now and then, at 3.5 and 7 million characters (twice the text must take at most
// 2.2 times as long), and one long table of 1000, 2000 and 4000 rows from .docx and from RTF
// (time per row flat). The peer in the same run: a plain QTextDocument given the same text, and
// a plain QTextTable of the same size filled cell by cell.
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Document.h"
#include "platform/doccontrol/WordImport.h"
#include "platform/richtext/Rtf.h"

#include "support/BenchMain.h"
#include "support/DocxMuster.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>

using wp::DocControl;

namespace {

QTemporaryDir &ordner()
{
    static QTemporaryDir d;
    return d;
}

// A .docx holding only its main part.
QString docxDatei(const QString &name, const QByteArray &body)
{
    return docxMuster(ordner().filePath(name), body);
}

const QByteArray kAbsatz =
    "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Absatz</w:t></w:r><w:r><w:t xml:space=\"preserve\"> mit Text, "
    "Gr\xc3\xb6\xc3\x9f" "e und Ma\xc3\x9f, der Sprecher liest ihn vor und dann den n\xc3\xa4" "chsten. "
    "</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>Kursiv am Ende.</w:t></w:r></w:p>";

QByteArray docxZeile(int i)
{
    QByteArray z = "<w:tr>";
    for (int s = 0; s < 3; ++s)
        z += "<w:tc><w:p><w:r><w:t>Zelle " + QByteArray::number(i) + "/" + QByteArray::number(s) + "</w:t></w:r></w:p></w:tc>";
    return z + "</w:tr>";
}

// Paragraphs up to `zeichen` characters, a table of three rows after every 200 paragraphs.
QString docxLang(qsizetype zeichen)
{
    QByteArray body;
    qsizetype n = 0;
    for (int i = 1; n < zeichen; ++i) {
        body += kAbsatz;
        n += 100;
        if (i % 200 == 0) {
            body += "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
            for (int r = 0; r < 3; ++r)
                body += docxZeile(r);
            body += "</w:tbl>";
        }
    }
    return docxDatei(QStringLiteral("lang-%1.docx").arg(zeichen), body);
}

QString docxTabelle(int zeilen)
{
    QByteArray body = kAbsatz + "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/>"
                                "<w:gridCol w:w=\"3000\"/></w:tblGrid>";
    for (int i = 0; i < zeilen; ++i)
        body += docxZeile(i);
    body += "</w:tbl>" + kAbsatz;
    return docxDatei(QStringLiteral("tabelle-%1.docx").arg(zeilen), body);
}

QByteArray rtfTabelle(int zeilen)
{
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Vorher\\par\n";
    for (int i = 0; i < zeilen; ++i) {
        r += "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl ";
        for (int s = 0; s < 3; ++s)
            r += "Zelle " + QByteArray::number(i) + "/" + QByteArray::number(s) + "\\cell ";
        r += "\\row\n";
    }
    return r + "\\pard Nachher\\par}";
}

double sekunden(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// .docx of range(0) thousand characters loaded into the (hidden) document control and its text
// taken, as the import of the reading window does it.
void BM_DocxLang(benchmark::State &state)
{
    const QString pfad = docxLang(state.range(0) * 1000);
    DocControl d;
    qsizetype zeichen = 0;
    for (auto _ : state) {
        d.ResetContents();
        if (d.Load(pfad, 0, DocControl::stWord).failed()) {
            state.SkipWithError("Laden fehlgeschlagen");
            return;
        }
        zeichen = d.Text().size();
    }
    state.counters["Zeichen"] = double(zeichen);
}
BENCHMARK(BM_DocxLang)->Arg(3500)->Arg(7000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Peer: a plain QTextDocument given a text of as many characters.
void BM_DocxLang_Peer_PlainDocument(benchmark::State &state)
{
    const QString text = QStringLiteral("Absatz mit Text, Größe und Maß, der Sprecher liest ihn vor und den nächsten. Kursiv.\n")
                             .repeated(state.range(0) * 1000 / 100);
    for (auto _ : state) {
        QTextDocument d;
        d.setPlainText(text);
        benchmark::DoNotOptimize(d.characterCount());
    }
}
BENCHMARK(BM_DocxLang_Peer_PlainDocument)->Arg(3500)->Arg(7000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The time per row as a counter.
void jeZeile(benchmark::State &state)
{
    state.counters["us_je_Zeile"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One table of range(0) rows loaded into the document control.
void tabelleLaden(benchmark::State &state, const QString &pfad, int typ)
{
    DocControl d;
    for (auto _ : state) {
        d.ResetContents();
        d.Load(pfad, 0, typ);
    }
    jeZeile(state);
}

void BM_DocxTabelle(benchmark::State &state)
{
    tabelleLaden(state, docxTabelle(int(state.range(0))), DocControl::stWord);
}
BENCHMARK(BM_DocxTabelle)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_RtfTabelle(benchmark::State &state)
{
    const QString pfad = ordner().filePath(QStringLiteral("tabelle-%1.rtf").arg(state.range(0)));
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write(rtfTabelle(int(state.range(0))));
    f.close();
    tabelleLaden(state, pfad, DocControl::stRTF);
}
BENCHMARK(BM_RtfTabelle)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Peer: a plain QTextTable of as many rows, made at once and filled cell by cell.
void BM_Tabelle_Peer_PlainTable(benchmark::State &state)
{
    const int zeilen = int(state.range(0));
    for (auto _ : state) {
        QTextDocument d;
        QTextCursor c(&d);
        c.beginEditBlock();
        QTextTable *t = c.insertTable(zeilen, 3);
        for (int i = 0; i < zeilen; ++i)
            for (int s = 0; s < 3; ++s)
                t->cellAt(i, s).lastCursorPosition().insertText(QStringLiteral("Zelle %1/%2").arg(i).arg(s));
        c.endEditBlock();
        benchmark::DoNotOptimize(d.characterCount());
    }
    jeZeile(state);
}
BENCHMARK(BM_Tabelle_Peer_PlainTable)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// A text of about range(0) A4 pages (45 lines each) with a bold word in every paragraph.
void seitenFuellen(QTextDocument *d, int seiten)
{
    QTextCursor c(d);
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    for (int i = 0; i < seiten * 45; ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("Zeile %1 mit Text, Größe und ").arg(i), QTextCharFormat());
        c.insertText(QStringLiteral("Maß"), fett);
    }
}

// PDF export of the document through the page painter.
void BM_PdfExport(benchmark::State &state)
{
    wp::Document d;
    seitenFuellen(d.textDocument(), int(state.range(0)));
    const QString pfad = ordner().filePath(QStringLiteral("export.pdf"));
    for (auto _ : state)
        if (d.ExportFile(pfad).failed()) {
            state.SkipWithError("Export fehlgeschlagen");
            return;
        }
    state.counters["Seiten"] = d.CurrentPages();
    state.counters["kB"] = double(QFileInfo(pfad).size()) / 1024;
}
BENCHMARK(BM_PdfExport)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Peer: Qt's own printing of the same text to a PDF writer.
void BM_PdfExport_Peer_QtPrint(benchmark::State &state)
{
    QTextDocument d;
    QFont f = d.defaultFont();
    f.setPointSizeF(12);
    d.setDefaultFont(f);
    seitenFuellen(&d, int(state.range(0)));
    const QString pfad = ordner().filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        QPdfWriter w(pfad);
        w.setResolution(300);
        w.setPageSize(QPageSize(QPageSize::A4));
        d.print(&w);
    }
    state.counters["kB"] = double(QFileInfo(pfad).size()) / 1024;
}
BENCHMARK(BM_PdfExport_Peer_QtPrint)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
