// HTML to text in MB/s beside html2text on the same page, and the PDF import of a 100-page
// document beside the bare converter, measured in the same run.
#include "documents/DeTag.h"
#include "documents/DokumentImport.h"
#include "platform/files/Textkodierung.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/richtext/TextField.h"

#include "support/BenchMain.h"
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &ordner()
{
    static QTemporaryDir d;
    return d;
}

// A large page as the web makes them: navigation, paragraphs with links and entities, a table,
// scripts and styles, comments.
QString seiteDatei(int megabytes)
{
    const QString pfad = ordner().filePath(QString("seite-%1.html").arg(megabytes));
    if (QFile::exists(pfad))
        return pfad;
    QByteArray html = "<!DOCTYPE html>\n<html><head><title>Gro&szlig;e Seite</title>\n"
                      "<style>body{font:12px sans-serif} .x{color:red}</style></head><body>\n";
    const QByteArray block =
        "<div class=\"nav\"><ul><li><a href=\"/a\">Start</a></li><li><a href=\"/b\">&Uuml;ber uns</a></li></ul></div>\n"
        "<!-- Inhalt <b>beginnt</b> -->\n"
        "<p>Der Stra&szlig;enverkehr in K&ouml;ln ist &quot;dicht&quot; &amp; laut; <a href=\"https://example.org/\">mehr</a>"
        " lesen Sie <em>hier</em> &nbsp; &#169; 2026 &copy; Verlag &lt;Beispiel&gt;.</p>\n"
        "    <table><tr><td>Zelle 1</td><td>Zelle&nbsp;2</td></tr>\n      <tr><td>3 &gt; 2</td><td>&#228;</td></tr></table>\n"
        "<script type=\"text/javascript\">var a = [1,2,3]; for (var i = 0; i < a.length; i++) {}</script>\n\n\n";
    while (html.size() < qsizetype(megabytes) << 20)
        html += block;
    html += "</body></html>\n";
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(html);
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

QString pdfDatei()
{
    const QString pfad = ordner().filePath(QStringLiteral("hundert.pdf"));
    if (QFile::exists(pfad))
        return pfad;
    QPdfWriter w(pfad);
    w.setResolution(300);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(10);
    p.setFont(f);
    for (int s = 1; s <= 100; ++s) {
        if (s > 1)
            w.newPage();
        for (int z = 0; z < 45; ++z)
            p.drawText(250, 300 + z * 70,
                       QString("Seite %1, Zeile %2: Die Stra\u00dfe f\u00fchrt am Fluss ent-").arg(s).arg(z + 1));
    }
    p.end();
    return pfad;
}

class BenchFenster : public ImportFenster
{
public:
    TextField feld;
    DocControl doc;
    TextField &txtAnzeige() override { return feld; }
    DocControl &TXTextControl1() override { return doc; }
    void Alles_stoppen() override {}
    void Dokumentreset() override {}
    QFont Textschrift() const override { return QFont(QStringLiteral("DejaVu Sans"), 12); }
    void Zeichenzaehlen() override {}
    void Lesezeit_ausrechnen() override {}
    void MyColor() override {}
};

void BM_PdfImport(benchmark::State &state)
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
BENCHMARK(BM_PdfImport)->Unit(benchmark::kMillisecond)->UseRealTime();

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

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
