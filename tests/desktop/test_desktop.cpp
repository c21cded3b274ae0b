// Windows as users meet them on a desktop with a window manager (Xvfb with openbox, started by the
// test script): which window comes up in front of which, and where the recorder is placed with
// its frame. Each case runs in a child process on that display.
#include "common/windows/frmInfo.h"
#include "common/windows/frmLaudatio.h"
#include "common/windows/frmTip.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MciGeraet.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Dialoge.h"
#include "platform/ui/InteraktiveDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "platform/ui/ScriptedDialoge.h"
#include "recorder/Steuerung.h"
#include "recorder/frmTormandRecorder.h"
#include "mail/frmMailKonten.h"
#include "mail/frmTrennen.h"
#include "reading/clipboard/frmSofortlesen.h"
#include "web/FrmBookmarks.h"
#include "settings/frmFarben.h"
#include "settings/frmOptionen.h"
#include "support/LesefensterTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>

using agent::FakeAgentControl;
using agent::setAgentControl;

using optionen::frmFarben;
using optionen::frmOptionen;

using lesen::Fenstergroesse;
using lesen::Lesefenster_Menues;
using lesen::Lesefenster_oeffnen;
using lesen::frmLesen;

using audio::FakeAudioBackend;
using audio::MciGeraet;

using einstellungsspeicher::SettingsStore;

using gemeinsam::frmInfo;
using gemeinsam::frmLaudatio;
using gemeinsam::frmTip;

using ui::InteraktiveDialoge;
using ui::ScriptedDialoge;
using ui::setDialoge;

namespace {

bool imKind() { return !qEnvironmentVariableIsEmpty("TP_DESKTOP_KIND"); }

// The window manager's stacking order of the program's windows, bottom first.
QList<WId> stapel()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(5000);
    QList<WId> l;
    const QString aus = QString::fromLatin1(p.readAllStandardOutput());
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(aus); it.hasNext();)
        l << it.next().captured().toULongLong(nullptr, 16);
    return l;
}

// Process ids of running programs with this executable.
QList<qint64> laufende(const QString &programm)
{
    QList<qint64> l;
    const QString ziel = QFileInfo(programm).canonicalFilePath();
    for (const QString &d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = d.toLongLong(&ok);
        if (ok && QFileInfo(QStringLiteral("/proc/") + d + QStringLiteral("/exe")).canonicalFilePath() == ziel)
            l << pid;
    }
    return l;
}

// The desktop's windows of a process (by _NET_WM_PID).
QList<WId> fensterVon(qint64 pid)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    p.waitForFinished(5000);
    QList<WId> l;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(QString::fromLatin1(p.readAllStandardOutput())); it.hasNext();) {
        const QString w = it.next().captured();
        QProcess q;
        q.start(QStringLiteral("xprop"), {QStringLiteral("-id"), w, QStringLiteral("_NET_WM_PID")});
        q.waitForFinished(5000);
        if (QString::fromLatin1(q.readAllStandardOutput()).trimmed().endsWith(QStringLiteral("= ") + QString::number(pid)))
            l << w.toULongLong(nullptr, 16);
    }
    return l;
}

// Waits until the window manager has the window above the other one.
bool davor(QWidget *oben, QWidget *unten)
{
    return QTest::qWaitFor([&] {
        const QList<WId> s = stapel();
        const qsizetype o = s.indexOf(oben->winId()), u = s.indexOf(unten->winId());
        return o >= 0 && u >= 0 && o > u;
    }, 3000);
}

template<class T> QWidget *sichtbar()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<T *>(w) && w->isVisible())
            return w;
    return nullptr;
}

// The reading window as the program opens it, maximised, over the recording characters.
struct Lesefenster {
    FakeAgentControl agent;
    ScriptedDialoge skript;
    InteraktiveDialoge echt;
    QPointer<frmLesen> fenster;

