/*
 * Tests the POP3 client in three layers. The first is the pure parsing helpers: LIST/UIDL bodies,
 * uid uniqueness, ports and row keys. The second is the Pop3Abruf workflow against a local server
 * (testpop3::Dovecot), once over implicit TLS and once over STARTTLS. The third is fault cases
 * against two scripted peers: FehlerPeer, driven by a JSON scenario, and SkriptPeer, driven by a
 * named scenario. Mitschrift records every status, row, progress and finished signal. The usual
 * order is auflisten to get rows, then abrufen or loeschen with those rows and the same account
 * list. Every fetch writes into a fresh inbox folder, and the checks compare the inbox files and
 * the peer's command log, so that nothing is deleted on the server before it is stored whole.
 */
#include "mail/pop3/Pop3Abruf.h"
#include "mail/pop3/Postablage.h"

#include "Pop3Peers.h"
#include "platform/files/SafeFile.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

#include "mail/tls/Verbindungsschutz.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <signal.h>

using namespace mail;

// ---- strict reading of what the server sends ---------------------------------------------------

TEST(Pop3Lesen, ListenNurMitSauberenNummern)
{
    // Each case pairs a LIST body and a UIDL body with whether listeLesen must accept them. The
    // refused cases include path pieces, zero, signs, a number too long, an extra field, a uid
    // with a space or none at all, and a message number that repeats in either list.
    struct Fall { const char *list, *uidl; bool ok; };
    const Fall faelle[] = {
        {"1 120\r\n2 3400\r\n", "1 abc\r\n2 d-e.f\r\n", true},
        {"1 120\r\n", "", true},                       // a server without UIDL
        {"", "", true},
        {"../1 120\r\n", "", false},
        {"1/../../x 120\r\n", "", false},
        {"0 120\r\n", "", false},
        {"-1 120\r\n", "", false},
        {"+1 120\r\n", "", false},
        {"1 -5\r\n", "", false},
        {"99999999999 1\r\n", "", false},
        {"1 120 x\r\n", "", false},
        {"1 120\r\n", "1 ab cd\r\n", false},
        {"1 120\r\n", "x abc\r\n", false},
        {"1 120\r\n", "1 \r\n", false},
        {"1 120\r\n2 5\r\n1 120\r\n", "", false},          // one number twice
        {"1 120\r\n2 5\r\n", "1 a\r\n2 b\r\n1 c\r\n", false},
    };
    for (const Fall &f : faelle) {
        // A fresh list for every case, so entries left by an earlier case cannot affect the next
        // one.
        QList<Pop3Eintrag> l;
        EXPECT_EQ(Pop3Client::listeLesen(f.list, f.uidl, l), f.ok) << f.list << " / " << f.uidl;
    }
    QList<Pop3Eintrag> l;
    // The UIDL lines come in a different order from the LIST lines. The uids are matched by
    // message number, so entry 2 (size 3400) gets "zwei".
    ASSERT_TRUE(Pop3Client::listeLesen("1 120\r\n2 3400\r\n", "2 zwei\r\n1 eins\r\n", l));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].nummer, 2);
    EXPECT_EQ(l[1].groesse, 3400);
    EXPECT_EQ(l[1].uid, "zwei");
    QList<Pop3Eintrag> lang;
    // A single uid of 71 characters makes the whole list fail.
    EXPECT_FALSE(Pop3Client::listeLesen("1 1\r\n", "1 " + QByteArray(71, 'u') + "\r\n", lang));
}

TEST(Pop3Lesen, IdsNurEindeutigWennSieNachrichtenBenennen)
{
    struct Fall { QList<Pop3Eintrag> liste; bool eindeutig; };
    // Uids do not count as unique if they repeat, if one is missing, or if they are just each
    // message's own number. Swapped numbers ("2" for message 1) are accepted, and an empty list is
    // unique.
    const Fall faelle[] = {
        {{{1, 10, "a"}, {2, 10, "b"}}, true},
        {{{1, 10, "a"}, {2, 10, "a"}}, false},   // repeated
        {{{1, 10, "1"}, {2, 10, "2"}}, false},   // the message numbers
        {{{1, 10, "2"}, {2, 10, "1"}}, true},
        {{{1, 10, "a"}, {2, 10, ""}}, false},    // one without
        {{}, true},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Pop3Client::uidsEindeutig(f.liste), f.eindeutig) << f.liste.size();
}

TEST(Pop3Lesen, PortsUndKeys)
{
    struct Fall { const char *text; int port; };
    // A port of 0 in the table means "must fail". Only plain decimal 1 to 65535 is accepted. "0",
    // "65536", a leading space, a plus sign, a letter or leading zeros all fail.
    const Fall faelle[] = {{"110", 110}, {"995", 995}, {"65535", 65535}, {"1", 1}, {"0", 0}, {"65536", 0},
                           {"", 0}, {"abc", 0}, {"11o", 0}, {" 110", 0}, {"+110", 0}, {"000110", 0}};
    for (const Fall &f : faelle) {
        int p = 0;
        EXPECT_EQ(portLesen(QString::fromLatin1(f.text), p), f.port != 0) << f.text;
        // p is compared only when parsing succeeds.
        if (f.port) {
            EXPECT_EQ(p, f.port);
        }
    }
    // The account index is padded to two digits and the message number is left as it is, e.g. (5,
    // 123) gives Msg_05_123.
    EXPECT_EQ(zeilenKey(0, 7), "Msg_00_7");
    EXPECT_EQ(zeilenKey(5, 123), "Msg_05_123");
    int k = 0, n = 0;
    EXPECT_TRUE(keyLesen("Msg_01_3", k, n));
    EXPECT_EQ(k, 1);
    EXPECT_EQ(n, 3);
    // Refused: a one-digit account, a missing, negative or zero number, an extra part and a
    // different prefix.
    for (const char *schlecht : {"Msg_1_3", "Msg_01_", "Msg_01_-3", "Msg_01_3_4", "Msg_01_0", "Nachricht_01_3"})
        EXPECT_FALSE(keyLesen(QString::fromLatin1(schlecht), k, n)) << schlecht;
}

