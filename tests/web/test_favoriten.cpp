// Addresses and the favourites' shortcut files: reading the address, listing a folder, the
// picker's captions, names made from page titles, and which addresses are refused.
#include "support/Schirmbild.h"
#include "support/TestEnv.h"
#include "web/Adressen.h"
#include "web/Favoriten.h"
#include "web/FrmBookmarks.h"
#include "web/Website.h"

#include "platform/settings/SettingsStore.h"
#include "platform/system/Plattform.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace web;

using einstellungsspeicher::SettingsStore;

using systemnah::setUrlOeffner;

TEST(Verknuepfung, AddressIsTheUrlLineOfTheShortcutSection)
{
    struct Fall {
        const char *inhalt;
        const char *adresse;
    };
    // Each case pairs a shortcut file's bytes with the expected address. An empty expectation
    // means no address is found, for example for a lowercase key or a URL line outside the
    // [InternetShortcut] section.
    const Fall faelle[] = {
        {"[InternetShortcut]\r\nURL=http://www.heise.de/\r\n", "http://www.heise.de/"},
        {"[InternetShortcut]\nURL=http://www.heise.de/\n", "http://www.heise.de/"},   // LF only: nothing lost
        {"[InternetShortcut]\r\nURL=http://a.example/x", "http://a.example/x"},     // last line without an end
        {"[DEFAULT]\r\nBASEURL=http://falsch.example/\r\n[InternetShortcut]\r\nURL=http://richtig.example/\r\n",
         "http://richtig.example/"},
        {"[InternetShortcut]\r\nIconIndex=0\r\nURL=https://b.example/?q=1&r=2\r\nIconFile=x\r\n",
         "https://b.example/?q=1&r=2"},
        {"[InternetShortcut]\r\nurl=http://klein.example/\r\n", ""},   // the key is case-sensitive
        {"[Other]\r\nURL=http://fremd.example/\r\n", ""},               // not in the shortcut section
        {"kein Verweis\r\n", ""},
        {"", ""},
    };
    // On failure the case's raw text is streamed, to show which one broke.
    for (const Fall &f : faelle)
        EXPECT_EQ(Verknuepfungsadresse(QByteArray(f.inhalt)), QString::fromUtf8(f.adresse)) << f.inhalt;
}

TEST(Verknuepfung, FolderListsReadableShortcutsByNameAndLeavesOutTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto schreiben = [&](const QString &name, const QByteArray &inhalt) {
        ASSERT_TRUE(testenv::writeFile(dir.filePath(name), inhalt));
    };
    schreiben("zeitung.url", "[InternetShortcut]\r\nURL=http://zeitung.example/\r\n");
    schreiben("Bahn.URL", "[InternetShortcut]\nURL=http://bahn.example/\n");
    schreiben("ohne.url", "[InternetShortcut]\r\nIconIndex=1\r\n");
    schreiben("skript.url", "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
    schreiben("daten.url", "[InternetShortcut]\r\nURL=data:text/html,<b>x</b>\r\n");
    // Each refused scheme gets its own file named after the scheme, such as "view-source.url", so
    // any one of them that is kept would show up by name.
    for (const char *innen : {"view-source:http://a.example/", "qrc:/x.html", "chrome://settings", "blob:http://a.example/1",
                              "vbscript:msgbox(1)"})
        schreiben(QString::fromLatin1(innen).section(':', 0, 0) + ".url",
                  QByteArray("[InternetShortcut]\r\nURL=") + innen + "\r\n");
    // A .txt file and a file in a subfolder both hold valid shortcuts, yet the listing below
    // expects only two entries, so both must be left out.
    schreiben("notiz.txt", "[InternetShortcut]\r\nURL=http://txt.example/\r\n");
    QDir().mkpath(dir.filePath("unter"));
    schreiben("unter/tief.url", "[InternetShortcut]\r\nURL=http://tief.example/\r\n");

    // Of the twelve files only Bahn.URL and zeitung.url remain: ohne.url has no URL line, and the
    // others use refused schemes, have another extension or lie in a subfolder. Each name is the
    // file name without its extension, whatever the extension's case.
    const QList<Favorit> l = Favoriten_lesen(dir.path());
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].name, "Bahn");
    EXPECT_EQ(l[0].adresse, "http://bahn.example/");
    EXPECT_EQ(l[1].name, "zeitung");
    EXPECT_EQ(l[1].adresse, "http://zeitung.example/");
    // A missing folder and an empty path both give an empty list rather than failing.
    EXPECT_TRUE(Favoriten_lesen(dir.filePath("fehlt")).isEmpty());
    EXPECT_TRUE(Favoriten_lesen(QString()).isEmpty());
}