    explicit Lesefenster(bool tippsBeimStart)
    {
        testenv::lesefensterVorbereiten(agent, skript);
        testenv::lesefensterMenues();
        SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", tippsBeimStart ? "1" : "0");
        QFile::copy(QStringLiteral(TP_BIN_DIR "/TIPOFDAY.TXT"), testenv::programFolder() + "TIPOFDAY.TXT");
        // the real colour dialog (its boxes are answered by the test)
        setDialoge(&echt);
        fenster = Lesefenster_oeffnen(Fenstergroesse::Maxi);
    }
    ~Lesefenster()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmInfo *>(w) || qobject_cast<frmTip *>(w) || qobject_cast<frmLaudatio *>(w))
                w->close();
        if (frmFarben::geladen())
            frmFarben::entladen();
        // closing saves the text: through the scripted dialogs again
        setDialoge(&skript);
        delete fenster.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmLesen::dienste() = {};
        setAgentControl(nullptr);
    }
    QAction *menue(const char *name) const { return Lesefenster_Menues::von(*fenster)->punkt(QLatin1String(name)); }
};

} // namespace

// A recorder window over a fake sound device.
struct Recorder {
    std::shared_ptr<FakeAudioBackend> fake = std::make_shared<FakeAudioBackend>();
    MciGeraet g{fake};
    ScriptedDialoge d;
    recorder::Steuerung s{g};
    recorder::frmTormandRecorder fenster{s, false};
};

// ---- in the child, on the display with the window manager ----------------------------------

TEST(DesktopKind, DISABLED_TipAtStartInFrontOfTheMaximisedReadingWindow)
{
    if (!imKind())
        GTEST_SKIP();
    Lesefenster l(true);
    ASSERT_TRUE(l.fenster);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.fenster));
    frmTip *tip = frmTip::offen();
    ASSERT_NE(tip, nullptr) << "tips at start are on";
    EXPECT_TRUE(davor(tip, l.fenster)) << "the tip of the day is seen";
    EXPECT_TRUE(QTest::qWaitForWindowActive(tip));
}

TEST(DesktopKind, DISABLED_DialogsFromTheMenusInFrontOfTheReadingWindow)
{
    if (!imKind())
        GTEST_SKIP();
    Lesefenster l(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.fenster));
    // each window of the menus over the maximised reading window
    struct Fall { const char *menue; std::function<QWidget *()> fenster; };
    const Fall faelle[] = {
        {"mnuOptionen", [] { return static_cast<QWidget *>(&frmOptionen::instanz()); }},
        {"mnuFarben", [] { return static_cast<QWidget *>(&frmFarben::instanz()); }},
        {"mnuTipps", [] { return static_cast<QWidget *>(frmTip::offen()); }},
        {"mnuLaudatio", [] { return sichtbar<frmLaudatio>(); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.menue);
        l.fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(l.fenster));
        l.menue(f.menue)->trigger();
        QWidget *w = f.fenster();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(davor(w, l.fenster));
        w->hide();
    }
    // the about box is modal: looked at while it is open
    bool gesehen = false;
    QTimer::singleShot(0, [&] {
        frmInfo *info = frmInfo::offen();
        if (info && QTest::qWaitForWindowExposed(info))
            gesehen = davor(info, l.fenster);
        if (info)
            info->close();
    });
    l.menue("mnuInfo")->trigger();
    EXPECT_TRUE(gesehen) << "the about box in front";
}

TEST(DesktopKind, DISABLED_ColourDialogStaysInFrontAfterAColourIsChosen)
{
    if (!imKind())
        GTEST_SKIP();
    Lesefenster l(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.fenster));
    l.menue("mnuFarben")->trigger();
    frmFarben &farben = frmFarben::instanz();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&farben));
    ASSERT_TRUE(davor(&farben, l.fenster));

    // the colour dialog comes up in front of the colour window; a colour is chosen
    bool davorGesehen = false;
    QTimer::singleShot(0, [&] {
        QColorDialog *d = nullptr;
        (void)QTest::qWaitFor([&] { return (d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())); }, 5000);
        if (!d)
            return;
        (void)QTest::qWaitForWindowExposed(d);
        davorGesehen = davor(d, &farben);
        d->setCurrentColor(QColor(0x12, 0x34, 0x56));
        d->accept();
    });
    farben.cmdHintergrundLaufwerkauswahl->click();
    EXPECT_TRUE(davorGesehen);
    EXPECT_EQ(frmFarben::hintergrund(farben.lblLaufwerkauswahl), QColor(0x12, 0x34, 0x56));

    // afterwards the colour window is still in front and has the focus
    EXPECT_TRUE(farben.isVisible());
    EXPECT_TRUE(davor(&farben, l.fenster));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&farben));
}