// ---- the wizard's work against real servers ----------------------------------------------------

namespace {

// Collects Pop3Abruf's signals. fertig stays -1 until the finished signal arrives, then holds 1
// for success or 0 for failure.
struct Mitschrift {
    QStringList status;
    QList<Pop3Zeile> zeilen;
    QList<int> fortschritt;
    int fertig = -1;
    explicit Mitschrift(Pop3Abruf &a)
    {
        // The tests read these lists right after auflisten, abrufen or loeschen return, so they
        // rely on the signals being emitted during those calls.
        QObject::connect(&a, &Pop3Abruf::status, [this](const QString &s) { status << s; });
        QObject::connect(&a, &Pop3Abruf::zeile, [this](const Pop3Zeile &z) { zeilen << z; });
        QObject::connect(&a, &Pop3Abruf::fortschritt, [this](int p) { fortschritt << p; });
        QObject::connect(&a, &Pop3Abruf::fertig, [this](bool ok) { fertig = ok; });
    }
    // The row keys in the order the rows were emitted.
    QStringList keys() const
    {
        QStringList k;
        for (const Pop3Zeile &z : zeilen)
            k << z.key;
        return k;
    }
};

// The static counter gives each call its own folder (mailsin1, mailsin2, ...), so tests never see
// each other's files. The trailing slash lets callers append a file name directly.
QString frischerEingang()
{
    static int n = 0;
    const QString o = testenv::tempFolder() + QStringLiteral("/mailsin%1/").arg(++n);
    QDir().mkpath(o);
    return o;
}

QList<QByteArray> eingangsdateien(const QString &o, const char *muster)
{
    QList<QByteArray> r;
    // Reads the files matching the pattern, sorted by name. Hidden files are not listed.
    for (const QString &n : QDir(o).entryList({QString::fromLatin1(muster)}, QDir::Files, QDir::Name))
        r << testenv::readFile(o + n);
    return r;
}

// The parameter true selects the server's TLS port, false its plain port. The instantiation below
// names these TLS and STARTTLS.
class Dovecot : public ::testing::TestWithParam<bool>
{
protected:
    // The server is started once for the whole suite. A start failure is kept in grund, so that
    // SetUp skips every test with that reason instead of failing.
    static void SetUpTestSuite()
    {
        server = new testpop3::Dovecot;
        QString fehler;
        if (!server->starten(&fehler)) {
            grund = fehler;
            return;
        }
        // Tells the client which port is the TLS port.
        Pop3Client::setTlsPort(server->tlsPort);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body.
        if (!grund.isEmpty())
            GTEST_SKIP() << grund.toStdString();
        // Both mailboxes are filled again before every test, because some tests delete messages.
        // anna's first message has encoded headers and a body line that starts with a dot. Her
        // second is 50000 bytes.
        anna = {testpop3::nachricht("=?utf-8?q?J=C3=BCrgen_M=C3=BCller?= <j@example.org>",
                                    "=?iso-8859-1?q?Gr=FC=DFe_aus_K=F6ln?=", "Hallo Anna,\r\n.Punkt am Anfang\r\n"),
                testpop3::nachricht("b@example.org", "Zweite", QByteArray(50000, 'z'))};
        bert = {testpop3::nachricht("c@example.org", "=?utf-8?b?w5xiZXJ3ZWlzdW5n?=", "eins"),
                testpop3::nachricht("d@example.org", "Termin", "zwei"),
                testpop3::nachricht("e@example.org", "Straße", "drei")};
        server->postfach("anna", anna);
        server->postfach("bert", bert);
    }
    QList<Pop3Konto> konten() const
    {
        // Index 0 is anna and index 1 is bert, matching the key prefixes Msg_00 and Msg_01. Both
        // use the same host, password and port.
        const QString port = QString::number(GetParam() ? server->tlsPort : server->port);
        const QString kennwort = testpop3::Dovecot::kennwort();
        return {{"localhost", testpop3::Dovecot::benutzer("anna"), kennwort, port},
                {"localhost", testpop3::Dovecot::benutzer("bert"), kennwort, port}};
    }
    static testpop3::Dovecot *server;
    static QString grund;
    QList<QByteArray> anna, bert;
};
// Out-of-class definitions of the static members shared by every test of the suite.
testpop3::Dovecot *Dovecot::server = nullptr;
QString Dovecot::grund;

} // namespace

