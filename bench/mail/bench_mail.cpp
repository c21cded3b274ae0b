// Fetching 1000 messages of 50 KB from Dovecot on loopback, beside curl's command-line tool
// retrieving the same messages in one session (goal: at least 0.8 of its throughput), and
// ShowMails on a folder of 10000 messages beside a plain list widget filled with the bare file
// names (goal: under 1 s). The Dovecot is the test run's:
//   bash -c 'source scripts/test-env.sh && build/bench/bench_mail'
#include "Pop3Peers.h"
#include "documents/MimeMessage.h"
#include "mail/MailOrdner.h"
#include "mail/ansicht/Nachrichtenansicht.h"
#include "mail/empfang/frmMessages.h"
#include "mail/pop3/Pop3Abruf.h"
#include "mail/pop3/Postablage.h"

#include "support/BenchMain.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Number of messages in the mailbox. The curl config numbers them 1 to Anzahl, and BM_Pop3Abruf
// fails a run unless its listing yields exactly this many rows.
constexpr int Anzahl = 1000;
// Lower bound on each body. The body grows in 78-byte lines (76 'x' plus CR LF) until it reaches
// at least 51200 bytes, so it ends after 657 lines, at 51246 bytes.
constexpr int Groesse = 50 * 1024;

// Shared fixture for both POP3 benchmarks. It starts Dovecot and fills the "bench" mailbox. A
// non-empty grund means the start failed, and each benchmark then skips with that text. bytes is
// the summed size of the built messages, used as the bytes of one whole fetch.
struct Server {
    testpop3::Dovecot dovecot;
    QString grund;
    qint64 bytes = 0;
    Server()
    {
        // On failure grund holds the reason, the mailbox stays unfilled and bytes stays 0.
        if (!dovecot.starten(&grund))
            return;
        QList<QByteArray> post;
        QByteArray zeile(76, 'x');
        for (int i = 0; i < Anzahl; ++i) {
            QByteArray rumpf;
            while (rumpf.size() < Groesse)
                rumpf += zeile + "\r\n";
            post << testpop3::nachricht("bench@example.org", "Nachricht " + QByteArray::number(i), rumpf);
            bytes += post.last().size();
        }
        dovecot.postfach("bench", post);
    }
};

// Function-local static: built on the first call, inside whichever benchmark runs first and before
// its timed loop. Later callers share the same server and mailbox.
Server &server()
{
    static Server s;
    return s;
}

// One temporary directory for the whole run. It holds the curl output and config, the fetched
// inbox, the mail home and tief.eml.
QTemporaryDir &ablage()
{
    static QTemporaryDir d;
    return d;
}

// Mean seconds of one curl run, set by BM_curl. BM_Pop3Abruf reports its ratio only when this is
// positive, so BM_curl has to run before it.
double curlSekunden = 0;

