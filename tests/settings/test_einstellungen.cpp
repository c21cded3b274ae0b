/*
 * Tests save, load, font setting and text recolouring of the settings against `FakeFenster`.
 * Options live under numbered string keys, read and written through `Optionen`. The text goes to
 * the file at `DuvoDUV_Pfad()`. Each test either writes keys and calls a load, or saves and checks
 * the keys and files that result.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include "FakeFenster.h"
#include "common/AppPfad.h"
#include "platform/settings/SettingsStore.h"
#include "settings/OptionenKeys.h"
#include "settings/frmFarben.h"
#include "settings/frmOptionen.h"
#include "support/TestEnv.h"
#include "support/VollerDatentraeger.h"

#include <QScopeGuard>

using optionen::DuvoDUV_Pfad;
using optionen::Einstellungen_laden;
using optionen::Fontset_aufrufen;
using optionen::MyColor;
namespace Optionen = optionen::Optionen;
using optionen::Speichern_der_Einstellungen;
using optionen::frmFarben;
using optionen::frmOptionen;

using gemeinsam::AppPfad;

using ui::FarbeAusWert;

// Before each test the store is emptied, both dialogs are unloaded, the saved text files are
// deleted and the C locale is set. Without this, a load would pick up what an earlier test left
// behind.
class EinstellungenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::clearSettings();
        // The locale matters because the font size is written with the locale's decimal separator.
        QLocale::setDefault(QLocale::c());
        frmOptionen::entladen();
        frmFarben::entladen();
        QFile::remove(DuvoDUV_Pfad());
        QFile::remove(AppPfad() + "anders.rtf");
    }
    void TearDown() override
    {
        frmOptionen::entladen();
        frmFarben::entladen();
        QLocale::setDefault(QLocale::c());
    }
    // A missing file gives `"<fehlt>"` rather than an empty string, so it can't match an empty
    // expected text.
    static QString datei(const QString &pfad)
    {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<fehlt>");
    }
};

TEST_F(EinstellungenTest, SaveWritesAllKeysAndTheTextThenLoadRestoresThem)
{
    FakeFenster a;
    a.vh = QColor(1, 2, 3);
    a.vv = QColor(4, 5, 6);
    a.dh = QColor(7, 8, 9);
    a.dv = QColor(10, 11, 12);
    a.th = QColor(13, 14, 15);
    a.lv = QColor(16, 17, 18);
    a.lh = QColor(19, 20, 21);
    a.schrift = QFont("Verdana");
    a.schrift.setPointSizeF(12.5);
    a.schrift.setBold(true);
    a.schrift.setItalic(true);
    a.ordner = "/usr";
    a.laufw = "/";
    a.pos = 17;
    a.sprach = "Französisch";
    a.text = "{\\rtf1 gespeichert}";
    EXPECT_TRUE(Speichern_der_Einstellungen(a));   // the dialog is cancelled: DuvoDUV.bin

    EXPECT_EQ(a.speicherAufrufe, 1);
    EXPECT_EQ(a.speicherGefragt.titel, "TormandPRO - Datei speichern");
    EXPECT_EQ(a.speicherGefragt.filter, "RTF-Datei (Rich Text Format)|*.rtf");
    EXPECT_EQ(a.speicherGefragt.standardEndung, "rtf");
    EXPECT_EQ(a.speicherGefragt.datei, AppPfad() + "DuvoDUV.bin");
    EXPECT_EQ(a.speicherGefragt.flags, 2050);
    EXPECT_EQ(datei(DuvoDUV_Pfad()), a.text);
    // The colour is stored as an integer with red in the lowest byte. For (1,2,3) that is 1 + 512
    // + 196608 = 197121.
    EXPECT_EQ(Optionen::Lesen("1"), QString::number(1 + (2 << 8) + (3 << 16)));
    EXPECT_EQ(Optionen::Lesen("6"), "True");
    EXPECT_EQ(Optionen::Lesen("8"), "12.5");
    EXPECT_EQ(Optionen::Lesen("10"), "/usr");
    EXPECT_EQ(Optionen::Lesen("14"), "17");
    EXPECT_EQ(Optionen::Lesen("15"), "Französisch");
    // No `*.neu` file, hidden ones included, is left in the app folder after the save.
    EXPECT_EQ(QDir(AppPfad()).entryList(QStringList{"*.neu"}, QDir::Hidden | QDir::Files).size(), 0);

    FakeFenster b;
    // `b` starts with empty text, so a matching text can only come from the file.
    b.text.clear();
    Einstellungen_laden(b);
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(b.vh, a.vh);
    EXPECT_EQ(b.vv, a.vv);
    EXPECT_EQ(b.dh, a.dh);
    EXPECT_EQ(b.dv, a.dv);
    EXPECT_EQ(b.th, a.th);
    EXPECT_EQ(b.lv, a.lv);
    EXPECT_EQ(b.lh, a.lh);
    EXPECT_EQ(b.schrift.family(), "Verdana");
    EXPECT_EQ(b.schrift.pointSizeF(), 12.5);
    EXPECT_TRUE(b.schrift.bold());
    EXPECT_TRUE(b.schrift.italic());
    EXPECT_EQ(b.ordner, "/usr");
    EXPECT_EQ(b.pos, 17);
    EXPECT_EQ(b.sprach, "Französisch");
    // After the load, the options dialog shows `optMann` checked.
    EXPECT_TRUE(frmOptionen::instanz().optMann->isChecked());
}

TEST_F(EinstellungenTest, MissingTextFileOrABadValueNeverStopsTheRest)
{
    Optionen::Schreiben("1", "kaputt");          // one bad value
    // 255 means red only, which loads as (255,0,0) into `vv`.
    Optionen::Schreiben("2", "255");
    Optionen::Schreiben("8", "riesig");
    Optionen::Schreiben("7", "Verdana");
    // This path is not in `vorhandeneOrdner`, so `setVerzeichnis` refuses it and `ordner` keeps
    // `/tmp`.
    Optionen::Schreiben("10", "/gibt/es/nicht");
    // 65280 = 255 << 8, which loads as pure green into `lh`.
    Optionen::Schreiben("13", "65280");
    Optionen::Schreiben("14", "5");
    Optionen::Schreiben("15", "Spanisch");
    ASSERT_FALSE(QFile::exists(DuvoDUV_Pfad()));  // key "16" defaults to reloading it

    FakeFenster f;
    const QColor vorher = f.vh;
    const QColor grundVorher = f.th;
    Einstellungen_laden(f);
    EXPECT_EQ(f.vh, vorher);
    EXPECT_EQ(f.vv, QColor(255, 0, 0));
    EXPECT_EQ(f.schrift.family(), "Verdana");
    EXPECT_EQ(f.schrift.pointSizeF(), 11);       // unchanged
    EXPECT_EQ(f.ordner, "/tmp");                  // folder gone: stays
    EXPECT_EQ(f.lh, QColor(0, 255, 0));
    EXPECT_EQ(f.pos, 5);
    EXPECT_EQ(f.sprach, "Spanisch");
    EXPECT_EQ(f.th, grundVorher);   // "5" absent and no saved text: the window's first colour stays
}

// Key "5" absent: its default of the load (&H80FFFF) comes in only where the load gets past the
// saved text; at the first start the text keeps the window's first colour.
TEST_F(EinstellungenTest, TextGroundWithoutAStoredValue)
{
    // Each row sets keys 16 and 5 and the saved text file, and gives the expected text ground.
    const struct {
        const char *fall;
        const char *key16;      // nullptr: absent (reload on)
        bool textDa;
        const char *key5;       // nullptr: absent
        QColor erwartet;        // invalid: the window's colour stays
    } faelle[] = {
        {"first start", nullptr, false, nullptr, QColor()},
        {"saved text there", nullptr, true, nullptr, FarbeAusWert(0x80FFFF)},
        {"no reload asked", "0", false, nullptr, FarbeAusWert(0x80FFFF)},
        {"stored colour, no text", nullptr, false, "255", QColor(255, 0, 0)},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        // The rows share one fixture run, so each row clears the store, the options dialog and the
        // text file itself.
        testenv::clearSettings();
        frmOptionen::entladen();
        QFile::remove(DuvoDUV_Pfad());
        if (f.key16)
            Optionen::Schreiben("16", f.key16);
        if (f.key5)
            Optionen::Schreiben("5", f.key5);
        if (f.textDa) {
            QFile d(DuvoDUV_Pfad());
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write("{\\rtf1 gespeichert}");
        }
        FakeFenster w;
        const QColor vorher = w.th;
        Einstellungen_laden(w);
        EXPECT_EQ(w.th, f.erwartet.isValid() ? f.erwartet : vorher);
    }
}

TEST_F(EinstellungenTest, TextIsReloadedOnlyWithKey16)
{
    FakeFenster a;
    a.text = "alt";
    Speichern_der_Einstellungen(a);
    // Written after the save, so the load sees "0" whatever the save stored under key 16.
    Optionen::Schreiben("16", "0");
    FakeFenster b;
    b.text = "neu";
    Einstellungen_laden(b);
    EXPECT_EQ(b.text, "neu");
    // Reload off shows as an unchecked `chkSpeichern`, while `b` keeps its own text.
    EXPECT_FALSE(frmOptionen::instanz().chkSpeichern->isChecked());
    // The dialog is still shown at close and a cancel writes DuvoDUV.bin.
    Speichern_der_Einstellungen(b);
    EXPECT_EQ(b.speicherAufrufe, 1);
    EXPECT_EQ(datei(DuvoDUV_Pfad()), "neu");
}

TEST_F(EinstellungenTest, ConfirmedOtherNameAlsoKeepsDuvoDUVCurrent)
{
    FakeFenster a;
    a.text = "Inhalt";
    // A confirmed name writes the chosen file and DuvoDUV as well.
    a.speicherAntwort = AppPfad() + "anders.rtf";
    Speichern_der_Einstellungen(a);
    EXPECT_EQ(datei(AppPfad() + "anders.rtf"), "Inhalt");
    EXPECT_EQ(datei(DuvoDUV_Pfad()), "Inhalt");
}

// The close on a full disk: the text of the last close stays whole and the close says it failed.
TEST_F(EinstellungenTest, CloseOnAFullDiskKeepsTheTextOfTheLastClose)
{
    TP_VOLLER_DATENTRAEGER(disk);
    // The old text is created before the disk is filled, so only the new, longer text lacks room.
    ASSERT_TRUE(disk.anlegen("DuvoDUV.bin", "{\\rtf1 alt}"));
    disk.fuellen();
    const QByteArray home = qgetenv("TORMANDPRO_HOME");
    // Restores the home variable even if an assertion ends the test early.
    const auto zurueck = qScopeGuard([&] { qputenv("TORMANDPRO_HOME", home); });
    qputenv("TORMANDPRO_HOME", QFile::encodeName(disk.ordner() + "/"));
    // Confirms that the text path follows the variable, so the writes land on the full disk.
    ASSERT_EQ(DuvoDUV_Pfad(), disk.pfad("DuvoDUV.bin"));

    FakeFenster a;
    a.text = QString::fromUtf8("{\\rtf1 der neue, längere Text}");
    EXPECT_FALSE(Speichern_der_Einstellungen(a)); // cancelled dialog: DuvoDUV.bin
    a.speicherAntwort = disk.pfad("anders.rtf");
    EXPECT_FALSE(Speichern_der_Einstellungen(a)); // confirmed another name: both fail
    EXPECT_EQ(disk.lesen("DuvoDUV.bin"), "{\\rtf1 alt}");
    // Neither the other file nor any temporary file is left behind, only the old text and the
    // filler.
    EXPECT_EQ(disk.dateien(), QStringList({"DuvoDUV.bin", "fuellung"}));
    // The keys are stored outside the full folder, so they are still written.
    EXPECT_EQ(Optionen::Lesen("14"), QString::number(a.pos)); // the keys live elsewhere
}

TEST_F(EinstellungenTest, FontSizeWithFractionSurvivesALocaleChange)
{
    // Under German the size is written as "10,5". The load under US English must still read 10.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FakeFenster a;
    a.schrift.setPointSizeF(10.5);
    Speichern_der_Einstellungen(a);
    EXPECT_EQ(Optionen::Lesen("8"), "10,5");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FakeFenster b;
    Einstellungen_laden(b);
    EXPECT_EQ(b.schrift.pointSizeF(), 10.5);
    EXPECT_EQ(b.sprach, "DEUTSCH");
}

TEST_F(EinstellungenTest, FontSizeDefaultDependsOnTheWindow)
{
    // With no stored font, the family is Arial and the size is 14 for the non-maxi window and 20
    // for maxi.
    FakeFenster midi;
    midi.maxi = false;
    Einstellungen_laden(midi);
    EXPECT_EQ(midi.schrift.pointSizeF(), 14);
    EXPECT_EQ(midi.schrift.family(), "Arial");
    FakeFenster maxi;
    Einstellungen_laden(maxi);
    EXPECT_EQ(maxi.schrift.pointSizeF(), 20);
}

TEST_F(EinstellungenTest, FontsetCancelledStillRecoloursAndWritesTheKeys)
{
    FakeFenster f;
    f.textFarbe = QColor(0, 0, 255);
    f.pos = 9;
    // With the font dialog cancelled, the keys are written from the current font and the text is
    // recoloured with the caret colour. This loads `frmFarben` but does not show it.
    Fontset_aufrufen(f);
    EXPECT_EQ(f.log, QStringList({"schriftdialog", "faerben"}));
    EXPECT_EQ(f.pos, 0);
    EXPECT_EQ(Optionen::Lesen("7"), "Courier");
    EXPECT_EQ(Optionen::Lesen("8"), "11");
    EXPECT_EQ(Optionen::Lesen("6"), "False");
    EXPECT_EQ(Optionen::Lesen("9"), "False");
    // 16711680 = 255 << 16, the stored form of blue (0,0,255).
    EXPECT_EQ(Optionen::Lesen("27"), "16711680");
    ASSERT_TRUE(frmFarben::geladen());
    EXPECT_FALSE(frmFarben::instanz().isVisible());
    EXPECT_EQ(frmFarben::vordergrund(frmFarben::instanz().lblTextfeld), QColor(0, 0, 255));
}

TEST_F(EinstellungenTest, FontsetConfirmedTakesTheChosenFontAndColour)
{
    FakeFenster f;
    f.schriftBestaetigen = true;
    f.schriftAntwort = QFont("Verdana");
    f.schriftAntwort.setPointSize(16);
    f.schriftAntwort.setItalic(true);
    f.schriftAntwort.setUnderline(true);
    f.schriftFarbeAntwort = QColor(0, 128, 0);
    Fontset_aufrufen(f);
    EXPECT_EQ(f.schrift.family(), "Verdana");
    EXPECT_TRUE(f.schrift.underline());
    EXPECT_EQ(f.textFarbe, QColor(0, 128, 0));
    EXPECT_EQ(Optionen::Lesen("8"), "16");
    EXPECT_EQ(Optionen::Lesen("9"), "True");
    // 128 << 8 = 32768, the stored form of (0,128,0).
    EXPECT_EQ(Optionen::Lesen("27"), QString::number(128 << 8));
}

TEST_F(EinstellungenTest, MyColorUsesKey27)
{
    FakeFenster f;
    f.textFarbe = Qt::red;
    f.pos = 4;
    // With key 27 absent, `MyColor` colours the whole text black and resets the caret.
    MyColor(f);
    EXPECT_EQ(f.textFarbe, QColor(Qt::black));
    EXPECT_EQ(f.pos, 0);
    Optionen::Schreiben("27", "255");
    MyColor(f);
    EXPECT_EQ(f.textFarbe, QColor(255, 0, 0));
}