TEST_P(Dovecot, ListetAlleKontenUndHoltAllesUnveraendert)
{
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(konten(), false);
    EXPECT_EQ(m.fertig, 1);
    // Keys are ordered by account index, then by message number.
    EXPECT_EQ(m.keys(), QStringList({"Msg_00_1", "Msg_00_2", "Msg_01_1", "Msg_01_2", "Msg_01_3"}));
    ASSERT_EQ(m.zeilen.size(), 5);
    EXPECT_EQ(m.zeilen[0].kopf.betreff, "Grüße aus Köln");
    EXPECT_EQ(m.zeilen[0].kopf.absender, "Jürgen Müller <j@example.org>");
    EXPECT_EQ(m.zeilen[0].kopf.datum, "14.12.2026");
    EXPECT_EQ(m.zeilen[2].kopf.betreff, "Überweisung");
    // The size in the row is the size the server reports in LIST, which equals the stored bytes.
    EXPECT_EQ(m.zeilen[1].eintrag.groesse, anna[1].size());
    EXPECT_EQ(m.status.first(), "Anmelden an localhost");
    EXPECT_TRUE(m.status.contains(QStringLiteral("3 Nachrichten (%1 Bytes)")
                                      .arg(bert[0].size() + bert[1].size() + bert[2].size())));
    // Progress reaches 100 and ends with -1.
    EXPECT_EQ(m.fortschritt.last(), -1);
    EXPECT_TRUE(m.fortschritt.contains(100));

    // All five, in one run over both accounts: the first account needs a new session.
    const QString eingang = frischerEingang();
    m.status.clear();
    // After listing both accounts, the open session belongs to the last account. anna's messages
    // therefore need a new connection, which the "Verbinden mit localhost" status shows.
    abruf.abrufen(m.zeilen, konten(), false, eingang);
    EXPECT_EQ(m.fertig, 1) << m.status.join(" | ").toStdString();
    EXPECT_TRUE(m.status.contains("Verbinden mit localhost"));
    EXPECT_TRUE(m.status.contains("Lese Nachricht 5 von 5..."));
    QList<QByteArray> erwartet = anna + bert;
    QList<QByteArray> geholt = eingangsdateien(eingang, "*.eml");
    // Both sides are sorted, because file names need not follow message order.
    std::sort(erwartet.begin(), erwartet.end());
    std::sort(geholt.begin(), geholt.end());
    EXPECT_EQ(geholt, erwartet);
    // Each stored message gets an empty .new marker beside it.
    EXPECT_EQ(eingangsdateien(eingang, "*.new"), QList<QByteArray>(5, QByteArray()));
    EXPECT_EQ(server->inhalt("anna").size(), 2); // nothing deleted without being asked
}

TEST_P(Dovecot, LoeschtNachDemAbrufenErstWennDieDateiDaIst)
{
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(konten(), true);
    ASSERT_EQ(m.zeilen.size(), 5);
    const QString eingang = frischerEingang();
    // While the second message is read, the first is on disk and still on the server.
    bool geprueft = false;
    // This check runs when the status for the second message is emitted. At that moment the first
    // message must be on disk but not yet deleted, so deleting happens only after all requested
    // messages are stored.
    QObject::connect(&abruf, &Pop3Abruf::status, [&](const QString &s) {
        if (s == "Lese Nachricht 2 von 2...") {
            EXPECT_EQ(eingangsdateien(eingang, "*.eml").size(), 1);
            EXPECT_EQ(server->inhalt("anna").size(), 2);
            geprueft = true;
        }
    });
    // Only anna's two rows, with delete enabled.
    abruf.abrufen(m.zeilen.mid(0, 2), konten(), true, eingang);
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(m.fertig, 1);
    EXPECT_EQ(eingangsdateien(eingang, "*.eml").size(), 2);
    // After success, both of anna's messages are gone and bert's box is untouched.
    EXPECT_TRUE(server->inhalt("anna").isEmpty());
    EXPECT_EQ(server->inhalt("bert").size(), 3);
}

TEST_P(Dovecot, NichtsWirdGeloeschtWennDieDateiNichtGeschriebenWird)
{
    // VollerDatentraeger provides a folder on a medium that fuellen fills with the file
    // "fuellung". The test is skipped where such a medium cannot be set up.
    VollerDatentraeger disk;
    if (!disk.grund().isEmpty())
        GTEST_SKIP() << disk.grund().toStdString();
    disk.fuellen();
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(konten(), true);
    ASSERT_EQ(m.zeilen.size(), 5);
    // anna's second message (50000 bytes) cannot be written into the full folder, so the fetch
    // must fail.
    abruf.abrufen(m.zeilen.mid(1, 1), konten(), true, disk.ordner());
    EXPECT_EQ(m.fertig, 0);
    EXPECT_TRUE(m.status.last().startsWith("Fehler: ")) << m.status.last().toStdString();
    // Only the filler is left, so no partial or temporary file stays behind.
    EXPECT_EQ(disk.dateien(), QStringList({"fuellung"}));
    // With the file not written, the server still holds both messages unchanged.
    EXPECT_EQ(server->inhalt("anna"), anna);
}

TEST_P(Dovecot, AbgewieseneAnmeldungUndNaechstesKonto)
{
    // Three accounts: index 0 has a port that is not a number, index 1 is anna with a wrong
    // password, and index 2 is bert. Only bert lists, hence the keys Msg_02.
    QList<Pop3Konto> k = konten();
    k[0].passwort = "falsch";
    k.prepend({"localhost", k[1].user, k[1].passwort, "kein Port"});
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, false);
    EXPECT_EQ(m.keys(), QStringList({"Msg_02_1", "Msg_02_2", "Msg_02_3"}));
    ASSERT_GE(m.status.size(), 3);
    // The bad port fails before any login is attempted, so its error comes first and there is no
    // "Anmelden" before it.
    EXPECT_TRUE(m.status[0].startsWith("Fehler: Der Port \"kein Port\"")) << m.status[0].toStdString();
    EXPECT_EQ(m.status[1], "Anmelden an localhost");
    EXPECT_TRUE(m.status[2].startsWith("Fehler: ")) << m.status[2].toStdString();
    EXPECT_GT(m.status[2].size(), 10);
    EXPECT_EQ(m.status[3], "Anmelden an localhost");

    // Deleting on the server: the chosen messages only.
    abruf.loeschen({m.zeilen[0], m.zeilen[2]}, k);
    EXPECT_EQ(m.fertig, 1);
    EXPECT_TRUE(m.status.contains("Nachricht 2 erfolgreich gelöscht!"));
    EXPECT_EQ(server->inhalt("bert"), QList<QByteArray>({bert[1]}));
}

TEST_P(Dovecot, KeineNachrichten)
{
    // Empties anna's box, and only anna is listed.
    server->postfach("anna", {});
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(konten().mid(0, 1), false);
    EXPECT_TRUE(m.zeilen.isEmpty());
    EXPECT_EQ(m.status, QStringList({"Anmelden an localhost", "Keine Nachrichten vorhanden..."}));
    EXPECT_EQ(m.fertig, 1);
}

