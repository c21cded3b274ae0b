// The message list with its viewer as the mail panel opens it, over a real reading window and the
// recording characters: showing on activation and after a rebuild, "&Nachricht sofort ansagen" as
// stored, the options window from the viewer, and reply and forward into the send window.
#include "mail/MailOrdner.h"
#include "mail/ansicht/Nachrichtenleser.h"
#include "mail/empfang/frmMessages.h"
#include "mail/frm_eMail.h"
#include "mail/senden/frmSend.h"

#include "platform/settings/SettingsStore.h"
#include "settings/frmOptionen.h"
#include "support/LesefensterTest.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>
#include "documents/preview/frmPrintPreview.h"
#include "web/Webfenster.h"
#include <QFileInfo>
#include <QPrinter>
#include <QAbstractItemView>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "support/Schirmbild.h"
#include "support/TestEnv.h"

using agent::FakeAgentControl;

using optionen::frmOptionen;

using lesen::Fenstergroesse;
using lesen::frmLesen;

using namespace mail;

using einstellungsspeicher::SettingsStore;

using ui::ScriptedDialoge;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }
QString fixture(const char *name) { return QStringLiteral(TP_MAIL_TESTS_DIR "/eml/") + QLatin1String(name); }

bool warten(const std::function<bool()> &bis, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!bis() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return bis();
}

// Runs `tun` on the first visible top-level window of type T once one shows (polled from the event
// loop that a modal window runs).
template <class T> void sobaldOffen(const std::function<void(T *)> &tun)
{
    auto *uhr = new QTimer(qApp);
    QObject::connect(uhr, &QTimer::timeout, uhr, [uhr, tun] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                uhr->stop();
                uhr->deleteLater();
                tun(t);
                return;
            }
    });
    uhr->start(50);
}

class Nachrichtenfenster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        testenv::lesefensterVorbereiten(agent, dialoge);
        testenv::lesefensterMenues();
        lesen = new frmLesen(Fenstergroesse::Midi);
        ASSERT_TRUE(lesen->laden());
        panel = new frm_eMail(lesen); // makes the folders and disables the reading window
        for (const QString &o : {Pfad_Posteingang(), Pfad_Versandt()}) {
            QDir(o).removeRecursively();
            QDir().mkpath(o);
        }
        // the older message first by name: the list shows it second
        ablegen("beides.eml", "20261214_100000_1");
        ablegen("rfc2047_latin1.eml", "20261214_110000_2");
        Senden_einrichten();
    }
    void TearDown() override
    {
        liste.reset();
        frmMessages::senden() = {};
        if (frmOptionen::geladen())
            frmOptionen::entladen();
        delete panel;
        testenv::lesefensterAufraeumen(lesen);
    }
    void ablegen(const char *datei, const QString &name)
    {
        QFile::copy(fixture(datei), Pfad_Posteingang() + name + ".eml");
        QFile neu(Pfad_Posteingang() + name + ".new");
        neu.open(QIODevice::WriteOnly);
    }
    // The list with its viewer, as "&Nachrichten" opens it (shown, not modal, so the test goes on).
    void oeffnen()
    {
        liste = std::make_unique<frmMessages>(panel);
        leser = Nachrichtenleser::einbauen(*liste);
        leser->Timer1->stop();
        liste->show();
        ASSERT_TRUE(warten([&] { return !leser->txtSubject->text().isEmpty(); }));
    }
    QStringList gesprochen() const { return agent.requests("peedy", "Speak:") + agent.requests("Girl", "Speak:"); }

    FakeAgentControl agent;
    ScriptedDialoge dialoge;
    frmLesen *lesen = nullptr;
    frm_eMail *panel = nullptr;
    std::unique_ptr<frmMessages> liste;
    Nachrichtenleser *leser = nullptr;
};

} // namespace