TEST(Verknuepfung, CaptionsArePaddedNumbersThenTheNameCapitalised)
{
    // The index is zero-based and is shown plus one, right-aligned in four characters, followed by
    // the name with its first letter upper-cased: 0 and "heise" give three spaces, "1", then
    // "Heise".
    EXPECT_EQ(Eintragstext(0, "heise"), "   1Heise");
    EXPECT_EQ(Eintragstext(9, "xyz"), "  10Xyz");
    // The upper-casing also covers non-ASCII letters such as ä.
    EXPECT_EQ(Eintragstext(99, "ä-Seite"), " 100Ä-Seite");
    // Eintragsname strips the number field back off a caption.
    EXPECT_EQ(Eintragsname(Eintragstext(9, "xyz")), "Xyz");
}

TEST(Verknuepfung, TitleBecomesASafeFileName)
{
    EXPECT_EQ(Favoritenname("Wetter für Köln"), "Wetter für Köln");
    // Path separators and leading dots do not survive: "../../etc/passwd" leaves only the words,
    // joined by one space.
    EXPECT_EQ(Favoritenname("../../etc/passwd"), "etc passwd");
    // Each of these separators and reserved characters, and tab and newline too, becomes one
    // space.
    EXPECT_EQ(Favoritenname("a/b\\c:d*e?f\"g<h>i|j\tk\nl"), "a b c d e f g h i j k l");
    EXPECT_EQ(Favoritenname("...versteckt"), "versteckt");
    // A name that is blank after cleaning falls back to "Favorit", and a long one is cut to 100
    // characters.
    EXPECT_EQ(Favoritenname("  "), "Favorit");
    EXPECT_EQ(Favoritenname(QString(300, 'x')).size(), 100);
}

TEST(Verknuepfung, WrittenShortcutReadsBackAndReplacesSafely)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder does not exist yet, two levels deep, so writing must create it.
    const QString ordner = dir.filePath("neu/Favoriten");
    QString grund;
    ASSERT_TRUE(Favorit_schreiben(ordner, "Wetter", "http://127.0.0.1:8/wetter.html", &grund)) << grund.toStdString();
    const QByteArray inhalt = testenv::readFile(ordner + "/Wetter.url");
    // The file holds exactly the section header and one URL line, each ended by CRLF.
    EXPECT_EQ(inhalt, "[InternetShortcut]\r\nURL=http://127.0.0.1:8/wetter.html\r\n");
    // Writing the same name again replaces the file rather than adding a second entry.
    ASSERT_TRUE(Favorit_schreiben(ordner, "Wetter", "http://andere.example/", &grund));
    const QList<Favorit> l = Favoriten_lesen(ordner);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].adresse, "http://andere.example/");
}

TEST(Adressen, TypedTextFollowsUserInputRulesAndRefusesScripts)
{
    struct Fall {
        const char *eingabe;
        const char *url;   // "" = refused
        bool netz;
    };
    // netz says whether Netzadresse treats the result as a web address: http, https and ftp do,
    // while file paths and refused input do not.
    const Fall faelle[] = {
        {"http://www.example.de/", "http://www.example.de/", true},
        {"HTTP://WWW.EXAMPLE.DE/", "http://www.example.de/", true},
        {"www.example.de", "http://www.example.de", true},
        {"  https://a.example/x?y=1 ", "https://a.example/x?y=1", true},
        {"/tmp/seite.html", "file:///tmp/seite.html", false},
        {"file:///tmp/seite.html", "file:///tmp/seite.html", false},
        {"javascript:alert(1)", "", false},
        {"JavaScript:alert(1)", "", false},
        {"data:text/html,<h1>x</h1>", "", false},
        {"view-source:http://a.example/", "", false},
        {"qrc:/bilder/x.png", "", false},
        {"chrome://settings", "", false},
        {"blob:http://a.example/1234", "", false},
        {"vbscript:msgbox(1)", "", false},
        {"ftp://ftp.example.de/a.txt", "ftp://ftp.example.de/a.txt", true},
        {"", "", false},
    };
    for (const Fall &f : faelle) {
        const QUrl u = Adresse_aus_Eingabe(QString::fromUtf8(f.eingabe));
        EXPECT_EQ(u.toString(), QString::fromUtf8(f.url)) << f.eingabe;
        EXPECT_EQ(Netzadresse(u), f.netz) << f.eingabe;
    }
}