// Runs every Dovecot test twice, once per port type.
INSTANTIATE_TEST_SUITE_P(Pop3, Dovecot, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "TLS" : "STARTTLS"; });

TEST(Pop3Tls, UnbekanntesZertifikatWirdAbgelehnt)
{
    // Its own server instance, so that the environment can be changed for this test alone.
    testpop3::Dovecot server;
    QString fehler;
    if (!server.starten(&fehler))
        GTEST_SKIP() << fehler.toStdString();
    server.postfach("zert", {testpop3::nachricht("a@example.org", "x", "y")});
    // Removing the CA file variable leaves the server's certificate unknown. The variable is
    // restored at the end.
    const QByteArray ca = qgetenv("TORMANDPRO_CA_FILE");
    qunsetenv("TORMANDPRO_CA_FILE");
    Pop3Client::setTlsPort(server.tlsPort);
    // Both the TLS port and the STARTTLS port must refuse the certificate.
    for (int port : {server.tlsPort, server.port}) {
        Pop3Abruf abruf;
        Mitschrift m(abruf);
        abruf.auflisten({{"localhost", testpop3::Dovecot::benutzer("zert"), testpop3::Dovecot::kennwort(),
                          QString::number(port)}}, false);
        EXPECT_TRUE(m.zeilen.isEmpty());
        ASSERT_GE(m.status.size(), 2);
        // status[0] announces the login. The error follows it.
        EXPECT_TRUE(m.status[1].startsWith("Fehler: ")) << m.status[1].toStdString();
    }
    qputenv("TORMANDPRO_CA_FILE", ca);
}

// ---- faults of the scripted peer ---------------------------------------------------------------

namespace {

// The JSON scenario for FehlerPeer: account u with password p, a drop_retr value, and the boxes
// given.
QByteArray szenario(const QByteArray &boxen, int dropRetr = 0)
{
    return R"({"user": "u", "pass": "p", "drop_retr": )" + QByteArray::number(dropRetr) + R"(, "boxes": )" + boxen + "}";
}

// One box holding a 4000-byte message with uid a and a short one with uid b.
const QByteArray zweiNachrichten =
    R"([[{"uid": "a", "data": "Subject: A\r\n\r\n)" + QByteArray(4000, 'a') + R"(\r\n"},
          {"uid": "b", "data": "Subject: B\r\n\r\nb\r\n"}]])";

} // namespace

TEST(Pop3Fehler, AbgerisseneVerbindungBeimLesenHinterlaesstNichts)
{
    // With drop_retr 1 the line breaks while the first message is read.
    testpop3::FehlerPeer peer(szenario(zweiNachrichten, 1));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, true);
    ASSERT_EQ(m.keys(), QStringList({"Msg_00_1", "Msg_00_2"}));
    const QString eingang = frischerEingang();
    abruf.abrufen(m.zeilen.mid(0, 1), k, true, eingang);
    EXPECT_EQ(m.fertig, 0);
    EXPECT_TRUE(m.status.last().startsWith("Fehler: "));
    // Hidden files are included, so that no temporary file of the broken transfer remains either.
    EXPECT_TRUE(QDir(eingang).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // No DELE may reach the server for a message that was not stored.
    for (const QString &zeile : peer.protokoll())
        EXPECT_FALSE(zeile.contains("DELE")) << zeile.toStdString();
}

TEST(Pop3Fehler, VeraendertesPostfachHoltUndLoeschtNichtsFalsches)
{
    // Session 1 lists a and b; afterwards another program has taken a away, so b is number 1.
    const QByteArray boxen = R"([[{"uid": "a", "data": "Subject: A\r\n\r\na\r\n"},
                                   {"uid": "b", "data": "Subject: B\r\n\r\nb\r\n"}],
                                  [{"uid": "b", "data": "Subject: B\r\n\r\nb\r\n"}]])";
    // The boxes are one per session: the first session sees a and b, the second only b.
    testpop3::FehlerPeer peer(szenario(boxen));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, false);
    ASSERT_EQ(m.zeilen.size(), 2);
    // Ending the session forces abrufen to log in again, and that login meets the changed box.
    abruf.trennen(); // as after listing a second account
    const QString eingang = frischerEingang();
    // Row 1 was a, but number 1 now holds b. The mismatch stops the fetch, and loeschen below
    // refuses for the same reason, so neither RETR nor DELE is sent.
    abruf.abrufen(m.zeilen.mid(0, 1), k, true, eingang);
    EXPECT_EQ(m.fertig, 0);
    EXPECT_TRUE(m.status.last().startsWith("Fehler: Das Postfach wurde inzwischen verändert"))
        << m.status.last().toStdString();
    EXPECT_TRUE(QDir(eingang).entryList(QDir::Files).isEmpty());
    abruf.loeschen(m.zeilen.mid(0, 1), k);
    EXPECT_EQ(m.fertig, 0);
    for (const QString &zeile : peer.protokoll()) {
        EXPECT_FALSE(zeile.contains("DELE")) << zeile.toStdString();
        EXPECT_FALSE(zeile.contains("RETR")) << zeile.toStdString();
    }
    // Message b is still found by its id under its new number.
    abruf.auflisten(k, false);
    ASSERT_EQ(m.zeilen.size(), 3);
    abruf.abrufen(m.zeilen.mid(2, 1), k, false, eingang);
    EXPECT_EQ(m.fertig, 1);
    EXPECT_EQ(eingangsdateien(eingang, "*.eml"), QList<QByteArray>({"Subject: B\r\n\r\nb\r\n"}));
}

// ---- hostile and broken servers ----------------------------------------------------------------

