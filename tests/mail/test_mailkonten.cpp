/*
 * Tests the frmMailKonten dialog, which edits up to six POP3 accounts, together with the string
 * CheckMail_lesen returns. Each account has four boxes in txtMail (server, user, password, port),
 * and each account frame lies in fraKonto. An account is stored as "server|user|password|port",
 * and accounts are joined by "~||*", as the expected strings show. ScriptedDialoge gives queued
 * answers to message boxes and records them, and SetUp makes any box without an answer a test
 * failure.
 */
#include "mail/MailKonten.h"
#include "mail/frmMailKonten.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace mail;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;
using ui::vbCritical;
using ui::vbNo;
using ui::vbOK;
using ui::vbYes;
using ui::vbYesNo;

namespace {
class Konten : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::clearSettings();
        dialoge.beiFehlenderAntwort = [](const ScriptedDialoge::Box &b) { ADD_FAILURE() << b.text.toStdString(); };
    }
    // account k, part t (0 server, 1 user, 2 password, 3 port)
    static QLineEdit *box(frmMailKonten &d, int k, int t) { return d.txtMail[size_t(4 * (k - 1) + t)]; }
    static void fuellen(frmMailKonten &d, int k, const QString &s, const QString &u, const QString &p, const QString &port)
    {
        box(d, k, 0)->setText(s);
        box(d, k, 1)->setText(u);
        box(d, k, 2)->setText(p);
        box(d, k, 3)->setText(port);
    }
    // isHidden reflects only an explicit hide, so the list is correct whether or not the dialog is
    // shown.
    static QList<bool> rahmen(frmMailKonten &d)
    {
        QList<bool> l;
        for (auto *f : d.fraKonto)
            l << !f->isHidden();
        return l;
    }
    ScriptedDialoge dialoge;
};
} // namespace

TEST_F(Konten, OhneGespeicherteKontenIstEinsGewaehltUndDasGetippteBleibt)
{
    frmMailKonten d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Meine E-Mail  Konten (POP 3)"));
    EXPECT_EQ(d.Anzahl(), 1);
    EXPECT_EQ(rahmen(d), (QList<bool>{true, false, false, false, false, false}));
    // With nothing stored, one account is offered and its port is preset to "110".
    EXPECT_EQ(box(d, 1, 3)->text(), QStringLiteral("110"));
    fuellen(d, 1, QStringLiteral("pop.example.org"), QStringLiteral("anna"), QStringLiteral("Geheim 42"), QStringLiteral("110"));
    d.cmdNext->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("pop.example.org|anna|Geheim 42|110"));
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

TEST_F(Konten, LeereKontenFallenWegUndSpaetereRueckenAuf)
{
    frmMailKonten d;
    d.show();
    d.Option[2]->click();   // "drei"
    EXPECT_EQ(rahmen(d), (QList<bool>{true, true, true, false, false, false}));
    fuellen(d, 1, "s1", "u1", "p1", "110");
    // An account that has only the preset port counts as empty.
    box(d, 2, 0)->clear();   // account 2: only its preset port "110" is left
    fuellen(d, 3, "s3", "u3", "p3", "995");
    EXPECT_EQ(box(d, 2, 3)->text(), QStringLiteral("110"));
    d.cmdNext->click();
    // The empty account is dropped and account 3 moves up into slot 2, so the count becomes 2 and
    // the third slot is cleared.
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("s1|u1|p1|110~||*s3|u3|p3|995"));
    EXPECT_EQ(d.Anzahl(), 2);
    EXPECT_TRUE(d.Option[1]->isChecked());
    EXPECT_EQ(box(d, 2, 0)->text(), QStringLiteral("s3"));
    EXPECT_EQ(box(d, 2, 3)->text(), QStringLiteral("995"));
    EXPECT_EQ(box(d, 3, 0)->text(), QString());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(Konten, UnvollstaendigesKontoWirdGespeichertUndGemeldet)
{
    frmMailKonten d;
    d.show();
    QApplication::setActiveWindow(&d);
    d.Option[1]->click();
    fuellen(d, 1, "s1", "u1", "p1", "110");
    fuellen(d, 2, "s2", "", "p2", "110");
    dialoge.antworte(vbOK);
    d.cmdNext->click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].text, QStringLiteral("Bitte überprüfen Sie Ihre Eingabe, es fehlen Angaben!  "));
    EXPECT_EQ(dialoge.boxen[0].titel, QStringLiteral("Angaben unvollständig!"));
    EXPECT_EQ(dialoge.boxen[0].symbol, vbCritical);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box(d, 2, 1));
    // A missing user name is still stored, but the dialog stays open with focus on that box after
    // the critical message.
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("s1|u1|p1|110~||*s2||p2|110"));
    // cancelling keeps what was stored
    d.cmdCancel->click();
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("s1|u1|p1|110~||*s2||p2|110"));
}