// Built at load without showing anything; the first activation shows row 1 and reads it aloud;
// the stored "Sofort" counts at every activation; a rebuild empties the viewer first.
TEST_F(Nachrichtenfenster, ActivationAndRebuild)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "1");
    liste = std::make_unique<frmMessages>(panel);
    leser = Nachrichtenleser::einbauen(*liste);
    EXPECT_EQ(liste->lblCount->text(), "2 Nachricht(en)");
    EXPECT_TRUE(leser->txtFrom->text().isEmpty()) << "nothing shown before the window is";
    EXPECT_TRUE(QFile::exists(Pfad_Posteingang() + "20261214_110000_2.new"));
    agent.clearRequests();

    liste->show();
    ASSERT_TRUE(warten([&] { return !leser->txtSubject->text().isEmpty(); }));
    EXPECT_EQ(leser->txtSubject->text(), u("Ärger über die Straße"));
    EXPECT_TRUE(leser->chkAnsagen->isChecked());
    EXPECT_FALSE(QFile::exists(Pfad_Posteingang() + "20261214_110000_2.new"));
    QTreeWidgetItem *erste = liste->lvwMessages->topLevelItem(0);
    EXPECT_FALSE(erste->font(2).bold());
    EXPECT_EQ(erste->foreground(2).color(), QColor(Qt::blue));
    ASSERT_TRUE(warten([&] { return gesprochen().join('\n').contains(u("Ärger über die Straße")); }))
        << gesprochen().join('\n').toStdString();
    EXPECT_TRUE(gesprochen().join('\n').contains("Von: ")) << gesprochen().join('\n').toStdString();

    // stored "0" meanwhile (the box of another opening): the next activation takes it, shows the
    // message again and reads nothing
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    leser->txtSubject->clear();
    agent.clearRequests();
    liste->aktivieren();
    EXPECT_FALSE(leser->chkAnsagen->isChecked());
    EXPECT_EQ(leser->txtSubject->text(), u("Ärger über die Straße"));
    EXPECT_TRUE(gesprochen().isEmpty()) << gesprochen().join('\n').toStdString();

    // the empty sent folder: the viewer is emptied with the list
    liste->cmbFolder->setCurrentIndex(1);
    liste->Ordnerwechsel();
    EXPECT_EQ(liste->lblCount->text(), "keine Nachrichten");
    for (QLineEdit *e : {leser->txtFrom, leser->txtReplyTo, leser->txtTo, leser->txtSubject})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(leser->txtMessage->toPlainText().isEmpty());
    EXPECT_FALSE(leser->cmdAttSave->isEnabled());
    EXPECT_EQ(leser->oMessage(), nullptr);
    EXPECT_EQ(testenv::readFile(Ansichtsdatei()), "<HTML><HEAD></HEAD><BODY></BODY></HTML>");

    // back to the inbox while the window is visible: row 1 is shown at once; now read, black
    liste->cmbFolder->setCurrentIndex(0);
    liste->Ordnerwechsel();
    EXPECT_EQ(leser->txtSubject->text(), u("Ärger über die Straße"));
    EXPECT_EQ(liste->lvwMessages->topLevelItem(0)->foreground(2).color(), QColor(Qt::black));
    EXPECT_TRUE(liste->lvwMessages->topLevelItem(1)->font(2).bold()) << "row 2 not shown yet";
}

// "Sprachen + Einstellungen" stops speech and shows the options window modally; when it closes it
// is unloaded, the reading window stays disabled under the mail panel, and the list is activated.
TEST_F(Nachrichtenfenster, OptionsFromTheViewer)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    oeffnen();
    ASSERT_FALSE(lesen->isEnabled());
    leser->txtSubject->clear();
    bool modal = false, gezeigt = false;
    sobaldOffen<frmOptionen>([&](frmOptionen *o) {
        gezeigt = true;
        modal = o->isModal() && QApplication::activeModalWidget() == o;
        o->cmdFertig->click();
    });
    leser->CmdCommand[4]->click();
    EXPECT_TRUE(gezeigt);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(frmOptionen::geladen());
    EXPECT_FALSE(lesen->isEnabled()) << "the mail panel keeps the reading window disabled";
    EXPECT_EQ(leser->txtSubject->text(), u("Ärger über die Straße")) << "shown again on activation";

    // without the panel the options' unloading enables the reading window as before
    liste.reset();
    delete panel;
    panel = nullptr;
    lesen->setEnabled(false);
    frmOptionen::instanz();
    frmOptionen::entladen();
    EXPECT_TRUE(lesen->isEnabled());
}