namespace {

// Like szenario, but with drop_retr fixed at 0 and an extra JSON member for the fault.
QByteArray szenarioMit(const QByteArray &boxen, const QByteArray &extra)
{
    return R"({"user": "u", "pass": "p", "drop_retr": 0, )" + extra + R"(, "boxes": )" + boxen + "}";
}

// Counts the log lines whose text after the first space starts with the command.
int zaehlen(const QStringList &protokoll, const QString &befehl)
{
    int n = 0;
    for (const QString &z : protokoll)
        if (z.section(' ', 1).startsWith(befehl))
            ++n;
    return n;
}

// One box with five short messages, uids u1 to u5.
QByteArray fuenfNachrichten()
{
    QByteArray b = "[[";
    for (int i = 1; i <= 5; ++i)
        b += (i > 1 ? "," : "") + QByteArray(R"({"uid": "u)") + QByteArray::number(i)
             + R"(", "data": "Subject: N)" + QByteArray::number(i) + R"(\r\n\r\nText\r\n"})";
    return b + "]]";
}

} // namespace

// A server that offers STLS and refuses it never gets the password: the session ends before the
// login, with a German message.
TEST(Pop3Fehler, VerweigertesStlsBekommtKeinKennwort)
{
    // The peer offers STLS but refuses it when the client asks.
    testpop3::FehlerPeer peer(szenarioMit(zweiNachrichten, R"("stls": "refuse")"));
    ASSERT_TRUE(peer.laeuft());
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten({{"127.0.0.1", "u", "p", QString::number(peer.port)}}, false);
    EXPECT_TRUE(m.zeilen.isEmpty());
    const QString alles = m.status.join(" | ");
    EXPECT_TRUE(alles.contains(QString::fromUtf8("hat sie aber verweigert. Das Kennwort wurde nicht gesendet.")))
        << alles.toStdString();
    // The server's own refusal text is passed into the status.
    EXPECT_TRUE(alles.contains("TLS ist gerade nicht verfuegbar")) << alles.toStdString(); // the server's own words
    const QStringList p = peer.protokoll();
    EXPECT_EQ(zaehlen(p, "STLS"), 1) << p.join('\n').toStdString();
    EXPECT_EQ(zaehlen(p, "PASS"), 0) << p.join('\n').toStdString();
    EXPECT_EQ(zaehlen(p, "USER"), 0) << p.join('\n').toStdString();
}

// A server that gave this account TLS before and now offers none (stripped on the way): no
// password either. A login over STARTTLS is remembered.
TEST(Pop3Fehler, FrueherVerschluesseltNieMehrImKlartext)
{
    testpop3::FehlerPeer peer(szenario(zweiNachrichten));
    ASSERT_TRUE(peer.laeuft());
    // Nothing is remembered at first. tlsMerken then records TLS for this host, port and user, so
    // the peer, which offers no TLS in this scenario, gets no password.
    EXPECT_FALSE(Pop3Client::tlsBekannt("127.0.0.1", peer.port, "u"));
    Pop3Client::tlsMerken("127.0.0.1", peer.port, "u");
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten({{"127.0.0.1", "u", "p", QString::number(peer.port)}}, false);
    EXPECT_TRUE(m.zeilen.isEmpty());
    EXPECT_TRUE(m.status.join(" | ").contains(QString::fromUtf8("früher gegeben hat. Das Kennwort wurde nicht gesendet.")))
        << m.status.join(" | ").toStdString();
    EXPECT_EQ(zaehlen(peer.protokoll(), "PASS"), 0);

    // The second part checks that a login over STARTTLS against a real server records TLS for that
    // account.
    testpop3::Dovecot server;
    QString fehler;
    if (!server.starten(&fehler))
        GTEST_SKIP() << fehler.toStdString();
    server.postfach("merken", {testpop3::nachricht("a@example.org", "x", "y")});
    const QString user = testpop3::Dovecot::benutzer("merken");
    EXPECT_FALSE(Pop3Client::tlsBekannt("localhost", server.port, user));
    abruf.auflisten({{"localhost", user, testpop3::Dovecot::kennwort(), QString::number(server.port)}}, false);
    EXPECT_TRUE(Pop3Client::tlsBekannt("localhost", server.port, user));
}

// A server without TOP, and a server that never offered TLS: one login for listing and fetching
// everything, and the user is told that the login went in the clear.
TEST(Pop3Fehler, OhneTopEineAnmeldungFuerAlles)
{
    // no_top makes the peer lack TOP.
    testpop3::FehlerPeer peer(szenarioMit(fuenfNachrichten(), R"("no_top": true)"));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, false);
    EXPECT_EQ(m.zeilen.size(), 5);
    EXPECT_TRUE(m.status.join(" | ").contains(QString::fromUtf8("unverschlüsselt"))) << m.status.join(" | ").toStdString();
    const QString eingang = frischerEingang();
    abruf.abrufen(m.zeilen, k, false, eingang);
    EXPECT_EQ(m.fertig, 1) << m.status.join(" | ").toStdString();
    EXPECT_EQ(eingangsdateien(eingang, "*.eml").size(), 5);
    const QStringList p = peer.protokoll();
    EXPECT_EQ(zaehlen(p, "PASS"), 1) << p.join('\n').toStdString();
    // At most one TOP attempt, and a single PASS for both listing and fetching.
    EXPECT_LE(zaehlen(p, "TOP"), 1) << p.join('\n').toStdString();
}

