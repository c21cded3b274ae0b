// The word processor's crossings: reading aloud through the speech service (recording
// characters), the text handed to a real reading window, the document saved and handed to the
// send window, and saved e-mails imported.
#include "WordProcFixture.h"

#include "documents/MimeMessage.h"
#include "platform/richtext/TextField.h"
#include "support/LesefensterTest.h"
#include "wordproc/Datei.h"
#include "wordproc/Uebergabe.h"
#include "wordproc/Vorlesen.h"
#include "speech/SprachFenster.h"
#include "platform/agent/FakeAgentControl.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/Lineal.h"
#include "platform/doccontrol/DocControl.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using agent::FakeAgentControl;
using agent::setAgentControl;

using lesen::Fenstergroesse;
using lesen::frmLesen;

using namespace wp;

using ui::ScriptedDialoge;
using ui::vbInformation;
using ui::vbOKOnly;

namespace {

class Uebergabe : public WordProcFixture
{
protected:
    void SetUp() override
    {
        WordProcFixture::SetUp();
        // The fixture's reaction to an unanswered dialog is kept here because preparing the
        // reading window may replace it, and it is put back once the window has loaded.
        const auto streng = dialoge.beiFehlenderAntwort;
        testenv::lesefensterVorbereiten(agent, dialoge);
        // ASSERT_TRUE inside SetUp returns from SetUp on failure, and Google Test then skips the
        // test body, so no test runs against a reading window that failed to load.
        lesen = new frmLesen(Fenstergroesse::Midi);
        ASSERT_TRUE(lesen->laden());
        dialoge.beiFehlenderAntwort = streng;
        // Requests and boxes from loading the window are dropped, so each test's checks on speech
        // and messages see only what the test itself caused.
        agent.clearRequests();
        dialoge.boxen.clear();
    }
    void TearDown() override
    {
        // The send window a test installed is removed, so the next test starts without one.
        Versandfenster() = {};
        // From here on an unanswered dialog does nothing, so closing the windows cannot trip the
        // strict handling the test body used.
        dialoge.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
        WordProcFixture::TearDown();
        // lesen is a QPointer, so data() yields null if the reading window is already gone, as
        // after the test that closes it.
        testenv::lesefensterAufraeumen(lesen.data());
    }
    // What the characters were asked to say, without the voice tags.
    QStringList gesprochen() const
    {
        QStringList s;
        // Only requests containing ":Speak:" count, and for each one the text after the last
        // double quote is kept, which drops anything quoted in front of the spoken words.
        for (const QString &r : agent.requests()) {
            const qsizetype i = r.indexOf(QLatin1String(":Speak:"));
            if (i >= 0)
                s << r.mid(r.lastIndexOf(QLatin1Char('"')) + 1);
        }
        return s;
    }
    void dokument(const QString &text, int selStart = 0, int selLength = 0)
    {
        // The text is set first and the start before the length, because setting the text resets
        // the selection and the length counts from the start.
        tx().setText(text);
        tx().setSelStart(selStart);
        tx().setSelLength(selLength);
    }
    QString lesetext() { return lesen->txtAnzeige().Text(); }
    QString eml(const QString &name, const QByteArray &inhalt)
    {
        // The file is created under the fixture's path and closed when f leaves scope, so its
        // content is written before the returned name is used; an empty inhalt gives an empty
        // file.
        QFile f(pfad(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return f.fileName();
    }

    // Records every request sent to the speech service, in order, until clearRequests().
    FakeAgentControl agent;
    // A QPointer so it turns null once the reading window is destroyed.
    QPointer<frmLesen> lesen;
};

} // namespace

TEST_F(Uebergabe, ReadingAloudByLengthAndSelection)
{
    const QString a24999(24999, QChar('a')), b25000(25000, QChar('b')), c30000(30000, QChar('c'));
    struct Fall { QString text; int start, laenge; QString gesprochen, meldung; };
    // Texts or selections of up to 24999 characters are read; 25000 or more asks for a shorter
    // selection. For example, 25000 'b' with a selection from 1 of length 24999 reads 24999
    // characters, but the same text without a selection gives the no-selection message. Text made
    // only of spaces says nothing and shows nothing.
    const Fall faelle[] = {
        {a24999, 0, 0, a24999, {}},
        {a24999, 10, 5, "aaaaa", {}},
        {b25000, 0, 0, {}, Meldung_Keine_Auswahl},
        {b25000, 1, 24999, QString(24999, QChar('b')), {}},
        {b25000, 0, 25000, {}, Meldung_Lange_Auswahl},
        {c30000, 0, 25000, {}, Meldung_Lange_Auswahl},
        {QString(40, QChar(' ')), 0, 0, {}, {}},
        {QString(40, QChar(' ')), 0, 3, {}, {}},
    };
    for (const Fall &f : faelle) {
        dokument(f.text, f.start, f.laenge);
        // Cleared per case so the counts below refer only to this one call.
        agent.clearRequests();
        dialoge.boxen.clear();
        frame->Lesen_Text();
        const QStringList g = gesprochen();
        // Exactly one Speak request when something is to be read, none otherwise; the stream shows
        // text length and selection length for the failing case.
        ASSERT_EQ(g.size(), f.gesprochen.isEmpty() ? 0 : 1) << f.text.size() << "/" << f.laenge;
        if (!g.isEmpty()) {
            EXPECT_TRUE(g[0] == f.gesprochen) << f.text.size() << "/" << f.laenge << ": " << g[0].size() << " "
                                              << g[0].left(20).toStdString();
        }
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(dialoge.boxen.isEmpty()) << f.text.size() << "/" << f.laenge;
        } else {
            ASSERT_EQ(dialoge.boxen.size(), 1);
            EXPECT_EQ(dialoge.boxen[0].text, f.meldung);
            EXPECT_EQ(dialoge.boxen[0].symbol, vbInformation);
            EXPECT_EQ(dialoge.boxen[0].knoepfe, vbOKOnly);
        }
    }
    EXPECT_TRUE(Meldung_Lange_Auswahl.startsWith("Lange Dokumente bitte gleich zu Tormand senden!\r\nOder markieren"));