TEST(DesktopKind, DISABLED_RecorderFullyOnScreenWhateverIsStored)
{
    if (!imKind())
        GTEST_SKIP();
    // stored Top and Left in twips
    struct Fall { const char *top, *left; };
    const Fall faelle[] = {{"-300", "-15"}, {"0", "0"}, {"-99999", "-99999"}, {"60000", "90000"}, {"1500", "3000"}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.top) + "/" + f.left);
        testenv::clearSettings();
        SettingsStore::Write("TormandPRO-Recorder", "StartUp", "Top", f.top);
        SettingsStore::Write("TormandPRO-Recorder", "StartUp", "Left", f.left);
        Recorder r;
        recorder::frmTormandRecorder &fenster = r.fenster;
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        const QRect flaeche = fenster.screen()->availableGeometry();
        // the frame with its title bar comes in a moment; then the whole of it is on the screen
        // (the frame's sides may be known before its title bar, so wait for the title bar itself)
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return fenster.geometry().top() > fenster.frameGeometry().top() && flaeche.contains(fenster.frameGeometry());
        }, 8000)) << "frame " << fenster.frameGeometry().x() << "," << fenster.frameGeometry().y() << " "
                  << fenster.frameGeometry().width() << "x" << fenster.frameGeometry().height();
        EXPECT_GT(fenster.geometry().top(), fenster.frameGeometry().top()) << "a title bar above the window";
        if (QByteArray(f.top) == "1500") {
            // a stored place on the screen is kept
            EXPECT_TRUE(QTest::qWaitFor([&] { return fenster.frameGeometry().topLeft() == QPoint(200, 100); }, 3000))
                << fenster.frameGeometry().x() << "," << fenster.frameGeometry().y();
            // and is stored as it came, so that the window does not creep from start to start
            fenster.close();
            EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "Top"), "1500");
            EXPECT_EQ(SettingsStore::Read("TormandPRO-Recorder", "StartUp", "Left"), "3000");
        }
    }
}

// "Audioeigenschaften" opens the sound server's control panel as a window on the desktop.
TEST(DesktopKind, DISABLED_AudioButtonOpensTheSoundServersPanel)
{
    if (!imKind())
        GTEST_SKIP();
    Recorder r;
    recorder::frmTormandRecorder &fenster = r.fenster;
    ScriptedDialoge &d = r.d;
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
    ASSERT_FALSE(programm.isEmpty()) << "pavucontrol is installed by scripts/setup.sh";
    const QList<qint64> vorher = laufende(programm);
    fenster.cmdAudio->click();
    EXPECT_TRUE(d.meldungsTexte().isEmpty()) << d.meldungsTexte().join('|').toStdString();
    QList<qint64> neu;
    bool fensterDa = false;
    (void)QTest::qWaitFor([&] {
        neu.clear();
        for (qint64 p : laufende(programm))
            if (!vorher.contains(p))
                neu << p;
        for (qint64 p : neu)
            fensterDa = fensterDa || !fensterVon(p).isEmpty();
        return fensterDa;
    }, 15000);
    EXPECT_EQ(neu.size(), 1);
    EXPECT_TRUE(fensterDa) << "the panel's window is on the desktop";
    // the panel started here ends here
    for (qint64 p : neu)
        ::kill(pid_t(p), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return laufende(programm).size() <= vorher.size(); }, 5000));
}