void BM_curl(benchmark::State &state)
{
    Server &s = server();
    if (!s.grund.isEmpty()) {
        state.SkipWithError(s.grund.toUtf8().constData());
        return;
    }
    const QString ziel = ablage().filePath("curl");
    // One user line, then a url/output pair per message. Message i is fetched from path /i into
    // i.eml, so a single curl process retrieves all Anzahl messages.
    QByteArray konfig = "user = \"" + (testpop3::Dovecot::benutzer("bench") + ":" + testpop3::Dovecot::kennwort()).toUtf8() + "\"\n";
    for (int i = 1; i <= Anzahl; ++i)
        konfig += "url = \"pop3://127.0.0.1:" + QByteArray::number(s.dovecot.port) + "/" + QByteArray::number(i)
                  + "\"\noutput = \"" + ziel.toUtf8() + "/" + QByteArray::number(i) + ".eml\"\n";
    QFile k(ablage().filePath("curl.cfg"));
    k.open(QIODevice::WriteOnly);
    k.write(konfig);
    k.close();
    double summe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing and recreating the output directory is paused, so only curl's own work is
        // timed.
        QDir(ziel).removeRecursively();
        QDir().mkpath(ziel);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QProcess p;
        // -s silences progress, --ssl asks for TLS and --cacert trusts Dovecot's CA file. -K reads
        // the config written above.
        p.start("curl", {"-s", "--ssl", "--cacert", s.dovecot.caDatei, "-K", k.fileName()});
        // The time is added even when curl has not ended within 600 s; a non-zero exit code marks
        // the run as failed.
        p.waitForFinished(600000);
        summe += t.nsecsElapsed() / 1e9;
        if (p.exitCode() != 0)
            state.SkipWithError("curl failed");
    }
    curlSekunden = summe / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Pop3Abruf(benchmark::State &state)
{
    Server &s = server();
    if (!s.grund.isEmpty()) {
        state.SkipWithError(s.grund.toUtf8().constData());
        return;
    }
    const QList<mail::Pop3Konto> konten = {
        {"127.0.0.1", testpop3::Dovecot::benutzer("bench"), testpop3::Dovecot::kennwort(), QString::number(s.dovecot.port)}};
    const QString eingang = ablage().filePath("eingang");
    mail::Pop3Abruf abruf;
    QList<mail::Pop3Zeile> zeilen;
    // Rows arrive through the zeile signal and are collected here; fertig stores its success flag
    // in ok.
    QObject::connect(&abruf, &mail::Pop3Abruf::zeile, [&](const mail::Pop3Zeile &z) { zeilen << z; });
    bool ok = false;
    QObject::connect(&abruf, &mail::Pop3Abruf::fertig, [&](bool e) { ok = e; });
    double summe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(eingang).removeRecursively();
        QDir().mkpath(eingang);
        zeilen.clear();
        // The listing runs with timing paused and fills zeilen. Only the fetch of those listed
        // rows is timed, as curl too is given the message numbers directly.
        abruf.auflisten(konten, false);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        abruf.abrufen(zeilen, konten, false, eingang);
        summe += t.nsecsElapsed() / 1e9;
        // Fails when fertig did not report success, or the listing did not hold exactly Anzahl
        // rows.
        if (!ok || zeilen.size() != Anzahl)
            state.SkipWithError("fetch failed");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
    if (curlSekunden > 0)
        state.counters["Durchsatz_zu_curl"] = curlSekunden / (summe / double(state.iterations()));
}
BENCHMARK(BM_Pop3Abruf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A folder of 10000 messages (headers and a short body).
QString grosserOrdner()
{
    // Cached: the folder is built once per process, and later calls just return its path.
    static QString o;
    if (!o.isEmpty())
        return o;
    // The program home is pointed into the temporary directory before the folders are created and
    // the inbox path is taken.
    qputenv("TORMANDPRO_HOME", ablage().filePath("home").toUtf8());
    QDir().mkpath(ablage().filePath("home"));
    QString grund;
    mail::Ordner_anlegen(&grund);
    o = mail::Pfad_Posteingang();
    const QDateTime t(QDate(2026, 12, 14), QTime(10, 0, 0));
    for (int i = 0; i < 10000; ++i) {
        // File names come from Postablage::dateiname, with times one second apart and running
        // numbers 1 to 10000.
        QFile f(o + mail::Postablage::dateiname(t.addSecs(i), i + 1));
        f.open(QIODevice::WriteOnly);
        // From and Subject are RFC 2047 encoded words in two charsets, so listing them needs
        // header decoding, unlike the bare-name peer.
        f.write("From: =?utf-8?q?J=C3=BCrgen_M=C3=BCller?= <j@example.org>\r\nTo: anna@example.org\r\n"
                "Subject: =?iso-8859-1?q?Gr=FC=DFe_Nummer?= " + QByteArray::number(i) + "\r\n"
                "Date: Mon, 14 Dec 2026 10:00:00 +0100\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n"
                + QByteArray(2000, 'x') + "\r\n");
        // Every third message (i = 0, 3, 6 …, 3334 in all) gets an empty marker file next to it.
        if (i % 3 == 0)
            QFile(mail::Postablage::markerPfad(f.fileName())).open(QIODevice::WriteOnly);
    }
    return o;
}

double listeSekunden = 0;

void BM_ListenwidgetNurNamen(benchmark::State &state)
{
    const QString o = grosserOrdner();
    QTreeWidget liste;
    liste.setColumnCount(4);
    double summe = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The clear is inside the timing, so each iteration also pays for deleting the previous
        // 10000 items, just as a refill of the window would.
        liste.clear();
        QList<QTreeWidgetItem *> zeilen;
        for (const QString &n : QDir(o).entryList({"*.eml"}, QDir::Files, QDir::Name)) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, n);
            item->setText(3, QString::number(QFileInfo(o + n).size()));
            zeilen << item;
        }
        // All rows are added in one call rather than item by item.
        liste.addTopLevelItems(zeilen);
        summe += t.nsecsElapsed() / 1e9;
    }
    // Mean seconds per fill. BM_ShowMails divides by it, so this benchmark has to run first.
    listeSekunden = summe / double(state.iterations());
    state.counters["Zeilen"] = liste.topLevelItemCount();
}
BENCHMARK(BM_ListenwidgetNurNamen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ShowMails(benchmark::State &state)
{
    // Only ensures that the folder and the home variable exist before the window is built.
    grosserOrdner();
    mail::frmMessages w;
    double summe = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.ShowMails();
        summe += t.nsecsElapsed() / 1e9;
    }
    state.counters["Zeilen"] = w.lvwMessages->topLevelItemCount();
    if (listeSekunden > 0)
        state.counters["Zeit_zu_Listenwidget"] = (summe / double(state.iterations())) / listeSekunden;
}
BENCHMARK(BM_ShowMails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The hostile mail: 1 MB of HTML with 200,000 nested <div>. What the window's thread does to show
// it (read the file, the texts of the views, the view page) in one piece, so its time is the
// longest the window can stand still for it; beside it the peer, Qt's rich-text document on
// 10,000 nested <div> (the old way, whose time grows with the square of the nesting).
QByteArray tieferBrief()
{
    // The opening tags take 1,000,000 bytes and the closing ones 1,200,000.
    QByteArray html = "<html><body>" + QByteArray("<div>").repeated(200000) + "Tief unten"
                      + QByteArray("</div>").repeated(200000) + "</body></html>";
    return "From: a@example.org\r\nTo: b@example.org\r\nSubject: tief\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n";
}

double qtDokumentSekunden = 0;

void BM_QTextDocument_10000_div(benchmark::State &state)
{
    // Nesting depth of 10000, a twentieth of the mail's, since this peer's time grows with the
    // square of the depth.
    const QString html = QStringLiteral("<div>").repeated(10000) + QStringLiteral("x") + QStringLiteral("</div>").repeated(10000);
    double summe = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QTextDocument d;
        d.setHtml(html);
        benchmark::DoNotOptimize(d.toPlainText());
        summe += t.nsecsElapsed() / 1e9;
    }
    qtDokumentSekunden = summe / double(state.iterations());
}
BENCHMARK(BM_QTextDocument_10000_div)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_Ansicht_200000_div(benchmark::State &state)
{
    const QString pfad = ablage().filePath("tief.eml");
    QFile f(pfad);
    // When the file cannot be written, the benchmark is skipped, and the timed loop does not run.
    if (!f.open(QIODevice::WriteOnly) || f.write(tieferBrief()) < 0)
        state.SkipWithError("no file");
    f.close();
    double summe = 0, laengste = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        dokumente::MimeMessage m;
        m.LoadFromFile(pfad);
        const mail::Ansichtstexte texte = mail::Ansichtstexte_lesen(m);
        benchmark::DoNotOptimize(mail::Ansichtsseite(texte.html).size());
        // "Tief unten" is the only text inside the divs, so any other extracted text means the
        // nesting was read wrongly.
        if (texte.text != QLatin1String("Tief unten"))
            state.SkipWithError("wrong text");
        const double s = t.nsecsElapsed() / 1e9;
        summe += s;
        // The longest single run is kept as well, since it bounds how long the window stands
        // still.
        laengste = std::max(laengste, s);
    }
    state.counters["laengste_s"] = laengste;
    if (qtDokumentSekunden > 0)
        state.counters["Zeit_zu_QTextDocument_10000"] = (summe / double(state.iterations())) / qtDokumentSekunden;
}
BENCHMARK(BM_Ansicht_200000_div)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv) { return benchMain(argc, argv); }