// "&Beantworten" and "&Weiterleiten" open the send window filled from the selected message.
TEST_F(Nachrichtenfenster, ReplyAndForwardFillTheSendWindow)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    oeffnen();
    const struct {
        int zeile;
        bool antwort;
        QString empfaenger, betreff, text;
    } faelle[] = {
        // Reply-To "Antwort Stelle" <antwort@example.org>
        {1, true, "antwort@example.org", "Re: Beides",
         u("ANTWORT ZU FOLGENDER NACHRICHT:\n==========================\nSchöne Grüße")},
        {0, true, "juergen@example.org", u("Re: Ärger über die Straße"),
         u("ANTWORT ZU FOLGENDER NACHRICHT:\n==========================\nGrüße aus München\n")},
        {0, false, "", u("FW: Ärger über die Straße"), u("Grüße aus München\n")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.betreff.toStdString());
        liste->lvwMessages->setCurrentItem(liste->lvwMessages->topLevelItem(f.zeile));
        QString empfaenger, betreff, text;
        bool gezeigt = false;
        sobaldOffen<frmSend>([&](frmSend *s) {
            gezeigt = true;
            empfaenger = s->txtRecipient->text();
            betreff = s->txtSubject->text();
            text = s->txtMessage->toPlainText();
            s->reject();
        });
        (f.antwort ? liste->cmdAntwort : liste->cmdWeiterleiten)->click();
        ASSERT_TRUE(gezeigt);
        EXPECT_EQ(empfaenger, f.empfaenger);
        EXPECT_EQ(betreff, f.betreff);
        EXPECT_EQ(text, f.text);
    }
    EXPECT_TRUE(dialoge.boxen.isEmpty());
}

namespace {
// A key as the window system delivers it: queued, handled when the program gets to it.
void tasteVomSystem(QWidget *w, Qt::Key taste)
{
    QWindow *fenster = w->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(fenster, QEvent::KeyPress,
                                                                                         taste, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(fenster, QEvent::KeyRelease,
                                                                                         taste, Qt::NoModifier);
}
} // namespace

// Click row 1, then Down Down fast: highlight, focus, header boxes and text all on row 3, and
// "&Löschen" asks about that row.
TEST_F(Nachrichtenfenster, FastArrowKeysKeepHighlightAndShownMessageTogether)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    ablegen("nur_text.eml", "20261214_120000_3");
    oeffnen();
    QTreeWidget *l = liste->lvwMessages;
    ASSERT_EQ(l->topLevelItemCount(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste.get()));
    liste->activateWindow();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(0)).center());
    ASSERT_TRUE(warten([&] { return leser->txtSubject->text() == l->topLevelItem(0)->text(2); }));
    l->setFocus();
    for (int versuch = 0; versuch < 3; ++versuch) {
        SCOPED_TRACE(versuch);
        l->setCurrentItem(l->topLevelItem(0));
        QApplication::processEvents();
        tasteVomSystem(l, Qt::Key_Down);
        tasteVomSystem(l, Qt::Key_Down);
        ASSERT_TRUE(warten([&] { return l->currentItem() == l->topLevelItem(2); }, 10000));
        QTest::qWait(200);
        QTreeWidgetItem *dritte = l->topLevelItem(2);
        EXPECT_EQ(l->currentItem(), dritte);
        ASSERT_EQ(l->selectedItems().size(), 1);
        EXPECT_EQ(l->selectedItems().first(), dritte) << "the highlight";
        EXPECT_EQ(leser->txtSubject->text(), dritte->text(2)) << "the shown message";
        EXPECT_EQ(leser->txtFrom->text(), dritte->text(1));
    }
    dialoge.antworte(ui::vbNo);
    liste->cmdDelete->click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].text.contains("---" + leser->txtSubject->text() + "---"))
        << dialoge.boxen[0].text.toStdString();
}

// Printing: the HTML view through the page's print preview (pages drawn), plain text and source
// through the program's own print preview.
TEST_F(Nachrichtenfenster, PrintingFollowsTheView)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    oeffnen();
    leser->optMsgFormat[1]->click();
    ASSERT_TRUE(warten([&] { return leser->browserTag() == "OK"; }));
    int seiten = 0;
    bool gemalt = false;
    sobaldOffen<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
        auto *w = d->findChild<QPrintPreviewWidget *>();
        // the web engine draws the page into the preview when it is ready
        warten([&] { return w && w->pageCount() > 0; }, 30000);
        seiten = w ? w->pageCount() : 0;
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = testenv::tempFolder() + "/seite.pdf";
        drucker.setOutputFileName(pdf);
        web::Seite_drucken(leser->WebBrowser1, &drucker);
        gemalt = QFileInfo(pdf).size() > 1000;
        d->reject();
    });
    leser->CmdCommand[5]->click();
    EXPECT_GE(seiten, 1) << "the page in the web engine's print preview";
    EXPECT_TRUE(gemalt);

    for (int ansicht : {0, 2}) {
        SCOPED_TRACE(ansicht);
        leser->optMsgFormat[ansicht]->click();
        bool eigene = false;
        int eigeneSeiten = 0;
        sobaldOffen<dokumente::frmPrintPreview>([&](dokumente::frmPrintPreview *v) {
            eigene = true;
            eigeneSeiten = v->gemalteSeite(1);
            v->reject();
        });
        leser->CmdCommand[5]->click();
        EXPECT_TRUE(eigene) << "the program's own print preview";
        EXPECT_EQ(eigeneSeiten, 1);
    }
}