TEST_F(Konten, LoeschenDesEinzigenKontosEntferntDenAbschnitt)
{
    CheckMail_schreiben(QStringLiteral("s1|u1|p1|110"));
    frmMailKonten d;
    d.show();
    EXPECT_EQ(box(d, 1, 0)->text(), QStringLiteral("s1"));
    dialoge.antworte(vbNo);
    d.cmdDelKonto[0]->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(box(d, 1, 0)->text(), QStringLiteral("s1"));
    dialoge.antworte(vbYes);
    d.cmdDelKonto[0]->click();
    EXPECT_EQ(dialoge.boxen.last().text, QStringLiteral("Dieses E-Mail Postfach wirklich löschen?"));
    EXPECT_EQ(dialoge.boxen.last().titel, QStringLiteral("Löschen"));
    EXPECT_EQ(dialoge.boxen.last().knoepfe, vbYesNo);
    EXPECT_FALSE(d.isVisible());
    // Deleting the only account removes the whole settings entry and closes the dialog; the first
    // answer, vbNo, left the account as it was.
    EXPECT_FALSE(SettingsStore::Exists(MailApp, KontenAbschnitt, KontenKey));
}

TEST_F(Konten, LoeschenVonKontoZweiLaesstKontoDreiAufruecken)
{
    CheckMail_schreiben(QStringLiteral("s1|u1|p1|110~||*s2|u2|p2|110~||*s3|u3|p3|995"));
    frmMailKonten d;
    d.show();
    EXPECT_EQ(d.Anzahl(), 3);
    dialoge.antworte(vbYes);
    d.cmdDelKonto[1]->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Anzahl(), 2);
    EXPECT_EQ(box(d, 2, 0)->text(), QStringLiteral("s3"));
    // Deleting account 2 of 3 moves account 3 up and keeps the dialog open.
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("s1|u1|p1|110~||*s3|u3|p3|995"));
    // the last shown account: the count goes down with it
    dialoge.antworte(vbYes);
    d.cmdDelKonto[1]->click();
    EXPECT_EQ(d.Anzahl(), 1);
    EXPECT_EQ(CheckMail_lesen(), QStringLiteral("s1|u1|p1|110"));
}

TEST_F(Konten, BlanksUndNichtSpeicherbareZeichen)
{
    frmMailKonten d;
    d.show();
    QApplication::setActiveWindow(&d);
    // server, user name and port lose their blanks when left; a password keeps them
    for (int t : {0, 1, 2}) {
        box(d, 1, t)->setFocus();
        box(d, 1, t)->setText(QStringLiteral(" a b "));
        // Trimming runs on editingFinished, so the signal is emitted by hand after setText.
        emit box(d, 1, t)->editingFinished();
    }
    EXPECT_EQ(box(d, 1, 0)->text(), QStringLiteral("ab"));
    EXPECT_EQ(box(d, 1, 1)->text(), QStringLiteral("ab"));
    EXPECT_EQ(box(d, 1, 2)->text(), QStringLiteral(" a b "));
    // "|" cannot be stored: refused where it is typed, with a message
    box(d, 1, 2)->clear();
    box(d, 1, 2)->setFocus();
    dialoge.antworte(vbOK);
    // "|" separates the stored fields, so the typed "|" is dropped and a message naming it is
    // shown.
    QTest::keyClicks(box(d, 1, 2), QStringLiteral("x|y"));
    EXPECT_EQ(box(d, 1, 2)->text(), QStringLiteral("xy"));
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].text.contains(QStringLiteral("\"|\"")));
}

TEST_F(Konten, SiebenGespeicherteKontenFuellenNichts)
{
    QStringList sieben;
    for (int i = 1; i <= 7; ++i)
        sieben << QStringLiteral("s%1|u|p|110").arg(i);
    // Seven records are more than the six frames, so the dialog fills nothing and shows one empty
    // account.
    CheckMail_schreiben(sieben.join(Satztrenner));
    frmMailKonten d;
    EXPECT_EQ(d.Anzahl(), 1);
    EXPECT_EQ(box(d, 1, 0)->text(), QString());
    // cancel stores nothing
    d.cmdCancel->click();
    EXPECT_EQ(CheckMail_lesen(), sieben.join(Satztrenner));
}

// Opened in the middle of the screen at the size its layout gives it.
TEST_F(Konten, MittigAufDemBildschirm)
{
    frmMailKonten d;
    const QRect schirm = QGuiApplication::primaryScreen()->geometry();
    // Centred within 2 pixels before show, and again after it.
    EXPECT_LE(qAbs(d.frameGeometry().center().x() - schirm.center().x()), 2) << d.frameGeometry().x();
    EXPECT_LE(qAbs(d.frameGeometry().center().y() - schirm.center().y()), 2) << d.frameGeometry().y();
    d.show();
    EXPECT_LE(qAbs(d.geometry().center().x() - schirm.center().x()), 2);
}
