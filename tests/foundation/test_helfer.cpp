// Common helpers: string parts, centring, gradient, file search with wildcards, system name table,
// key state, font dialog, special folders.
#include "common/Betriebssystem.h"
#include "common/CenterForm.h"
#include "common/DrawGradient.h"
#include "common/FormOnTop.h"
#include "common/Sonderordner.h"
#include "common/GetStringPart.h"
#include "common/Hilfsprozeduren.h"
#include "common/KeyPressed.h"
#include "common/Schriftdialog.h"
#include "platform/system/Plattform.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

using systemnah::setBildschirmgroesse;

using gemeinsam::Betriebssystem;
using gemeinsam::Betriebssystem_aus;
using gemeinsam::Betriebssystem_ermitteln;
using gemeinsam::CSIDL_FAVORITES;
using gemeinsam::CSIDL_PROFILE;
using gemeinsam::CenterForm;
using gemeinsam::Datei_vorhanden;
using gemeinsam::DrawGradient;
using gemeinsam::FormOnTop;
using gemeinsam::FormOnTop_NachVorn;
using gemeinsam::GetSpecialFolder;
using gemeinsam::GetStringPart;
using gemeinsam::KeyPressed;
using gemeinsam::KeyPressed_QtTaste;
using gemeinsam::KeyPressed_starten;
using gemeinsam::Platzhalter_passt;
using gemeinsam::Schriftdialog;
using gemeinsam::ScreenWidthPixels;
using gemeinsam::Versionsangabe;
using gemeinsam::Windows_Verzeichnis;
using gemeinsam::setVersionsquelle;
using gemeinsam::vbKeyF1;
using gemeinsam::vbKeyTab;

using ui::Schrift;
using ui::ScriptedDialoge;

// The part before the first separator (or after the last one, when vonHinten) is returned. With
// schneiden the text is cut down to the remainder, and without it the text is left unchanged.
// Without a separator the whole text is the part, and cutting leaves the text empty. Separators
// are compared with case, so "a" does not split "A,b".
TEST(GetStringPart, Faelle)
{
    struct Fall {
        const char *text, *trenner;
        bool vonHinten, schneiden;
        const char *teil, *rest;
    } faelle[] = {
        {"a,b,c", ",", false, true, "a", "b,c"},
        {"a,b,c", ",", true, true, "c", "a,b"},
        {"a,b,c", ",", false, false, "a", "a,b,c"},
        {"a,b,c", ",", true, false, "c", "a,b,c"},
        {"abc", ",", false, true, "abc", ""},
        {"abc", ",", true, true, "abc", ""},
        {"abc", ",", false, false, "abc", "abc"},
        {"", ",", false, true, "", ""},
        {"x::y::z", "::", false, true, "x", "y::z"},
        {"x::y::z", "::", true, true, "z", "x::y"},
        {",a", ",", false, true, "", "a"},
        {"a,", ",", true, true, "", "a"},
        {"A,b", "a", false, true, "A,b", ""}, // exact comparison
    };
    for (const Fall &f : faelle) {
        QString text = QString::fromUtf8(f.text);
        // The text is passed by reference, so both the returned part and the changed text are
        // checked.
        EXPECT_EQ(GetStringPart(text, QString::fromUtf8(f.trenner), f.vonHinten, f.schneiden),
                  QString::fromUtf8(f.teil)) << f.text << " " << f.vonHinten << f.schneiden;
        EXPECT_EQ(text, QString::fromUtf8(f.rest)) << f.text << " " << f.vonHinten << f.schneiden;
    }
}

// The screen is set to 1000×700 for every test in this fixture. An empty size in TearDown undoes
// the setting so that other tests see the real screen.
class Bildschirm : public ::testing::Test
{
protected:
    void SetUp() override { setBildschirmgroesse(QSize(1000, 700)); }
    void TearDown() override { setBildschirmgroesse(QSize()); }
};

TEST_F(Bildschirm, CenterFormOhneBesitzerMitteUndOhneBegrenzung)
{
    QWidget w;
    w.resize(400, 300);
    CenterForm(&w);
    // The window is centred: (1000−400)/2 = 300 and (700−300)/2 = 200.
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(300, 200));

    QWidget gross;
    gross.resize(1200, 900); // larger than the screen: negative position, as before
    CenterForm(&gross);
    // (1000−1200)/2 = −100 and (700−900)/2 = −100. The reported screen width is the set one.
    EXPECT_EQ(gross.frameGeometry().topLeft(), QPoint(-100, -100));
    EXPECT_EQ(ScreenWidthPixels(), 1000);
}

