/*
 * Exercises the first installation, the repair, the start-up component check and the language
 * check. It uses a scripted component backend and a dialog stub that records message boxes instead
 * of showing them. TestBackend models installed files as a lower-case path set and packages as a
 * name set. Running a package records its name and succeeds only when the package exists and is
 * not marked to fail. Key "23" holds the state the tests read back: "2" after full success, "1"
 * after a partial repair and "0" after a failed first start. A second fixture runs the espeak-ng
 * based Linux backend against a temporary character folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>

#include "platform/ui/ScriptedDialoge.h"
#include "settings/Installation.h"
#include "settings/OptionenKeys.h"
#include "settings/Sprachen.h"
#include "settings/frmOptionen.h"
#include "support/TestEnv.h"

using optionen::Erstinstallation;
using optionen::Kernpaket;
using optionen::Kernpakete;
using optionen::KomponentenBackend;
using optionen::Komponenten_pruefen;
using optionen::LinuxKomponenten;
namespace Optionen = optionen::Optionen;
using optionen::Reparatur;
using optionen::Shell_und_warten;
using optionen::SprachAnzahl;
using optionen::Sprache;
using optionen::Sprachen;
using optionen::Sprachen_pruefen;
using optionen::frmOptionen;
using optionen::setInstallationsMeldung;
using optionen::setKomponenten;

using ui::ScriptedDialoge;
using ui::vbCritical;
using ui::vbInformation;

namespace {

// Components as a set of installed files and available packages; running a package installs
// what it stands for unless it is told to fail.
class TestBackend : public KomponentenBackend
{
public:
    // Installed file paths, stored lower-case so that lookups ignore case.
    QSet<QString> dateien;
    QSet<QString> pakete;
    // Packages that exist but report failure when run.
    QSet<QString> scheitern;
    // Every package run, in order, compared in full against kAlleLaeufe.
    QStringList gelaufen;
    // Tests set this to "Windows 95" to have packages flagged nichtAufWindows95 left out.
    QString os = "Debian GNU/Linux 12 (bookworm)";

    bool dateiInstalliert(const QString &d) override { return dateien.contains(d.toLower()); }
    bool paketVorhanden(const QString &n) override { return pakete.contains(n); }
    bool paketAusfuehren(const QString &n) override
    {
        gelaufen << n;
        return pakete.contains(n) && !scheitern.contains(n);
    }
    QString betriebssystem() override { return os; }

    // Makes every core package, and every language's engine file, agent file and packages,
    // present.
    void allesDa()
    {
        int n = 0;
        const Kernpaket *k = Kernpakete(&n);
        for (int i = 0; i < n; ++i) {
            pakete << k[i].name;
            dateien << QString::fromLatin1(k[i].datei).toLower();
        }
        for (int i = 0; i < SprachAnzahl; ++i) {
            const Sprache &s = Sprachen()[i];
            dateien << QString::fromLatin1(s.engineDatei).toLower();
            // Some languages have an empty agent file name, and that name is not added.
            if (*s.agentDatei)
                dateien << QString::fromLatin1(s.agentDatei).toLower();
            for (const QString &p : s.pakete)
                pakete << p;
        }
    }
};

// The full run order on a complete machine, 21 runs in all. The German engine package lhttsged
// appears twice.
const QStringList kAlleLaeufe = {
    "tv_enua", "lhttsged", "msagent", "Vrgirl", "peedy", "spchapi", "lhttsged", "agtx0407",
    "lhttsptb", "AgtX0416", "AgtX0413", "lhttsdun", "agtx0410", "lhttsiti", "AgtX0C0A", "lhttsspe",
    "AgtX040C", "lhttsfrf", "AgtX0419", "lhttsrur", "lhttseng"};

} // namespace

class InstallationTest : public ::testing::Test
{
protected:
    TestBackend backend;
    ScriptedDialoge dialoge;
    void SetUp() override
    {
        testenv::clearSettings();
        // Installs the test backend as the global component source. TearDown clears it so that
        // later tests do not use a destroyed object.
        setKomponenten(&backend);
        setInstallationsMeldung({});
    }
    void TearDown() override { setKomponenten(nullptr); }
    // Flattens the recorded boxes to "title | text" for whole-string comparisons.
    QStringList boxen() const
    {
        QStringList l;
        for (const auto &b : dialoge.boxen)
            l << b.titel + " | " + b.text;
        return l;
    }
};

TEST_F(InstallationTest, FirstStartWithEverythingRunsAllPackagesWithoutABox)
{
    backend.allesDa();
    Erstinstallation();
    EXPECT_EQ(backend.gelaufen, kAlleLaeufe);
    // Full success leaves "23" at "2" and shows no box.
    EXPECT_EQ(Optionen::Lesen("23"), "2");
    EXPECT_TRUE(dialoge.boxen.empty());
    backend.gelaufen.clear();
    Erstinstallation();                     // "23" above 0: nothing more
    EXPECT_TRUE(backend.gelaufen.isEmpty());
}

TEST_F(InstallationTest, OnWindows95TheRussianPackagesAreLeftOut)
{
    backend.allesDa();
    // With this OS string two runs are left out, among them lhttsrur, so 21 runs become 19.
    backend.os = "Windows 95";
    Erstinstallation();
    EXPECT_EQ(backend.gelaufen.size(), 19);
    EXPECT_FALSE(backend.gelaufen.contains("lhttsrur"));
    EXPECT_EQ(Optionen::Lesen("23"), "2");
}

TEST_F(InstallationTest, MissingCorePackageGivesItsBoxTwiceForTheGermanEngineAndTheErrorBox)
{
    backend.allesDa();
    // The German engine package is in the run order twice, so its missing-package box appears
    // twice before the error box.
    backend.pakete.remove("lhttsged");
    Erstinstallation();
    const QString fehlt = "Installationspaket fehlt | lhttsged.exe  ---  wurde nicht gefunden!";
    const QStringList b = boxen();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0], fehlt);
    EXPECT_EQ(b[1], fehlt);
    EXPECT_TRUE(b[2].startsWith("Fehler bei der Initialisierung | Leider ist keine Initialisierung "
                                "bzw. Reparatur möglich. \nWichtige Installationspakete fehlen oder "
                                "sind beschädigt.\nBeachten Sie das TormandPRO sich dazu in dem \n"
                                "ursprünglichen Programm - Verzeichnis befinden muß.\n\n"
                                "Andernfalls installieren Sie TormandPRO bitte erneut!"))
        << b[2].toStdString();
    for (const auto &box : dialoge.boxen)
        EXPECT_EQ(box.symbol, vbCritical);
    // A failed first start leaves "23" at "0", and the language packages after the failure do not
    // run.
    EXPECT_EQ(Optionen::Lesen("23"), "0");
    EXPECT_FALSE(backend.gelaufen.contains("lhttsptb")); // no language packages
}

TEST_F(InstallationTest, RepairReportsWhatReallyHappened)
{
    struct Fall
    {
        const char *name;
        std::function<void(TestBackend &)> machen;
        QString box;       // empty: only the installation's own boxes
        // The expected "23" afterwards, read with an empty default.
        QString stand;
    };
    const Fall faelle[] = {
        {"alles da", [](TestBackend &) {},
         "Erfolgsmeldung | Die Reparatur wurde erfolgreich abgeschlossen!", "2"},
        {"eine Sprache scheitert", [](TestBackend &b) { b.scheitern << "lhttsfrf"; },
         "Statusmeldung | Die Reparatur war nur teilweise erfolgreich, einige Module fehlen oder sind "
         "beschädigt!Wenn Sie die zusätzlichen Sprachen benötigen, installieren Sie TormandPRO neu!",
         "1"},
        {"Engine scheitert", [](TestBackend &b) { b.scheitern << "tv_enua"; },
         "Fehler bei der Initialisierung", ""},
        {"Figur fehlt", [](TestBackend &b) { b.pakete.remove("peedy"); },
         "Fehler bei der Initialisierung", ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        testenv::clearSettings();
        // Each case starts as an installed machine with "23" at "2" and a fresh backend.
        Optionen::Schreiben("23", "2");
        backend = TestBackend();
        backend.allesDa();
        f.machen(backend);
        dialoge.boxen.clear();
        Reparatur();
        const QStringList b = boxen();
        ASSERT_FALSE(b.isEmpty());
        // Only the last box is checked, because any missing-package boxes come before it.
        EXPECT_TRUE(b.last().startsWith(f.box)) << b.last().toStdString();
        if (f.box.startsWith("Erfolg") || f.box.startsWith("Status")) {
            EXPECT_EQ(dialoge.boxen.last().symbol, vbInformation);
        }
        // In the failure cases the read yields the empty default, so the "2" written above is
        // gone.
        EXPECT_EQ(Optionen::Lesen("23", ""), f.stand);
    }
}

TEST_F(InstallationTest, StartCheckRunsOnlyWhatIsMissing)
{
    backend.allesDa();
    // With everything present the check runs nothing.
    Komponenten_pruefen();
    EXPECT_TRUE(backend.gelaufen.isEmpty());

    // The runs below show that the missing AGT040C.dll makes both AgtX040C and lhttsfrf run. The
    // missing character makes peedy run. The English engine file is missing too, but its package
    // is absent, so nothing runs for it.
    backend.dateien.remove(QString("\\Msagent\\Intl\\AGT040C.dll").toLower());
    backend.dateien.remove(QString("\\MSAGENT\\CHARS\\peedy.acs").toLower());
    backend.dateien.remove(QString("\\LHSP\\Ttsengwr.dll").toLower());
    backend.pakete.remove("lhttseng");     // not in the program folder: skipped
    Komponenten_pruefen();
    // The character runs first, then the language packages. No box appears even though the English
    // engine cannot be restored.
    EXPECT_EQ(backend.gelaufen, QStringList({"peedy", "AgtX040C", "lhttsfrf"}));
    EXPECT_TRUE(dialoge.boxen.empty());

    backend.gelaufen.clear();
    backend.dateien.remove(QString("\\LHSP\\Ttsrurwr.dll").toLower());
    // The Russian engine file is missing, but with this OS string its package is skipped.
    backend.os = "Windows 95";
    Komponenten_pruefen();
    EXPECT_FALSE(backend.gelaufen.contains("lhttsrur"));
}

TEST_F(InstallationTest, LanguagesWithoutEngineAreDisabledGermanNever)
{
    // One flag per language. German stays enabled even though the empty backend has no engine file
    // for it.
    bool v[9];
    Sprachen_pruefen(v);
    for (int i = 0; i < SprachAnzahl; ++i)
        EXPECT_EQ(v[i], i == 0) << i;
    backend.allesDa();
    backend.dateien.remove(QString("\\LHSP\\Ttsitiwr.dll").toLower());
    frmOptionen &opt = frmOptionen::instanz();
    // Sprachen_abfragen enables each radio button from the same check, so the missing Italian
    // engine disables Italian.
    opt.Sprachen_abfragen();
    EXPECT_FALSE(opt.optItalienisch->isEnabled());
    EXPECT_TRUE(opt.optRussisch->isEnabled());
    // This fixture does not unload the dialog in TearDown, so the test unloads it here.
    frmOptionen::entladen();
}

// The real backend on this machine: espeak-ng voices and the character files.
class LinuxKomponentenTest : public ::testing::Test
{
protected:
    ScriptedDialoge dialoge;
    QString ordner;
    void SetUp() override
    {
        testenv::clearSettings();
        ordner = testenv::tempFolder() + "figuren/";
        QDir(ordner).removeRecursively();
        QDir().mkpath(ordner);
    }
    void TearDown() override
    {
        setKomponenten(nullptr);
    }
};

TEST_F(LinuxKomponentenTest, HealthyMachineEndsTheFirstStartAtTwoAndRecreatesCharacters)
{
    // Requires espeak-ng with a German voice on the machine.
    ASSERT_TRUE(LinuxKomponenten::espeakHatSprache("de"));
    // The built-in copy of a character file. It is empty when the build has none, and then the
    // test is skipped.
    const QByteArray girl = LinuxKomponenten::eingebauteFigur("Vrgirl.acs");
    if (girl.isEmpty())
        GTEST_SKIP() << "no built-in character files";
    // The backend is rooted at the temporary folder, which starts empty, so the characters are
    // missing while the engine and agent files report present.
    LinuxKomponenten b(ordner);
    setKomponenten(&b);
    EXPECT_FALSE(b.dateiInstalliert("\\MSAGENT\\CHARS\\peedy.acs"));
    EXPECT_TRUE(b.dateiInstalliert("\\LHSP\\ttsGEDwr.dll"));
    EXPECT_TRUE(b.dateiInstalliert("\\Msagent\\Intl\\AGT040C.dll"));
    // The first start writes the built-in characters into the folder.
    Erstinstallation();
    EXPECT_TRUE(dialoge.boxen.empty());
    EXPECT_EQ(Optionen::Lesen("23"), "2");
    QFile f(ordner + "Vrgirl.acs");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), girl);
    EXPECT_TRUE(b.dateiInstalliert("\\MSAGENT\\CHARS\\peedy.acs"));
    f.close();

    // A damaged character file is written anew by the start-up check.
    QFile kaputt(ordner + "peedy.acs");
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kaputt.write("kein Sprecher");
    kaputt.close();
    // Any content other than the built-in copy counts as not installed.
    EXPECT_FALSE(b.dateiInstalliert("\\MSAGENT\\CHARS\\peedy.acs"));
    // The check writes the character again from the built-in copy.
    Komponenten_pruefen();
    EXPECT_TRUE(b.dateiInstalliert("\\MSAGENT\\CHARS\\peedy.acs"));
    bool v[9];
    Sprachen_pruefen(v);
    for (int i = 0; i < SprachAnzahl; ++i)
        EXPECT_TRUE(v[i]) << i;
}

TEST_F(LinuxKomponentenTest, CharacterWithoutBuiltInCopyIsReportedMissing)
{
    // The loader returns no bytes for peedy.acs and placeholder bytes for every other file. The
    // missing character is reported under the package name peedy.exe.
    LinuxKomponenten b(ordner, [](const QString &d) { return d == "peedy.acs" ? QByteArray() : QByteArray("x"); });
    setKomponenten(&b);
    Erstinstallation();
    // Two boxes: the missing-package box and the error box.
    ASSERT_EQ(dialoge.boxen.size(), 2u);
    EXPECT_EQ(dialoge.boxen[0].text, "peedy.exe  ---  wurde nicht gefunden!");
    EXPECT_EQ(Optionen::Lesen("23"), "0");
}

TEST(ShellUndWarten, ReportsFailureAndTimeLimit)
{
    // The exit status decides the result, and a program that does not exist also fails.
    EXPECT_TRUE(Shell_und_warten("/bin/true", {}));
    EXPECT_FALSE(Shell_und_warten("/bin/false", {}));
    EXPECT_FALSE(Shell_und_warten("/gibt/es/nicht.exe", {"/Q:A"}));
    // The third argument is a time limit in milliseconds. sleep 5 outlasts 200 ms and counts as
    // failure.
    EXPECT_FALSE(Shell_und_warten("/bin/sleep", {"5"}, 200));
}