// A retrieval at two bytes a second ends at once when cancelled; nothing stays in the inbox.
TEST(Pop3Fehler, LangsamerAbrufWirdSofortAbgebrochen)
{
    // slow_retr 2 sends message data at two bytes a second.
    testpop3::FehlerPeer peer(szenarioMit(zweiNachrichten, R"("slow_retr": 2)"));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, true);
    ASSERT_EQ(m.zeilen.size(), 2);
    const QString eingang = frischerEingang();
    std::atomic<qint64> abgebrochenUm{0};
    QElapsedTimer uhr;
    uhr.start();
    // abrufen blocks this thread, so the cancel comes from another thread after 1.5 s. The time of
    // the cancel is stored for the check below.
    std::thread abbrecher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        abgebrochenUm = uhr.elapsed();
        abruf.abbrechen();
    });
    abruf.abrufen(m.zeilen.mid(0, 1), k, true, eingang);
    const qint64 ende = uhr.elapsed();
    abbrecher.join();
    EXPECT_EQ(m.fertig, 0);
    // Generous for a busy machine: the message alone would take half an hour.
    EXPECT_LT(ende - abgebrochenUm, 20000);
    RecordProperty("abbruch_ms", int(ende - abgebrochenUm));
    // Nothing is left in the inbox, not even a hidden temporary file, and nothing is deleted.
    EXPECT_TRUE(QDir(eingang).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(zaehlen(peer.protokoll(), "DELE"), 0);
}

// An endless LIST ends at the cap with a message.
TEST(Pop3Fehler, EndloseListeEndetMitMeldung)
{
    // endless_list makes LIST never end.
    testpop3::FehlerPeer peer(szenarioMit(zweiNachrichten, R"("endless_list": true)"));
    ASSERT_TRUE(peer.laeuft());
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten({{"127.0.0.1", "u", "p", QString::number(peer.port)}}, false);
    EXPECT_TRUE(m.zeilen.isEmpty());
    // The listing ends with success, shows no rows, and tells the user about the oversized list.
    EXPECT_EQ(m.fertig, 1);
    EXPECT_TRUE(m.status.join(" | ").contains(QString::fromUtf8("übergroße Nachrichtenliste")))
        << m.status.join(" | ").toStdString();
}

// An answer that comes before its command (here DELE's, right behind the message) puts every
// later answer out of step: the whole message is kept, the session ends without QUIT and nothing
// is deleted.
TEST(Pop3Fehler, AntwortVorDemBefehlBeendetDieSitzungOhneLoeschen)
{
    // answer_ahead sends DELE's answer right behind the message.
    testpop3::FehlerPeer peer(szenarioMit(zweiNachrichten, R"("answer_ahead": true)"));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, true);
    ASSERT_EQ(m.zeilen.size(), 2);
    const QString eingang = frischerEingang();
    QElapsedTimer uhr;
    uhr.start();
    abruf.abrufen(m.zeilen, k, true, eingang);
    EXPECT_EQ(m.fertig, 0);
    EXPECT_TRUE(m.status.join(" | ").contains("mehr gesendet als verlangt")) << m.status.join(" | ").toStdString();
    // The session ends as soon as the extra answer is seen, well before any time limit.
    EXPECT_LT(uhr.elapsed(), 30000); // no stall until a time limit
    // The first message was already complete and is kept.
    EXPECT_EQ(eingangsdateien(eingang, "*.eml"), QList<QByteArray>({"Subject: A\r\n\r\n" + QByteArray(4000, 'a') + "\r\n"}));
    const QStringList p = peer.protokoll();
    EXPECT_EQ(zaehlen(p, "DELE"), 0) << p.join('\n').toStdString();
    EXPECT_EQ(zaehlen(p, "QUIT"), 0) << p.join('\n').toStdString();
    m.zeilen.clear();
    // Nothing was deleted, so a new listing still sees both messages.
    abruf.auflisten(k, true);
    EXPECT_EQ(m.zeilen.size(), 2);
}

// A line that breaks off after the first message was stored and marked: the mark is made again in
// a new session, so the message does not come twice.
TEST(Pop3Fehler, MarkeEinerAbgerissenenSitzungGehtNichtVerloren)
{
    // drop_retr 2 breaks the line during the second retrieval, after the first message was stored
    // and marked.
    testpop3::FehlerPeer peer(szenario(zweiNachrichten, 2));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, true);
    ASSERT_EQ(m.zeilen.size(), 2);
    const QString eingang = frischerEingang();
    abruf.abrufen(m.zeilen, k, true, eingang);
    EXPECT_EQ(m.fertig, 0);
    EXPECT_EQ(eingangsdateien(eingang, "*.eml").size(), 1);
    m.zeilen.clear();
    abruf.auflisten(k, true);
    // Only b remains on the server, so the first message was deleted in the new session and does
    // not come twice.
    ASSERT_EQ(m.zeilen.size(), 1);
    EXPECT_EQ(m.zeilen[0].eintrag.uid, "b");
}

// What a killed fetch left in the inbox goes with the next fetch (a running one's file stays);
// every fetched message is for its user only.
TEST(Pop3Fehler, ResteEinesGetoetetenAbrufsGehen)
{
    testpop3::FehlerPeer peer(szenario(zweiNachrichten));
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    const QString eingang = frischerEingang();
    // A process id nobody has (above the kernel's limit) on this machine, and this process.
    const QString maschine = dateien::SafeFile::ownerPart().section('-', 1, 1);
    const QString tot = eingang + ".abruf-2147483000-" + maschine + "-AbC123";
    // A file with this process's own owner string counts as belonging to a running fetch and must
    // stay.
    const QString lebend = eingang + ".abruf-" + dateien::SafeFile::ownerPart() + "XyZ789";
    ASSERT_TRUE(testenv::writeFile(tot, "halb"));
    ASSERT_TRUE(testenv::writeFile(lebend, "laeuft"));
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, false);
    abruf.abrufen(m.zeilen, k, false, eingang);
    EXPECT_EQ(m.fertig, 1);
    EXPECT_FALSE(QFile::exists(tot));
    EXPECT_TRUE(QFile::exists(lebend));
    const QStringList eml = QDir(eingang).entryList({"*.eml"}, QDir::Files);
    ASSERT_EQ(eml.size(), 2);
    for (const QString &n : eml)
        EXPECT_EQ(QFile::permissions(eingang + n) & 0x0077, 0) << n.toStdString();
}