TEST_F(Bildschirm, CenterFormMitBesitzer)
{
    QWidget besitzer;
    besitzer.setGeometry(100, 50, 600, 400);
    QWidget fenster;
    fenster.resize(200, 100);
    CenterForm(&fenster, &besitzer);
    // The window is centred on its owner: 100 + (600−200)/2 = 300 and 50 + (400−100)/2 = 200.
    EXPECT_EQ(fenster.frameGeometry().topLeft(), QPoint(100 + 200, 50 + 150));

    QLabel steuer(&besitzer);
    steuer.resize(800, 100); // wider than its container: left becomes 0
    CenterForm(&steuer, &besitzer);
    // A child widget is placed in its container's coordinates. Top is (400−100)/2 = 150, while
    // left, which would be (600−800)/2 = −100, is held at 0.
    EXPECT_EQ(steuer.pos(), QPoint(0, 150));
}

TEST(ScreenWidth, UmgebungsvariableErsetztDenBildschirm)
{
    // TP_SCREEN_WIDTH replaces the screen width. It is removed again so that other tests get the
    // screen back.
    qputenv("TP_SCREEN_WIDTH", "640");
    EXPECT_EQ(ScreenWidthPixels(), 640);
    qunsetenv("TP_SCREEN_WIDTH");
}

namespace {
QImage gradient(quint32 farbe, bool bottomUp, int hoehe = 512)
{
    // The image is 20 px wide and filled with (1, 2, 3) as a marker, so any pixel the gradient
    // does not paint can be recognised.
    QImage bild(20, hoehe, QImage::Format_RGB32);
    bild.fill(QColor(1, 2, 3));
    QPainter p(&bild);
    DrawGradient(p, bild.rect(), farbe, bottomUp);
    return bild;
}
} // namespace

TEST(DrawGradient, BaenderDerReinenFarben)
{
    // Each pure colour lists which channels take the band value. The low byte is red and the high
    // byte blue.
    struct Fall { quint32 farbe; bool r, g, b; } faelle[] = {
        {0xFF, true, false, false},      {0xFF00, false, true, false}, {0xFFFF, true, true, false},
        {0xFF0000, false, false, true},  {0xFF00FF, true, false, true}, {0xFFFF00, false, true, true},
        {0xFFFFFF, true, true, true},
    };
    for (const Fall &f : faelle) {
        const QImage bild = gradient(f.farbe, false);
        // 512 pixels: band i covers rows 2i and 2i+1.
        for (int i : {0, 1, 100, 254, 255}) {
            // The brightness falls from 255 in band 0 at the top to 0 in band 255. Band 100, for
            // example, covers rows 200 and 201 with the value 155.
            const int w = 255 - i;
            const QColor soll(f.r ? w : 0, f.g ? w : 0, f.b ? w : 0);
            // Sampling at x 5 and at x 19 checks that each band spans the whole width.
            EXPECT_EQ(bild.pixelColor(5, 2 * i), soll) << std::hex << f.farbe << " band " << std::dec << i;
            EXPECT_EQ(bild.pixelColor(19, 2 * i + 1), soll) << std::hex << f.farbe << " band " << std::dec << i;
        }
    }
}

