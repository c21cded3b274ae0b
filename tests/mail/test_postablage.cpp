/*
 * Exercises the Postablage mail store: file names built from a time and a number, filing incoming
 * mail without overwriting, numbering of sent mail per second, deleting a message with its unread
 * marker, reading list rows from headers, and rebuilding the per-account list of stored ids after
 * a crash. Each test works in its own folder from frischerOrdner, so files left by one test never
 * shift the numbers another test expects.
 */
#include "mail/pop3/Postablage.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace mail;

namespace {

QString frischerOrdner()
{
    // The counter lives across calls, so each call gets a new folder, for example ".../ablage1/"
    // and then ".../ablage2/". The trailing slash lets tests append file names directly.
    static int n = 0;
    const QString o = testenv::tempFolder() + QStringLiteral("/ablage%1/").arg(++n);
    QDir().mkpath(o);
    return o;
}

} // namespace

TEST(Postablage, NamenNachUhrzeitUndNummer)
{
    const QDateTime t(QDate(2026, 12, 14), QTime(13, 5, 9));
    // The name is date_time_number.eml, so 2026-12-14 13:05:09 with number 7 gives
    // "20261214_130509_7.eml".
    EXPECT_EQ(Postablage::dateiname(t, 7), "20261214_130509_7.eml");
    // Only the extension of the last path part is replaced; the dot in the folder name "b.c"
    // stays, and a name without an extension simply gets ".new" appended.
    EXPECT_EQ(Postablage::markerPfad("/a/b.c/20261214_130509_7.eml"), "/a/b.c/20261214_130509_7.new");
    EXPECT_EQ(Postablage::markerPfad("/a/b.c/ohneendung"), "/a/b.c/ohneendung.new");
}