// ---- servers that misbehave: the scripted peer of scripts/peers -------------------------------

namespace {

// The second message has a line holding a lone dot, which the server must dot-stuff during
// transfer.
QList<QByteArray> dreiNachrichten()
{
    return {testpop3::nachricht("a@example.org", "Eins", "Erste Nachricht"),
            testpop3::nachricht("b@example.org", "Zwei", "Zeile davor\r\n.\r\nund der Rest der zweiten Nachricht"),
            testpop3::nachricht("c@example.org", "Drei", "Dritte Nachricht")};
}

// What the inbox holds is only whole messages of the server, each once, and everything the
// server deleted is among them.
void heilerEingang(const QString &eingang, const QList<QByteArray> &nachrichten, const testpop3::SkriptPeer &peer)
{
    // The inbox may hold only whole messages of the server, each once.
    const QList<QByteArray> dateien = eingangsdateien(eingang, "*.eml");
    QSet<QByteArray> gesehen;
    for (const QByteArray &d : dateien) {
        EXPECT_TRUE(nachrichten.contains(d)) << "kein ganzer Nachrichtentext: " << d.left(60).toStdString();
        EXPECT_FALSE(gesehen.contains(d)) << "doppelt: " << d.left(60).toStdString();
        gesehen.insert(d);
    }
    // geloescht gives 1-based message numbers, so n - 1 indexes into nachrichten.
    for (int n : peer.geloescht())
        EXPECT_TRUE(gesehen.contains(nachrichten.value(n - 1))) << "gelöscht, aber nicht gespeichert: " << n;
    // One .new marker for each stored file.
    EXPECT_EQ(eingangsdateien(eingang, "*.new").size(), dateien.size());
}

} // namespace

// One row per fault: each fetch (with delete) and the one after it leave only whole messages,
// each once, and delete nothing that is not stored whole.
TEST(Pop3Skript, FehlerhafteServerLoeschenNurGanzGespeichertes)
{
    // The third message of the "ok" case carries a 100000-byte line.
    QList<QByteArray> mitLangerZeile = dreiNachrichten();
    mitLangerZeile[2] = testpop3::nachricht("c@example.org", "Lang", QByteArray(100000, 'x') + "\r\nEnde");
    struct Fall {
        const char *szenario;
        QList<QByteArray> nachrichten;
        // An empty text passes contains(), so for a success case only fertig and the deleted
        // numbers decide.
        const char *fehler;         // in the status of the first fetch; empty: success
        QList<int> geloescht;       // by the first fetch
    };
    const Fall faelle[] = {
        {"extra-status", dreiNachrichten(), "mehr gesendet als verlangt", {}},
        {"unescaped-dot", dreiNachrichten(), "nicht vollständig an", {}},
        {"dup-list", dreiNachrichten(), "ungültige Nachrichtenliste", {}},
        {"ok", mitLangerZeile, "", {1, 2, 3}},
        {"drop-in-retr2", dreiNachrichten(), "brach während der Übertragung ab", {1}},
        {"number-uids,changed,drop-in-retr2", dreiNachrichten(), "nicht gelöscht werden", {}},
        {"same-uids,changed,drop-in-retr2", dreiNachrichten(), "nicht gelöscht werden", {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.szenario);
        testpop3::SkriptPeer peer(f.szenario, f.nachrichten);
        ASSERT_TRUE(peer.laeuft());
        const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
        const QString eingang = frischerEingang();
        Pop3Abruf abruf;
        Mitschrift m(abruf);
        // Passing the inbox lets the listing mark the messages already stored there.
        abruf.auflisten(k, true, eingang);
        // A duplicated list is refused at listing time, so there is nothing to fetch.
        if (QByteArray(f.szenario) == "dup-list") {
            EXPECT_TRUE(m.zeilen.isEmpty());
            EXPECT_TRUE(m.status.join(" | ").contains(f.fehler)) << m.status.join(" | ").toStdString();
            continue;
        }
        ASSERT_EQ(m.zeilen.size(), 3);
        abruf.abrufen(m.zeilen, k, true, eingang);
        const QString alles = m.status.join(" | ");
        EXPECT_EQ(m.fertig, QByteArray(f.fehler).isEmpty() ? 1 : 0) << alles.toStdString();
        EXPECT_TRUE(alles.contains(QString::fromUtf8(f.fehler))) << alles.toStdString();
        EXPECT_EQ(peer.geloescht(), f.geloescht) << peer.protokoll().join('\n').toStdString();
        heilerEingang(eingang, f.nachrichten, peer);

        // The next fetch: stored messages are marked and not fetched again.
        m.zeilen.clear();
        m.status.clear();
        // The second pass checks only the inbox and the deletions, not its outcome.
        abruf.auflisten(k, true, eingang);
        abruf.abrufen(m.zeilen, k, true, eingang);
        heilerEingang(eingang, f.nachrichten, peer);
    }
}

// Messages stored before are listed as such and not fetched again; with delete they are deleted
// on the server without a second transfer.
TEST(Pop3Skript, GespeichertesWirdNichtNochmalGeholt)
{
    const QList<QByteArray> n = dreiNachrichten();
    testpop3::SkriptPeer peer("ok", n);
    ASSERT_TRUE(peer.laeuft());
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    const QString eingang = frischerEingang();
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, false, eingang);
    ASSERT_EQ(m.zeilen.size(), 3);
    // Nothing is stored yet, so no row is marked.
    for (const Pop3Zeile &z : std::as_const(m.zeilen))
        EXPECT_FALSE(z.gespeichert);
    abruf.abrufen(m.zeilen.mid(0, 2), k, false, eingang);
    EXPECT_EQ(m.fertig, 1);
    // befehle counts every command of that kind the peer has seen since it started.
    EXPECT_EQ(peer.befehle("RETR"), 2);

    m.zeilen.clear();
    abruf.auflisten(k, false, eingang);
    ASSERT_EQ(m.zeilen.size(), 3);
    // The first two are found in the inbox and marked as stored.
    EXPECT_TRUE(m.zeilen[0].gespeichert);
    EXPECT_TRUE(m.zeilen[1].gespeichert);
    EXPECT_FALSE(m.zeilen[2].gespeichert);
    abruf.abrufen(m.zeilen, k, false, eingang);
    EXPECT_EQ(m.fertig, 1);
    EXPECT_EQ(peer.befehle("RETR"), 3); // only the third
    EXPECT_EQ(eingangsdateien(eingang, "*.eml").size(), 3);

    m.zeilen.clear();
    abruf.auflisten(k, true, eingang);
    abruf.abrufen(m.zeilen, k, true, eingang);
    EXPECT_EQ(m.fertig, 1) << m.status.join(" | ").toStdString();
    // With delete, the stored messages are deleted without another RETR.
    EXPECT_EQ(peer.befehle("RETR"), 3);
    EXPECT_EQ(peer.geloescht(), QList<int>({1, 2, 3}));
    heilerEingang(eingang, n, peer);
}