// While an attachment is written the list's "Schließen" and the viewer's close are hidden and
// the window does not close; afterwards both are back.
TEST_F(Nachrichtenfenster, SavingAnAttachmentHidesTheCloseButtons)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    ablegen("anlagen.eml", "20261214_120000_3");
    oeffnen();
    liste->lvwMessages->setCurrentItem(liste->lvwMessages->topLevelItem(0));
    ASSERT_TRUE(warten([&] { return leser->cmdAttSave->isEnabled(); }));
    leser->cmbAttachments->setCurrentIndex(1);
    const QString ziel = testenv::tempFolder() + "/anlage.txt";
    QFile::remove(ziel);
    dialoge.antworteText(ziel);
    bool schliessenSichtbar = true, fensterSichtbar = true, leserSchliessen = true;
    QTimer::singleShot(0, liste.get(), [&] {
        schliessenSichtbar = liste->cmdExit->isVisible();
        leserSchliessen = leser->CmdCommand[6]->isVisible();
        QTest::keyClick(liste.get(), Qt::Key_Escape);
        liste->close();
        fensterSichtbar = liste->isVisible();
    });
    leser->cmdAttSave->click();
    EXPECT_FALSE(schliessenSichtbar) << "Schließen hidden during the save";
    EXPECT_FALSE(leserSchliessen);
    EXPECT_TRUE(fensterSichtbar) << "no close while the attachment is written";
    EXPECT_TRUE(QFile::exists(ziel));
    EXPECT_TRUE(liste->cmdExit->isVisible());
    EXPECT_TRUE(leser->CmdCommand[6]->isVisible());
}

// A sender that cannot be parsed is shown and read as the header holds it.
TEST_F(Nachrichtenfenster, MalformedSenderIsShownAndReadAsItStands)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    for (const QString &o : {Pfad_Posteingang()}) {
        QDir(o).removeRecursively();
        QDir().mkpath(o);
    }
    testenv::writeFile(Pfad_Posteingang() + "20261214_100000_1.eml",
                       "From: Kaputt <<@@ >>> x\r\nSubject: Boese\r\nDate: Mon, 14 Dec 2026 10:00:00 +0100\r\n\r\nText\r\n");
    oeffnen();
    EXPECT_EQ(liste->lvwMessages->topLevelItem(0)->text(1), "Kaputt <<@@ >>> x");
    EXPECT_EQ(leser->txtFrom->text(), "Kaputt <<@@ >>> x");
    agent.clearRequests();
    leser->CmdCommand[0]->click();
    ASSERT_TRUE(warten([&] { return gesprochen().join('\n').contains("Von: Kaputt"); }))
        << gesprochen().join('\n').toStdString();
}

