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