// The fixed windows ask the window manager for a title bar with a close button only: no minimise,
// no maximise (the Motif hints), and the window manager allows no maximising (their size is fixed).
// With TP_SCREENSHOT_DIR set each is photographed there.
TEST(DesktopKind, DISABLED_FixedWindowsAskForNoMinimiseOrMaximise)
{
    if (!imKind())
        GTEST_SKIP();
    Lesefenster l(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(l.fenster));
    auto xprop = [](QWidget *w, const char *eigenschaft) {
        QProcess p;
        p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QLatin1String(eigenschaft)});
        p.waitForFinished(5000);
        return QString::fromLatin1(p.readAllStandardOutput());
    };
    const QString fotos = qEnvironmentVariable("TP_SCREENSHOT_DIR");
    struct Fall { const char *name; std::function<QWidget *()> oeffnen; };
    const Fall faelle[] = {
        {"optionen", [&] { l.menue("mnuOptionen")->trigger(); return static_cast<QWidget *>(&frmOptionen::instanz()); }},
        {"farben", [&] { l.menue("mnuFarben")->trigger(); return static_cast<QWidget *>(&frmFarben::instanz()); }},
        {"tipps", [&] { l.menue("mnuTipps")->trigger(); return static_cast<QWidget *>(frmTip::offen()); }},
        {"laudatio", [&] { l.menue("mnuLaudatio")->trigger(); return sichtbar<frmLaudatio>(); }},
        {"sofortlesen", [&] { l.menue("mnuSofortlesen")->trigger(); return sichtbar<lesen::frmSofortlesen>(); }},
        {"konten", [] { auto *w = new mail::frmMailKonten; w->setAttribute(Qt::WA_DeleteOnClose); w->show(); return static_cast<QWidget *>(w); }},
        {"trennen", [] { auto *w = new mail::frmTrennen; w->setAttribute(Qt::WA_DeleteOnClose); w->show(); return static_cast<QWidget *>(w); }},
        {"favoriten", [] { auto *w = new web::FrmBookmarks(nullptr, [](const QUrl &) {}); w->setAttribute(Qt::WA_DeleteOnClose); w->show(); return static_cast<QWidget *>(w); }},
    };
    static const QRegularExpression werte(QStringLiteral("=\\s*(0x[0-9a-f]+),\\s*(0x[0-9a-f]+),\\s*(0x[0-9a-f]+)"));
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget *w = f.oeffnen();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QRegularExpressionMatch m = werte.match(xprop(w, "_MOTIF_WM_HINTS"));
        ASSERT_TRUE(m.hasMatch()) << xprop(w, "_MOTIF_WM_HINTS").toStdString();
        const uint funktionen = m.captured(2).toUInt(nullptr, 16), dekor = m.captured(3).toUInt(nullptr, 16);
        EXPECT_EQ(funktionen & (1u | 8u | 16u), 0u) << "minimise or maximise asked for: " << funktionen;
        EXPECT_EQ(dekor & (1u | 32u | 64u), 0u) << "minimise or maximise buttons asked for: " << dekor;
        EXPECT_TRUE(QTest::qWaitFor([&] { return xprop(w, "_NET_WM_ALLOWED_ACTIONS").contains("_NET_WM_ACTION_CLOSE"); }, 3000));
        EXPECT_FALSE(xprop(w, "_NET_WM_ALLOWED_ACTIONS").contains("MAXIMIZE")) << "the window manager may maximise it";
        if (!fotos.isEmpty()) {
            QTest::qWait(300);
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                         fotos + QLatin1Char('/') + QLatin1String(f.name) + QStringLiteral(".png")});
        }
        w->close();
        QTest::qWait(50);
    }
}

// ---- in the test run ----------------------------------------------------------------------

namespace {
void imKindLaufen(const char *fall)
{
    const QString display = qEnvironmentVariable("TP_XVFB_WM_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no display with a window manager (TP_XVFB_WM_DISPLAY; run with scripts/test-env.sh)";
    const testenv::KindLauf l = testenv::imKindAufDisplay(
        display, QStringLiteral("DesktopKind.DISABLED_") + QLatin1String(fall), "TP_DESKTOP_KIND", 120000);
    EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();
    EXPECT_TRUE(l.ausgabe.contains("[  PASSED  ] 1 test")) << l.ausgabe.toStdString();
}
} // namespace

TEST(Desktop, TipAtStartInFrontOfTheMaximisedReadingWindow) { imKindLaufen("TipAtStartInFrontOfTheMaximisedReadingWindow"); }
TEST(Desktop, DialogsFromTheMenusInFrontOfTheReadingWindow) { imKindLaufen("DialogsFromTheMenusInFrontOfTheReadingWindow"); }
TEST(Desktop, ColourDialogStaysInFrontAfterAColourIsChosen) { imKindLaufen("ColourDialogStaysInFrontAfterAColourIsChosen"); }
TEST(Desktop, RecorderFullyOnScreenWhateverIsStored) { imKindLaufen("RecorderFullyOnScreenWhateverIsStored"); }
TEST(Desktop, FixedWindowsAskForNoMinimiseOrMaximise) { imKindLaufen("FixedWindowsAskForNoMinimiseOrMaximise"); }
TEST(Desktop, AudioButtonOpensTheSoundServersPanel)
{
    if (qEnvironmentVariableIsEmpty("TP_PULSE"))
        GTEST_SKIP() << "no sound server (run with scripts/test-env.sh)";
    imKindLaufen("AudioButtonOpensTheSoundServersPanel");
}