// The read buttons follow the text, its selection and the clipboard; button 2 with an empty
// clipboard says so; "&Nachricht sofort ansagen" is stored when clicked and stops speech when off.
TEST_F(Nachrichtenfenster, ReadButtonsClipboardMessageAndAnnounceBox)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    oeffnen();
    QApplication::clipboard()->clear();
    leser->Timer1_Timer();
    EXPECT_FALSE(leser->CmdCommand[0]->isHidden());
    EXPECT_TRUE(leser->CmdCommand[1]->isHidden()) << "nothing selected";
    EXPECT_TRUE(leser->CmdCommand[2]->isHidden()) << "empty clipboard";
    leser->txtMessage->selectAll();
    QApplication::clipboard()->setText(u("Aus der Ablage"));
    leser->Timer1_Timer();
    EXPECT_FALSE(leser->CmdCommand[1]->isHidden());
    EXPECT_FALSE(leser->CmdCommand[2]->isHidden());
    agent.clearRequests();
    leser->CmdCommand[1]->click();
    ASSERT_TRUE(warten([&] { return gesprochen().join('\n').contains(u("Grüße aus München")); }))
        << gesprochen().join('\n').toStdString();
    agent.clearRequests();
    leser->CmdCommand[2]->click();
    ASSERT_TRUE(warten([&] { return gesprochen().join('\n').contains("Aus der Ablage"); }));
    // emptied meanwhile: the message, nothing spoken
    QApplication::clipboard()->clear();
    agent.clearRequests();
    leser->CmdCommand[2]->click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_EQ(dialoge.boxen[0].text, "Die Zwischenablage enthält derzeit keinen Text!");
    EXPECT_EQ(dialoge.boxen[0].titel, "Hinweis!");
    EXPECT_TRUE(gesprochen().isEmpty());
    // the text emptied: buttons 0 to 2 hidden
    leser->txtMessage->clear();
    leser->Timer1_Timer();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(leser->CmdCommand[i]->isHidden()) << i;

    // "&Nachricht sofort ansagen" clicked: stored; off stops all speech
    QTest::mouseClick(leser->chkAnsagen, Qt::LeftButton, {}, QPoint(8, leser->chkAnsagen->height() / 2));
    EXPECT_TRUE(leser->chkAnsagen->isChecked());
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Ansage", "Sofort"), "1");
    agent.clearRequests();
    QTest::mouseClick(leser->chkAnsagen, Qt::LeftButton, {}, QPoint(8, leser->chkAnsagen->height() / 2));
    EXPECT_FALSE(leser->chkAnsagen->isChecked());
    EXPECT_EQ(SettingsStore::Read("TormandPRO", "Ansage", "Sofort"), "0");
    EXPECT_TRUE(agent.requests("peedy").contains("StopAll") || agent.requests("Girl").contains("StopAll"));
}

// A 300-character attachment name keeps its extension (the save dialog offers its type) and the
// attachment list stays within the window.
TEST_F(Nachrichtenfenster, LongAttachmentNameKeepsItsExtensionAndTheListItsWidth)
{
    SettingsStore::Write("TormandPRO", "Ansage", "Sofort", "0");
    QDir(Pfad_Posteingang()).removeRecursively();
    QDir().mkpath(Pfad_Posteingang());
    const QByteArray name = QByteArray(296, 'n') + ".txt";
    testenv::writeFile(Pfad_Posteingang() + "20261214_100000_1.eml",
                       "From: a@example.org\r\nSubject: Lang\r\nMIME-Version: 1.0\r\n"
                       "Content-Type: multipart/mixed; boundary=\"g\"\r\n\r\n--g\r\nContent-Type: text/plain\r\n\r\nText\r\n"
                       "--g\r\nContent-Type: text/plain\r\nContent-Disposition: attachment;\r\n filename*0=\""
                           + name.left(100) + "\";\r\n filename*1=\"" + name.mid(100, 100) + "\";\r\n filename*2=\""
                           + name.mid(200) + "\"\r\n\r\nklein\r\n--g--\r\n");
    oeffnen();
    ASSERT_TRUE(leser->cmdAttSave->isEnabled());
    EXPECT_TRUE(leser->cmbAttachments->itemData(0, Qt::ToolTipRole).toString().contains(".txt ("));
    EXPECT_LE(leser->cmbAttachments->fontMetrics().horizontalAdvance(leser->cmbAttachments->itemText(0)), 400);
    EXPECT_LE(leser->cmbAttachments->sizeHint().width(), 500);
    EXPECT_LE(leser->cmbAttachments->view()->sizeHintForColumn(0), 500);

    // the list opened with the mouse stays inside the window, the name shortened in its middle
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste.get()));
    QComboBox *box = leser->cmbAttachments;
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QWidget *popup = box->view()->window();
    ASSERT_TRUE(warten([&] { return popup->isVisible(); }));
    const QRect fenster(liste->mapToGlobal(QPoint(0, 0)), liste->size());
    EXPECT_LE(popup->geometry().right(), fenster.right())
        << "list " << popup->geometry().right() << ", window " << fenster.right();
    EXPECT_GE(popup->geometry().left(), fenster.left());
    EXPECT_EQ(box->view()->textElideMode(), Qt::ElideMiddle);
    testenv::schirmbild("anlagen");
    box->hidePopup();
    dialoge.antworteAbbrechen();
    leser->cmdAttSave->click();
    ASSERT_EQ(dialoge.boxen.size(), 1);
    EXPECT_TRUE(dialoge.boxen[0].datei.dateiname.endsWith(".txt")) << dialoge.boxen[0].datei.dateiname.toStdString();
    EXPECT_LE(dialoge.boxen[0].datei.dateiname.size(), 200);
    EXPECT_TRUE(dialoge.boxen[0].datei.filter.startsWith("txt-Datei")) << dialoge.boxen[0].datei.filter.toStdString();
}