    // speech already running stops before the document is read; Ctrl+L and the menu item read too
    dokument("Guten Tag.");
    agent.clearRequests();
    // Ctrl+L must send StopAll before Speak, so speech already running ends before the document is
    // read.
    QTest::keyClick(&tx(), Qt::Key_L, Qt::ControlModifier);
    const QStringList r = agent.requests();
    const qsizetype stop = r.indexOf(QRegularExpression(".*:StopAll.*"));
    const qsizetype speak = r.indexOf(QRegularExpression(".*:Speak:.*"));
    ASSERT_GE(stop, 0);
    ASSERT_GE(speak, 0);
    EXPECT_LT(stop, speak);
    EXPECT_EQ(gesprochen(), QStringList{"Guten Tag."});
    agent.clearRequests();
    // The menu's captions are refreshed first, as they are when the menu opens, before the item is
    // triggered.
    aktiv()->Menu_Beschriftung();   // as the menu opens
    aktiv()->punkt("mnuVorlesen")->trigger();
    EXPECT_EQ(gesprochen(), QStringList{"Guten Tag."});
    agent.clearRequests();
    aktiv()->punkt("mnuStop")->trigger();
    EXPECT_FALSE(agent.requests().filter("StopAll").isEmpty());
}

TEST_F(Uebergabe, TextToTheReadingWindowReplacesOrAppends)
{
    lesen->txtAnzeige().setText("Alter Text");
    // The selection from 7 with length 6 covers "Absatz" in "Erster Absatz", so only that word
    // replaces "Alter Text".
    dokument("Erster Absatz\r\nZweiter Absatz", 7, 6);
    aktiv()->punkt("mnuText_zu_Tormand")->trigger();
    EXPECT_EQ(lesetext(), "Absatz");
    dokument("Erster Absatz\r\nZweiter Absatz");
    // Appending joins the window's text and the whole document with a line break, giving
    // "Absatz\r\nErster Absatz\r\nZweiter Absatz".
    aktiv()->punkt("mnuHinzufuegen_zu_Tormand")->trigger();
    EXPECT_EQ(lesetext(), "Absatz\r\nErster Absatz\r\nZweiter Absatz");
    // an empty document empties the window; appending to an empty window leaves a line break first
    dokument("");
    aktiv()->punkt("mnuText_zu_Tormand")->trigger();
    EXPECT_EQ(lesetext(), "");
    dokument("Neu");
    aktiv()->punkt("mnuHinzufuegen_zu_Tormand")->trigger();
    // The window was emptied just before, yet the append still writes the line break first.
    EXPECT_EQ(lesetext(), "\r\nNeu");
    EXPECT_TRUE(dialoge.boxen.isEmpty());
    // the reading window's modes stop before its text changes
    agent.clearRequests();
    aktiv()->punkt("mnuText_zu_Tormand")->trigger();
    EXPECT_FALSE(agent.requests().filter("StopAll").isEmpty());

    // a reading window that has closed gets nothing
    dialoge.beiFehlenderAntwort = [](const ScriptedDialoge::Box &) {};
    // The reading window is closed for real, with unanswered dialogs ignored while it closes, and
    // offen() confirms that no reading window is left.
    testenv::lesefensterAufraeumen(lesen.data());
    ASSERT_EQ(frmLesen::offen(), nullptr);
    setAgentControl(&agent);
    dialoge.boxen.clear();
    aktiv()->punkt("mnuText_zu_Tormand")->trigger();
    aktiv()->punkt("mnuHinzufuegen_zu_Tormand")->trigger();
    // Both commands do nothing visible once no reading window is open: no message box is raised.
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

TEST_F(Uebergabe, AttachmentIsTheSavedDocumentOnly)
{
    QList<QPair<QWidget *, QString>> versandt;
    // The send window is replaced by a recorder of its parent widget and attachment path.
    Versandfenster() = [&](QWidget *eltern, const QString &anhang) { versandt.append({eltern, anhang}); };
    tippen("Anhang");

    // saved: the file is the attachment
    const QString gespeichert = pfad("brief.txt");
    // The save dialog answers with this path, so the command saves there, passes that file as the
    // attachment and clears the document's dirty flag.
    dialoge.antworteText(gespeichert);
    aktiv()->punkt("mnuE_Mail_Anhang")->trigger();
    ASSERT_EQ(versandt.size(), 1);
    EXPECT_EQ(versandt[0].first, frame.data());
    EXPECT_EQ(versandt[0].second, gespeichert);
    QFile f(gespeichert);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("Anhang"));
    EXPECT_FALSE(aktiv()->DirtyFlag);

    // cancelled: the send window opens without an attachment
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuE_Mail_Anhang")->trigger();
    ASSERT_EQ(versandt.size(), 2);
    EXPECT_EQ(versandt[1].second, "");

    // failed: the save's message, then the send window without an attachment
    dialoge.boxen.clear();
    // A path in a folder that does not exist makes the save fail: no file appears, exactly one
    // message is shown, and the send window opens without an attachment.
    dialoge.antworteText(pfad("fehlt/brief.txt"));
    aktiv()->punkt("mnuE_Mail_Anhang")->trigger();
    ASSERT_EQ(versandt.size(), 3);
    EXPECT_EQ(versandt[2].second, "");
    EXPECT_FALSE(QFileInfo::exists(pfad("fehlt/brief.txt")));
    EXPECT_EQ(std::count_if(dialoge.boxen.begin(), dialoge.boxen.end(),
                            [](const ScriptedDialoge::Box &b) { return b.art == ScriptedDialoge::Art::Meldung; }),
              1);

    // the document window is the active one again afterwards
    EXPECT_EQ(frame->ActiveForm(), aktiv());

    // without a send window in the program the command says so after the save
    Versandfenster() = {};
    dialoge.boxen.clear();
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuE_Mail_Anhang")->trigger();
    EXPECT_EQ(dialoge.meldungsTexte().value(0),
              "Die Funktion \"Versand als E-Mail Anhang\" ist in dieser Version von TormandPRO noch nicht vorhanden.");
}

TEST_F(Uebergabe, EmailImportReplacesTheDocumentAndMarksItChanged)
{
    const QByteArray kopf = "From: a@example.org\r\nTo: b@example.org\r\nSubject: Test\r\nMIME-Version: 1.0\r\n";
    const QString nurText = eml("text.eml", kopf + "Content-Type: text/plain; charset=utf-8\r\n\r\nGrüße aus Köln\r\n");
    const QString nurHtml = eml("html.eml", kopf + "Content-Type: text/html; charset=utf-8\r\n\r\n"
                                                   "<html><body><p>Hallo <b>Welt</b></p></body></html>\r\n");
    const QString beide = eml("beide.eml", kopf + "Content-Type: multipart/alternative; boundary=\"g\"\r\n\r\n"
                                                  "--g\r\nContent-Type: text/plain\r\n\r\nKlartext\r\n"
                                                  "--g\r\nContent-Type: text/html\r\n\r\n<p>HTML-Text</p>\r\n--g--\r\n");
    // An empty file is checked to fail loading first, so the last case really covers an unreadable
    // message.
    const QString unlesbar = eml("leer.eml", QByteArray());
    ASSERT_FALSE(dokumente::MimeMessage().LoadFromFile(unlesbar));

    struct Fall { QString datei; QString text; };
    // Plain text is taken as is, HTML goes through HtmlToText, a multipart/alternative message
    // yields its plain-text part, and an unreadable file leaves "Vorher" in place.
    const Fall faelle[] = {
        {nurText, "Grüße aus Köln"},
        {nurHtml, dokumente::MimeMessage::HtmlToText("<html><body><p>Hallo <b>Welt</b></p></body></html>")},
        {beide, "Klartext"},
        {unlesbar, "Vorher"},
    };
    for (const Fall &f : faelle) {
        // The text is put in without marking a change, and the flag is reset as well, so the dirty
        // flag afterwards comes only from the import.
        aktiv()->ohneAenderung([&] { tx().setText("Vorher"); });
        aktiv()->DirtyFlag = false;
        dialoge.antworteText(f.datei);
        aktiv()->punkt("mnuEMail")->trigger();
        EXPECT_EQ(tx().Text().trimmed(), f.text.trimmed()) << f.datei.toStdString();
        // Even the unreadable file, which leaves the text alone, marks the document changed.
        EXPECT_TRUE(aktiv()->DirtyFlag) << f.datei.toStdString();
    }
    EXPECT_TRUE(tx().Text().contains("Vorher"));
    ASSERT_FALSE(dialoge.boxen.isEmpty());
    const ScriptedDialoge::Box &box = dialoge.boxen.last();
    EXPECT_EQ(box.art, ScriptedDialoge::Art::Oeffnen);
    EXPECT_EQ(box.datei.titel, "Open");
    // The filter uses the "description|pattern" form.
    EXPECT_EQ(box.datei.filter, "E-Mail (*.eml)|*.eml");
    EXPECT_EQ(aktiv()->punkt("mnuEMail")->text(), "Import E-&Mail  \"*.eml\"");

    // a cancelled dialog changes nothing and says nothing
    aktiv()->DirtyFlag = false;
    dialoge.boxen.clear();
    dialoge.antworteAbbrechen();
    aktiv()->punkt("mnuEMail")->trigger();
    EXPECT_FALSE(aktiv()->DirtyFlag);
    // Only the open dialog's own box is recorded: no message follows a cancel.
    EXPECT_EQ(dialoge.boxen.size(), 1);
}

// The word processor's frame fills the screen; a character left standing over its ruler and the
// page's left margin (where the reading window puts Peedy) steps aside to the document area's
// bottom right corner. A character outside the area stays where it is.
TEST_F(Uebergabe, CharacterStepsAsideFromTheRulerAndTheMargin)
{
    frame->showMaximized();
    // The frame must be maximized and exposed before mapToGlobal gives the screen positions the
    // character is compared with.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QCoreApplication::processEvents();
    sprache::SprachFenster *sf = sprache::offenesSprachFenster();
    ASSERT_TRUE(sf && sf->peedy && sf->zozu);
    auto *peedy = static_cast<agent::FakeAgentCharacter *>(sf->peedy);
    auto *girl = static_cast<agent::FakeAgentCharacter *>(sf->zozu);
    peedy->setVisible(true);
    peedy->setWidth(136);
    peedy->setHeight(140);
    const QRect lineal(aktiv()->TXRuler1->mapToGlobal(QPoint(0, 0)), aktiv()->TXRuler1->size());
    // A 136 by 140 character placed 8 pixels right of the ruler's left edge, at its top, overlaps
    // the ruler.
    peedy->setLeft(lineal.left() + 8);
    peedy->setTop(lineal.top());
    girl->setVisible(false);
    // The hidden character sits at 5,5; after the move it must still be there.
    girl->setLeft(5);
    girl->setTop(5);
    frame->figurBeiseite();
    const QRect figur(peedy->Left(), peedy->Top(), peedy->Width(), peedy->Height());
    EXPECT_FALSE(figur.intersects(lineal)) << figur.x() << "," << figur.y();
    const QRect seite(tx().mapToGlobal(QPoint(0, 0)), tx().size());
    // The moved character's left edge must lie in the right half of the document area.
    EXPECT_GT(figur.left(), seite.left() + seite.width() / 2) << "right half of the document area";
    EXPECT_EQ(girl->Left(), 5) << "a hidden character stays";
}
