// Clipboard text and its change signal.
#include "platform/system/Plattform.h"
#include "platform/system/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

using systemnah::Betriebssystemname;
using systemnah::UrlOeffnen;
using systemnah::Webadresse;
using systemnah::Zwischenablage;
using systemnah::setUrlOeffner;

TEST(Zwischenablage, TextUndAenderungssignal)
{
    // The spy watches the shared instance; counts are checked as lower bounds, so extra change
    // signals do not fail the test.
    QSignalSpy spy(&Zwischenablage::instanz(), &Zwischenablage::geaendert);
    Zwischenablage::setText(QStringLiteral("Hallo Welt – äöü"));
    EXPECT_EQ(Zwischenablage::text(), QStringLiteral("Hallo Welt – äöü"));
    EXPECT_TRUE(Zwischenablage::hatText());
    EXPECT_GE(spy.count(), 1);
    // leeren must leave no text and must signal at least once more.
    Zwischenablage::leeren();
    EXPECT_FALSE(Zwischenablage::hatText());
    EXPECT_GE(spy.count(), 2);
}

TEST(Zwischenablage, DateienAlleinSindKeinText)
{
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *d = new QMimeData;
    d->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/brief.txt"))});
    QGuiApplication::clipboard()->setMimeData(d);
    // File URLs alone do not count as text.
    EXPECT_FALSE(Zwischenablage::hatText());
    Zwischenablage::setText(QStringLiteral("wieder Text"));
    EXPECT_TRUE(Zwischenablage::hatText());
    Zwischenablage::leeren();
}

// Text without a scheme becomes https after the surrounding spaces are trimmed; a scheme that is
// given is kept as written, whatever its case or kind.
TEST(Webadresse, OhneSchemaWirdEsEineWebseite)
{
    const struct {
        const char *text, *url;
    } faelle[] = {
        {"www.tormand.example", "https://www.tormand.example"},
        {"  www.tormand.example/seite?a=1 ", "https://www.tormand.example/seite?a=1"},
        {"tormand.example:8080/x", "https://tormand.example:8080/x"},
        {"http://www.tormand.example", "http://www.tormand.example"},
        {"HTTPS://www.tormand.example/", "HTTPS://www.tormand.example/"},
        {"ftp://dateien.example/a.txt", "ftp://dateien.example/a.txt"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(Webadresse(QString::fromUtf8(f.text)), QUrl(QString::fromUtf8(f.url))) << f.text;
    EXPECT_EQ(Webadresse(QStringLiteral("www.tormand.example")).scheme(), QStringLiteral("https"));
    // Blank text gives an invalid URL.
    EXPECT_FALSE(Webadresse(QStringLiteral("   ")).isValid());
}

TEST(UrlOeffnen, GehtAnDenEingesetztenOeffner)
{
    QList<QUrl> geoeffnet;
    // The opener records each URL and reports success, so no URL is opened for real.
    setUrlOeffner([&](const QUrl &u) { geoeffnet << u; return true; });
    EXPECT_TRUE(UrlOeffnen(QUrl("https://www.tormand.example/")));
    // An empty URL fails and, as the list below shows, never reaches the opener.
    EXPECT_FALSE(UrlOeffnen(QUrl()));
    // The opener captures the local list by reference, so it is removed before that list goes out
    // of scope.
    setUrlOeffner({});
    EXPECT_EQ(geoeffnet, QList<QUrl>{QUrl("https://www.tormand.example/")});
    EXPECT_FALSE(Betriebssystemname().isEmpty());
}