TEST(Postablage, EingangUeberschreibtNieUndNimmtDieNaechsteFreieNummer)
{
    const QString o = frischerOrdner();
    const QDateTime t(QDate(2026, 12, 14), QTime(13, 5, 9));
    // Number 1 is already taken, so filing with number 1 must move on to 2 and then 3 while
    // leaving this file as it is.
    testenv::writeFile(o + "20261214_130509_1.eml", "alt");
    QStringList pfade;
    for (const char *inhalt : {"erste", "zweite"}) {
        Postablage::Eingangsdatei f(o);
        ASSERT_TRUE(f.schreiben(inhalt, qint64(strlen(inhalt))));
        pfade << f.ablegen(t, 1);
    }
    EXPECT_EQ(pfade, QStringList({o + "20261214_130509_2.eml", o + "20261214_130509_3.eml"}));
    EXPECT_EQ(testenv::readFile(o + "20261214_130509_1.eml"), "alt");
    EXPECT_EQ(testenv::readFile(pfade[1]), "zweite");
    // A filed message must be readable by neither group nor others.
    EXPECT_EQ(QFile(pfade[0]).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_TRUE(Postablage::sichern(o, nullptr));
    {
        // not filed away: nothing is left behind
        Postablage::Eingangsdatei f(o);
        f.schreiben("halb", 4);
    }
    // Hidden files are counted too, so a temporary file left by the unfiled Eingangsdatei would
    // raise the count above the old file plus the two filed ones.
    EXPECT_EQ(QDir(o).entryList(QDir::Files | QDir::Hidden).size(), 3);
    // The folder does not exist, so writing fails, filing returns an empty path, and fehler()
    // carries the reason.
    Postablage::Eingangsdatei fehlt(o + "fehlt/");
    EXPECT_FALSE(fehlt.schreiben("x", 1));
    EXPECT_TRUE(fehlt.ablegen(t, 1).isEmpty());
    EXPECT_FALSE(fehlt.fehler().isEmpty());
}

TEST(Postablage, GesendeteNummernBeginnenJedeSekundeBeiNull)
{
    const QString o = frischerOrdner();
    // One second before midnight: numbers 0, 1 and 2 are taken in turn, and the next second, on
    // the next day, starts again at 0.
    const QDateTime t(QDate(2026, 12, 14), QTime(23, 59, 59));
    for (int n = 0; n < 3; ++n) {
        const QString p = Postablage::EML_Dateiname(o, t);
        EXPECT_EQ(p, o + Postablage::dateiname(t, n));
        testenv::writeFile(p, "x");
    }
    EXPECT_EQ(Postablage::EML_Dateiname(o, t.addSecs(1)), o + "20261215_000000_0.eml");
}

TEST(Postablage, LoeschenNimmtDenMarkerMit)
{
    const QString o = frischerOrdner();
    const QString p = o + "20261214_130509_1.eml";
    testenv::writeFile(p, "From: a@b\r\n\r\nx\r\n");
    // The marker written here makes Ist_neue_Mail true, and loeschen must then remove it along
    // with the message.
    ASSERT_TRUE(Postablage::ungelesenMarkieren(p, nullptr));
    EXPECT_TRUE(Postablage::Ist_neue_Mail(o, "20261214_130509_1.eml"));
    QString grund;
    EXPECT_TRUE(Postablage::loeschen(p, &grund));
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_FALSE(QFile::exists(o + "20261214_130509_1.new"));
    // A file that cannot go is reported: here a folder by that name that is not empty.
    QDir().mkpath(o + "x.eml/inhalt");
    // A non-empty folder named like a message cannot be removed, so loeschen returns false and
    // fills the reason.
    EXPECT_FALSE(Postablage::loeschen(o + "x.eml", &grund));
    EXPECT_FALSE(grund.isEmpty());
}

TEST(Postablage, ZeilenAusDemKopf)
{
    const QString o = frischerOrdner();
    testenv::writeFile(o + "a.eml", "From: =?utf-8?q?J=C3=BCrgen_M=C3=BCller?= <j@example.org>\r\n"
                                    "Subject: =?iso-8859-1?q?Gr=FC=DFe_aus_K=F6ln?=\r\n"
                                    "Date: Mon, 14 Dec 2026 10:00:00 +0000\r\nX-Priority: 1 (Highest)\r\n\r\n"
                                    + QByteArray(3000, 'x') + "\r\n");
    testenv::writeFile(o + "a.new", "");
    testenv::writeFile(o + "b.EML", "Subject: ohne Datum\r\n\r\nText\r\n");
    testenv::writeFile(o + "kaputt.eml", QByteArray("\x00\x01\x02 kein Kopf", 13));
    testenv::writeFile(o + "leer.eml", "");
    testenv::writeFile(o + "andere.txt", "Subject: x\r\n\r\n");
    // Only names ending in ".eml", in any case, are listed, including unreadable and empty ones;
    // the marker "a.new" and "andere.txt" are left out.
    EXPECT_EQ(Postablage::nachrichten(o), QStringList({"a.eml", "b.EML", "kaputt.eml", "leer.eml"}));

    Nachrichtenzeile z;
    // Encoded words in both UTF-8 and ISO-8859-1 are decoded, the date is shown as day.month.year,
    // and X-Priority 1 gives priority 1. The row counts as unread because "a.new" exists, and the
    // size counts the whole file, so it is above 3000.
    ASSERT_TRUE(Postablage::zeileLesen(o, "a.eml", z));
    EXPECT_EQ(z.von, "Jürgen Müller <j@example.org>");
    EXPECT_EQ(z.betreff, "Grüße aus Köln");
    EXPECT_EQ(z.datum, "14.12.2026");
    EXPECT_EQ(z.prioritaet, 1);
    EXPECT_TRUE(z.ungelesen);
    EXPECT_GT(z.groesse, 3000);
    ASSERT_TRUE(Postablage::zeileLesen(o, "b.EML", z));
    EXPECT_EQ(z.betreff, "ohne Datum");
    EXPECT_TRUE(z.datum.isEmpty());
    // Without an X-Priority header the priority is 3, and without a marker file the message is
    // read.
    EXPECT_EQ(z.prioritaet, 3);
    EXPECT_FALSE(z.ungelesen);
    // Rows are refused for a file without a readable header, for an empty file and for a missing
    // file.
    EXPECT_FALSE(Postablage::zeileLesen(o, "kaputt.eml", z));
    EXPECT_FALSE(Postablage::zeileLesen(o, "leer.eml", z));
    EXPECT_FALSE(Postablage::zeileLesen(o, "fehlt.eml", z));
}

// The list of stored ids after a crash at each step of filing a message: before its "?" line,
// between that and the rename, between the rename and its "+" line, and after.
TEST(Postablage, GespeicherteIdsNachEinemAbsturzBeiJedemSchritt)
{
    const QString o = frischerOrdner();
    const QDateTime t(QDate(2026, 12, 14), QTime(13, 5, 9));
    {
        // The list belongs to server, port and user together; ablegen writes its "?" line, renames
        // the file and then writes its "+" line.
        Postablage::Uidliste liste(o, "mail.example.org", 110, "anna");
        Postablage::Eingangsdatei f(o);
        ASSERT_TRUE(f.schreiben("Subject: a\r\n\r\na\r\n", 17));
        ASSERT_FALSE(f.ablegen(t, 1, &liste, "uid-a", 17).isEmpty());
        EXPECT_TRUE(liste.enthaelt("uid-a"));
        EXPECT_EQ(liste.groesse("uid-a"), 17);
    }
    // The list is kept as a hidden file in the mail folder whose name starts with ".uids-".
    const QStringList dateien = QDir(o).entryList({".uids-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(dateien.size(), 1);
    const QString pfad = o + dateien[0];
    const QByteArray ganz = testenv::readFile(pfad);
    EXPECT_EQ(ganz, "? uid-a 17 20261214_130509_1.eml\n+ uid-a 17 20261214_130509_1.eml\n");
    // killed between the "?" line and the rename: not stored (its file never got its name) ...
    testenv::writeFile(pfad, "? uid-b 5 20261214_130509_2.eml\n");
    // A "?" line whose named file is absent counts as not stored.
    EXPECT_FALSE(Postablage::Uidliste(o, "mail.example.org", 110, "anna").enthaelt("uid-b"));
    // ... between the rename and the "+" line: stored
    testenv::writeFile(o + "20261214_130509_2.eml", "x");
    // The same "?" line counts as stored once a file of that name exists.
    EXPECT_TRUE(Postablage::Uidliste(o, "mail.example.org", 110, "anna").enthaelt("uid-b"));
    // a name taken after all, and a line cut off in the middle
    testenv::writeFile(pfad, "? uid-b 5 20261214_130509_2.eml\n! uid-b 5 20261214_130509_2.eml\n+ uid-c 3 20261214_13");
    const Postablage::Uidliste danach(o, "mail.example.org", 110, "anna");
    EXPECT_FALSE(danach.enthaelt("uid-b"));
    EXPECT_FALSE(danach.enthaelt("uid-c"));
    // every account has its own list
    testenv::writeFile(pfad, ganz);
    EXPECT_TRUE(Postablage::Uidliste(o, "mail.example.org", 110, "anna").enthaelt("uid-a"));
    EXPECT_FALSE(Postablage::Uidliste(o, "mail.example.org", 110, "bert").enthaelt("uid-a"));
}
