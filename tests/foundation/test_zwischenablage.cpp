// Clipboard text and its change signal.
#include "platform/system/Plattform.h"
#include "platform/system/Zwischenablage.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(Zwischenablage, TextUndAenderungssignal)
{
    QSignalSpy spy(&Zwischenablage::instanz(), &Zwischenablage::geaendert);
    Zwischenablage::setText(QStringLiteral("Hallo Welt – äöü"));
    EXPECT_EQ(Zwischenablage::text(), QStringLiteral("Hallo Welt – äöü"));
    EXPECT_TRUE(Zwischenablage::hatText());
    EXPECT_GE(spy.count(), 1);
    Zwischenablage::leeren();
    EXPECT_FALSE(Zwischenablage::hatText());
    EXPECT_GE(spy.count(), 2);
}

TEST(UrlOeffnen, GehtAnDenEingesetztenOeffner)
{
    QList<QUrl> geoeffnet;
    setUrlOeffner([&](const QUrl &u) { geoeffnet << u; return true; });
    EXPECT_TRUE(UrlOeffnen(QUrl("https://www.tormand.example/")));
    EXPECT_FALSE(UrlOeffnen(QUrl()));
    setUrlOeffner({});
    EXPECT_EQ(geoeffnet, QList<QUrl>{QUrl("https://www.tormand.example/")});
    EXPECT_FALSE(Betriebssystemname().isEmpty());
}
