/*
 * Tests the mail helpers: FormatKB, FileExists, the progress percentage and bar image, and the
 * inbox and sent folders under the user's home. The locale and TORMANDPRO_HOME are changed only
 * inside a test and set back at its end. The image checks compare exact pixel colours against
 * Fortschrittsfarbe, black and white.
 */
#include "mail/MailFunktionen.h"
#include "mail/MailOrdner.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

using namespace mail;

TEST(FormatKB, GanzeKilobytesMitPunktGruppiert)
{
    // The default locale is kept and restored at the end so later tests see it unchanged.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German));   // the user's language plays no part
    // Whole KB are cut off, not rounded, with at least 1: 5000000 / 1024 = 4882.8 gives "4.882
    // KB", and 0, 500, 1023 and -5 all give "1 KB". German grouping puts the dots in 1.024 and
    // 1.205.632.
    const std::pair<qint64, const char *> faelle[] = {
        {0, "1 KB"}, {500, "1 KB"}, {1023, "1 KB"}, {2048, "2 KB"}, {1048576, "1.024 KB"},
        {5000000, "4.882 KB"}, {1234567890, "1.205.632 KB"}, {-5, "1 KB"},
    };
    for (const auto &[bytes, text] : faelle)
        EXPECT_EQ(FormatKB(bytes), QString::fromUtf8(text)) << bytes;
    QLocale::setDefault(vorher);
}

TEST(FileExists, NurLesbareDateien)
{
    const QString ordner = testenv::tempFolder() + QStringLiteral("fe/");
    QDir().mkpath(ordner);
    ASSERT_TRUE(testenv::writeFile(ordner + QStringLiteral("a.eml"), "x"));
    EXPECT_TRUE(FileExists(ordner + QStringLiteral("a.eml")));
    EXPECT_FALSE(FileExists(ordner + QStringLiteral("fehlt.eml")));
    EXPECT_FALSE(FileExists(ordner + QStringLiteral("kein/ordner.eml")));
    // A directory or an empty path does not count as a file.
    EXPECT_FALSE(FileExists(ordner));
    EXPECT_FALSE(FileExists(QString()));
}

namespace {
// Counts the columns whose pixel in row 1 is exactly the fill colour.
int gefuellteSpalten(const QImage &b)
{
    int n = 0;
    for (int x = 0; x < b.width(); ++x)
        if (b.pixelColor(x, 1) == Fortschrittsfarbe)
            ++n;
    return n;
}
// Scans every pixel for an exact match.
bool hatFarbe(const QImage &b, QColor c)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixelColor(x, y) == c)
                return true;
    return false;
}
} // namespace

TEST(ShowProgress, FuellungUndProzent)
{
    QFont f(QStringLiteral("DejaVu Sans"), 9);
    const QSize g(200, 20);
    // Values clamp to the maximum and are rounded: 1 of 3 gives 33 and 2 of 3 gives 67, and a
    // maximum of 0 gives 100.
    EXPECT_EQ(Fortschritt_Prozent(30, 0, 60), 50);
    EXPECT_EQ(Fortschritt_Prozent(90, 0, 60), 100);   // clamped to the maximum
    EXPECT_EQ(Fortschritt_Prozent(1, 0, 3), 33);
    EXPECT_EQ(Fortschritt_Prozent(2, 0, 3), 67);
    EXPECT_EQ(Fortschritt_Prozent(5, 0, 0), 100);
    // 30 of 60: half filled, "50 %" written over the fill's edge: white on blue and black on white
    const QImage halb = Fortschritt_Bild(g, f, 30, 0, 60, true);
    const QImage ohneText = Fortschritt_Bild(g, f, 30, 0, 60, false);
    // 30 of 60 on a 200-pixel bar fills 100 columns.
    EXPECT_EQ(gefuellteSpalten(ohneText), 100);
    EXPECT_NE(halb, ohneText);
    EXPECT_FALSE(hatFarbe(ohneText, Qt::black));
    // a value of 0, or a maximum of 0 (every value clamps to 0): only cleared
    const QImage leer = Fortschritt_Bild(g, f, 0, 0, 60, true);
    EXPECT_FALSE(hatFarbe(leer, Fortschrittsfarbe));
    EXPECT_FALSE(hatFarbe(leer, Qt::black));
    EXPECT_EQ(Fortschritt_Bild(g, f, 40, 0, 0, true), leer);
    // full: the text lies in the fill and is white
    const QImage voll = Fortschritt_Bild(g, f, 60, 0, 60, true);
    EXPECT_EQ(gefuellteSpalten(Fortschritt_Bild(g, f, 60, 0, 60, false)), 200);
    EXPECT_TRUE(hatFarbe(voll, Qt::white));
    EXPECT_FALSE(hatFarbe(voll, Qt::black));
    // a little: the text lies beyond the fill and is black
    const QImage wenig = Fortschritt_Bild(g, f, 6, 0, 60, true);
    // 6 of 60 fills only 20 columns, so the text falls on the white part.
    EXPECT_TRUE(hatFarbe(wenig, Qt::black));
}

TEST(MailOrdner, ImBenutzerordnerUndAngelegt)
{
    EXPECT_TRUE(Pfad_Posteingang().endsWith(QStringLiteral("/mailsin/")));
    EXPECT_TRUE(Pfad_Versandt().endsWith(QStringLiteral("/mailsout/")));
    QString grund;
    ASSERT_TRUE(Ordner_anlegen(&grund)) << grund.toStdString();
    EXPECT_TRUE(QFileInfo(Pfad_Posteingang()).isDir());
    EXPECT_TRUE(QFileInfo(Pfad_Versandt()).isDir());
    // a file where the folder should be: the failure is told
    const QString alt = qEnvironmentVariable("TORMANDPRO_HOME");
    const QString neu = testenv::tempFolder() + QStringLiteral("home-mit-datei/");
    QDir().mkpath(neu);
    testenv::writeFile(neu + QStringLiteral("mailsin"), "keine Mappe");
    qputenv("TORMANDPRO_HOME", QFile::encodeName(neu));
    EXPECT_FALSE(Ordner_anlegen(&grund));
    EXPECT_TRUE(grund.contains(QStringLiteral("mailsin")));
    qputenv("TORMANDPRO_HOME", QFile::encodeName(alt));
}