TEST(Adressen, DefaultBrowserOpensWebAddressesAndRefusesScripts)
{
    QStringList geoeffnet;
    setUrlOeffner([&](const QUrl &u) {
        geoeffnet << u.toString();
        return true;
    });
    // A return above 32 means success and 0 means refusal. The recorded list shows that a bare
    // host gets https here, not http as in typed input.
    EXPECT_GT(Website_aufrufen("www.tormand.example"), 32);
    EXPECT_GT(Website_aufrufen("mailto:info@tormand.example"), 32);
    EXPECT_EQ(Website_aufrufen("javascript:alert(1)"), 0);
    EXPECT_EQ(Website_aufrufen("data:text/html,x"), 0);
    EXPECT_EQ(Website_aufrufen("view-source:http://a.example/"), 0);
    EXPECT_EQ(Website_aufrufen("qrc:/x.png"), 0);
    EXPECT_EQ(Website_aufrufen(""), 0);
    // An opener that reports failure also turns the result into 0; setUrlOeffner({}) afterwards
    // resets the opener for later tests.
    setUrlOeffner([](const QUrl &) { return false; });
    EXPECT_EQ(Website_aufrufen("www.tormand.example"), 0);
    setUrlOeffner({});
    EXPECT_EQ(geoeffnet, QStringList({"https://www.tormand.example", "mailto:info@tormand.example"}));
}

TEST(Adressen, HomeAndSearchPageAreSettingsWithSearchEngineDefaults)
{
    testenv::clearSettings();
    // With cleared settings, both pages come from the defaults.
    EXPECT_EQ(Startseite(), QUrl(StandardStartseite));
    EXPECT_EQ(Suchseite(), QUrl(StandardSuchseite));
    SettingsStore::Write("TormandPRO", "Web", "Startseite", "127.0.0.1:8080/start.html");
    // A stored search page with a refused scheme falls back to the default, while a stored home
    // page without a scheme gets http.
    SettingsStore::Write("TormandPRO", "Web", "Suchseite", "javascript:alert(1)");
    EXPECT_EQ(Startseite(), QUrl("http://127.0.0.1:8080/start.html"));
    EXPECT_EQ(Suchseite(), QUrl(StandardSuchseite));
    testenv::clearSettings();
}

// A name too long for one line goes on in a second line under the name's beginning, not under
// its number.
TEST(FavoritenWahl, ZweiteZeileBeginntUnterDemNamen)
{
    const QString ordner = testenv::tempFolder() + "/favoriten_lang";
    QDir().mkpath(ordner);
    QString grund;
    ASSERT_TRUE(web::Favorit_schreiben(ordner, "Wetterbericht Nordrhein-Westfalen mit Vorhersage für die nächsten sieben Tage",
                                       "http://wetter.example/", &grund));
    web::FrmBookmarks p(nullptr, [](const QUrl &) {});
    p.loadBookmarks(ordner);
    ASSERT_EQ(p.LblBook.size(), 1);
    QLabel *l = p.LblBook[0];
    // The label is rendered to an image, and a pixel near its top-left corner is taken as the
    // background colour.
    const QImage bild = l->grab().toImage();
    const QColor grund0 = bild.pixelColor(1, 1);
    // the leftmost written column in the upper and in the lower half
    auto links = [&](int von, int bis) {
        // Scans column by column, so the first differing pixel gives the leftmost written x within
        // rows von to bis; -1 means nothing is drawn there.
        for (int x = 0; x < bild.width(); ++x)
            for (int y = von; y < bis; ++y)
                if (bild.pixelColor(x, y) != grund0)
                    return x;
        return -1;
    };
    const int oben = links(0, bild.height() / 2), unten = links(bild.height() / 2, bild.height());
    ASSERT_GE(unten, 0) << "the name goes on in a second line";
    // An indent of half a digit's width is the least that shows the second line does not start
    // under the number field.
    EXPECT_GE(unten, oben + l->fontMetrics().horizontalAdvance("1") / 2) << "the second line starts under the name";
    EXPECT_EQ(l->text().left(5), "   1W");
    p.show();
    // The screenshot is taken only when a window system exposes the window.
    if (QTest::qWaitForWindowExposed(&p))
        testenv::schirmbild("favoriten_lang");
}