// A fetch process killed with SIGKILL at many moments of a long fetch: each following fetch
// goes on where it stopped, and in the end every message is in the inbox exactly once.
TEST(Pop3Skript, GetoeteterAbrufHinterlaesstKeineDoppelten)
{
    // The child process runs the whole binary, so this test must not run there again.
    if (!qEnvironmentVariableIsEmpty("TP_ABRUF_KIND"))
        GTEST_SKIP() << "only in the parent";
    QList<QByteArray> n;
    for (int i = 1; i <= 30; ++i)
        n << testpop3::nachricht("a@example.org", "Nachricht " + QByteArray::number(i), QByteArray(1500, 'a' + i % 26));
    testpop3::SkriptPeer peer("slow", n);
    ASSERT_TRUE(peer.laeuft());
    const QString eingang = frischerEingang();
    // each child is killed once the server has seen its n-th RETR, and some milliseconds later
    const int punkte[][2] = {{1, 0}, {1, 7}, {2, 20}, {1, 2}, {3, 14}, {1, 45}, {2, 5}, {1, 11}, {2, 30}, {1, 60}};
    int retrVorher = 0;
    QStringList getoetet; // the RETRs the server saw by each kill
    for (const auto &punkt : punkte) {
        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TP_ABRUF_KIND", eingang);
        env.insert("TP_ABRUF_PORT", QString::number(peer.port));
        kind.setProcessEnvironment(env);
        kind.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Pop3Skript.AbrufImKindprozess"});
        ASSERT_TRUE(kind.waitForStarted());
        QElapsedTimer uhr;
        uhr.start();
        // Polls in 1 ms steps until the server has seen enough RETRs, the child has ended by
        // itself, or 60 s have passed.
        while (peer.befehle("RETR") < retrVorher + punkt[0] && !kind.waitForFinished(1) && uhr.elapsed() < 60000) {
        }
        QThread::msleep(punkt[1]);
        // The pid is 0 once the child has already ended, and then there is nothing to kill.
        if (kind.processId() > 0)
            ::kill(pid_t(kind.processId()), SIGKILL);
        kind.waitForFinished();
        retrVorher = peer.befehle("RETR");
        getoetet << QString::number(retrVorher);
    }
    // The last fetch in this process runs to its end.
    Verbindungsschutz(Dienst::Pop3, "127.0.0.1", peer.port, "u").klartextMerken(true);
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(peer.port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    abruf.auflisten(k, false, eingang);
    ASSERT_EQ(m.zeilen.size(), 30);
    int gespeichert = 0;
    for (const Pop3Zeile &z : std::as_const(m.zeilen))
        gespeichert += z.gespeichert;
    // At least one message was stored by a killed child and is marked as such.
    EXPECT_GT(gespeichert, 0);
    RecordProperty("vorher_gespeichert", gespeichert);
    RecordProperty("retr_bei_den_kills", getoetet.join(',').toStdString());
    abruf.abrufen(m.zeilen, k, false, eingang);
    EXPECT_EQ(m.fertig, 1) << m.status.join(" | ").toStdString();
    QList<QByteArray> dateien = eingangsdateien(eingang, "*.eml"), erwartet = n;
    std::sort(dateien.begin(), dateien.end());
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(dateien, erwartet);
    // none stored as read: each has its unread marker
    for (const QString &name : QDir(eingang).entryList({"*.eml"}, QDir::Files))
        EXPECT_TRUE(Postablage::Ist_neue_Mail(eingang, name)) << name.toStdString();
    // No .abruf-* temporary file of a killed child survives the final fetch.
    EXPECT_TRUE(QDir(eingang).entryList({".abruf-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The fetch the test above kills: lists and fetches every message not yet stored.
TEST(Pop3Skript, AbrufImKindprozess)
{
    // Set only by the parent test, to the inbox it wants filled.
    const QString eingang = qEnvironmentVariable("TP_ABRUF_KIND");
    if (eingang.isEmpty())
        GTEST_SKIP() << "started by GetoeteterAbrufHinterlaesstKeineDoppelten";
    const int port = qEnvironmentVariableIntValue("TP_ABRUF_PORT");
    Verbindungsschutz(Dienst::Pop3, "127.0.0.1", port, "u").klartextMerken(true);
    const QList<Pop3Konto> k = {{"127.0.0.1", "u", "p", QString::number(port)}};
    Pop3Abruf abruf;
    Mitschrift m(abruf);
    // Lists with the inbox so stored messages are marked, then fetches without delete until
    // killed.
    abruf.auflisten(k, false, eingang);
    abruf.abrufen(m.zeilen, k, false, eingang);
}