TEST(DrawGradient, AufwaertsIstDasHelleEndeUnten)
{
    // Drawn upwards, blue is 255 in the bottom row 511 and 0 in the top row. Ten bands up, at row
    // 491, it is 245.
    const QImage bild = gradient(0xFF0000, true);
    EXPECT_EQ(bild.pixelColor(0, 511), QColor(0, 0, 255));
    EXPECT_EQ(bild.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(bild.pixelColor(0, 511 - 2 * 10), QColor(0, 0, 245));
}

TEST(DrawGradient, AndereFarbenZeichnenNichts)
{
    // None of these colours is a full combination of whole channels (half grey, black, 0xFE
    // channels, a bit above 24), so every sampled pixel keeps the marker colour.
    for (quint32 farbe : {0x808080u, 0x000000u, 0xFE0000u, 0x0000FEu, 0x01FFFFFFu}) {
        const QImage bild = gradient(farbe, false, 256);
        for (int y : {0, 128, 255})
            EXPECT_EQ(bild.pixelColor(3, y), QColor(1, 2, 3)) << std::hex << farbe;
    }
    // Fewer rows than bands: the area is still covered, the top row bright.
    const QImage klein = gradient(0xFF, false, 100);
    // With 100 rows for 256 bands, the top row is still almost full red with no green, and the
    // bottom row is painted.
    EXPECT_GE(klein.pixelColor(0, 0).red(), 250);
    EXPECT_EQ(klein.pixelColor(0, 0).green(), 0);
    EXPECT_NE(klein.pixelColor(0, 99), QColor(1, 2, 3));
}

TEST(DateiVorhanden, PlatzhalterNurImNamen)
{
    const QString ordner = testenv::tempFolder() + "/suche";
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner + "/unter");
    // The names include "[", "]" and "*" as literal characters.
    for (const char *n : {"brief.txt", "Bericht.PDF", "a[1].doc", "stern*name"}) {
        QFile f(ordner + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Fall { const char *pfad; bool da; } faelle[] = {
        {"/brief.txt", true},   {"/brief.doc", false},  {"/*.txt", true},      {"/*.TXT", false},
        {"/b?ief.txt", true},   {"/b?ef.txt", false},   {"/Ber*.PDF", true},   {"/*", true},
        {"/a[1].doc", true},    {"/a[1]*", true},       {"/a1*", false},       {"/?[1].d?c", true},
        {"/stern*name", true},  {"/unter", true},       {"/unter/*", false},   {"/fehlt/*.txt", false},
        {"/*/brief.txt", false}, {"/", false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Datei_vorhanden(ordner + f.pfad), f.da) << f.pfad;
    // An empty path is never found.
    EXPECT_FALSE(Datei_vorhanden(QString()));
    // The whole text must match: "*a*b" has to end at b, so the trailing c fails. An empty pattern
    // matches empty text.
    EXPECT_TRUE(Platzhalter_passt("*a*b*", "xxaYYb"));
    EXPECT_FALSE(Platzhalter_passt("*a*b", "xxaYYbc"));
    EXPECT_TRUE(Platzhalter_passt("", ""));
}

TEST(WindowsVerzeichnis, OhneSchraegstrichAmEnde)
{
    qputenv("TORMANDPRO_WINDIR", "/opt/tp/system/");
    // The trailing slash is removed. Without the variable, "/usr/lib" is returned.
    EXPECT_EQ(Windows_Verzeichnis(), "/opt/tp/system");
    qunsetenv("TORMANDPRO_WINDIR");
    EXPECT_EQ(Windows_Verzeichnis(), "/usr/lib");
}

TEST(Betriebssystem, Tabelle)
{
    using V = Versionsangabe;
    // Platform, major, minor and build map to a name, and every combination not listed gives an
    // empty string. For 4.10 under Win32Windows, the build tells 98 from 98 SE.
    struct Fall { V v; const char *name; } faelle[] = {
        {{V::Win32NT, 4, 0, 1381}, "Windows NT"},
        {{V::Win32NT, 5, 0, 2195}, "Windows 2000"},
        {{V::Win32NT, 5, 1, 2600}, "Windows XP"},
        {{V::Win32NT, 5, 2, 3790}, ""},
        {{V::Win32NT, 6, 1, 7601}, ""},
        {{V::Win32NT, 3, 51, 1057}, ""},
        {{V::Win32Windows, 4, 10, 1998}, "Windows 98"},
        {{V::Win32Windows, 4, 10, 0x0A0A0000 | 1998}, "Windows 98"}, // only the low 16 bits count
        {{V::Win32Windows, 4, 10, 2222}, "Windows 98 SE"},
        {{V::Win32Windows, 5, 0, 1998}, "Windows 98"},
        {{V::Win32Windows, 4, 0, 950}, "Windows 95"},
        {{V::Win32Windows, 4, 90, 3000}, "Windows ME"},
        {{V::Win32Windows, 4, 3, 0}, ""},
        {{V::Win32Windows, 3, 10, 0}, ""},
        {{V::Win32s, 1, 30, 0}, "Windows 32s"},
        {{V::Andere, 6, 1, 0}, ""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Betriebssystem_aus(f.v), QString::fromUtf8(f.name))
            << f.v.plattform << " " << f.v.major << "." << f.v.minor << " " << f.v.build;

    // setVersionsquelle injects the version, and Betriebssystem_ermitteln stores the name in the
    // global Betriebssystem. An empty source goes back to the real system, which the table does
    // not name.
    setVersionsquelle([] { return V{V::Win32Windows, 4, 0, 950}; });
    Betriebssystem_ermitteln();
    EXPECT_EQ(Betriebssystem, "Windows 95");
    setVersionsquelle({});
    Betriebssystem_ermitteln();
    EXPECT_EQ(Betriebssystem, ""); // this system is none of the table's
}

TEST(KeyPressed, FolgtDenTastenDesProgramms)
{
    // Keys are tracked only after KeyPressed_starten. The state then follows key events sent to
    // any widget of the program.
    KeyPressed_starten();
    QWidget w;
    EXPECT_FALSE(KeyPressed(vbKeyTab));
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&w, &druck);
    EXPECT_TRUE(KeyPressed(vbKeyTab));
    // The same key is recognised by its VB code and by its Qt code, and a key never pressed stays
    // false.
    EXPECT_TRUE(KeyPressed(Qt::Key_Tab));
    EXPECT_FALSE(KeyPressed('A'));
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&w, &los);
    EXPECT_FALSE(KeyPressed(vbKeyTab));
    // The VB function keys map in order onto Qt's, so F1 + 11 is F12.
    EXPECT_EQ(KeyPressed_QtTaste(vbKeyF1 + 11), int(Qt::Key_F12));
}

TEST(Schriftdialog, UebernimmtSchriftUndFarbeNurBeiOK)
{
    ScriptedDialoge d;
    QLabel l("Text");
    QFont f("Liberation Serif");
    f.setPointSize(20);
    l.setFont(f);
    QPalette pal = l.palette();
    pal.setColor(l.foregroundRole(), QColor(0, 0, 128));
    l.setPalette(pal);

    // On cancel the label keeps its font, yet the dialog was still given the current size and
    // colour as its starting values.
    d.antworteAbbrechen();
    EXPECT_FALSE(Schriftdialog(&l));
    EXPECT_EQ(l.font().pointSize(), 20);
    ASSERT_EQ(d.boxen.size(), 1);
    EXPECT_EQ(d.boxen[0].schrift.groesse, 20);
    EXPECT_EQ(d.boxen[0].schrift.farbe, QColor(0, 0, 128));

    Schrift s;
    s.name = "Liberation Sans";
    s.groesse = 14;
    s.fett = s.kursiv = s.unterstrichen = s.durchgestrichen = true;
    s.farbe = QColor(255, 0, 0);
    // On OK, size, all four styles and colour are applied to the label's font and to its
    // foreground palette role.
    d.antworteSchrift(s);
    EXPECT_TRUE(Schriftdialog(&l));
    EXPECT_EQ(l.font().pointSize(), 14);
    EXPECT_TRUE(l.font().bold() && l.font().italic() && l.font().underline() && l.font().strikeOut());
    EXPECT_EQ(l.palette().color(l.foregroundRole()), QColor(255, 0, 0));
    EXPECT_EQ(d.ohneAntwort(), 0);
}

TEST(GetSpecialFolder, FavoritenImEigenenDatenordner)
{
    const QString daten = testenv::tempFolder() + "/daten";
    qputenv("XDG_DATA_HOME", QFile::encodeName(daten));
    // The favourites folder lies under XDG_DATA_HOME/TormandPRO and is created if it is missing.
    // The profile folder is the home folder, and an unknown ID gives an empty string.
    const QString fav = GetSpecialFolder(CSIDL_FAVORITES);
    EXPECT_EQ(fav, daten + "/TormandPRO/Favoriten");
    EXPECT_TRUE(QDir(fav).exists());
    EXPECT_EQ(GetSpecialFolder(CSIDL_PROFILE), QDir::homePath());
    EXPECT_EQ(GetSpecialFolder(0x7777), "");
    qunsetenv("XDG_DATA_HOME");
}

TEST(FormOnTop, SchaltetDenObenHinweis)
{
    QWidget w;
    w.show();
    // Changing window flags in Qt hides a widget, so the test checks after each call that it is
    // still visible.
    EXPECT_TRUE(FormOnTop(&w, true, true));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(FormOnTop(&w, false, false));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(FormOnTop(&w, FormOnTop_NachVorn, false));
    // A null widget gives false.
    EXPECT_FALSE(FormOnTop(nullptr, true, false));
}
