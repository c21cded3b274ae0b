// The program itself on the test sound server, with a sink of this test's own: a document typed
// in the word processor is heard after Ctrl+L ("Lesen"), and "&Text zu Tormand" puts it into the
// reading window, whose text the user copies out again (Ctrl+A, Ctrl+C).
#include "ProgrammFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

const QString Brief = QStringLiteral("Guten Tag. Dies ist ein Brief aus der Textverarbeitung.");

// Keeps the recorder read while waiting for `bedingung` (at most `ms`).
template <class F> bool hoerendWarten(testton::Mikro &mikro, F bedingung, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() >= ms)
            return false;
        mikro.aufnehmen(50);
    }
    return true;
}

} // namespace

TEST_F(TextverarbeitungImProgramm, ReadAloudIsHeardAndTextGoesToTheReadingWindow)
{
    if (qEnvironmentVariable("TP_PULSE") != QLatin1String("1"))
        GTEST_SKIP() << "no test sound server (scripts/test.sh starts it)";
    for (const char *p : {"pactl", "parec"})
        if (QStandardPaths::findExecutable(p).isEmpty())
            GTEST_SKIP() << p << " missing";
    const testton::EigeneSenke senke(QStringLiteral("tp_wp_programm"));
    ASSERT_TRUE(senke.ok());
    nutzer->umgebung.remove("PULSE_SERVER");
    nutzer->umgebung.insert("TP_AUDIO_SINK", senke.name);
    testton::Mikro mikro;
    ASSERT_TRUE(mikro.starten(senke.monitor(), 50));

    const QString lesen = starten();
    ASSERT_FALSE(lesen.isEmpty()) << "reading window\n" << ausgabe();
    const QString frame = fensterMit(lesen, {"ctrl+t"}, " Textverarbeitung");
    ASSERT_FALSE(frame.isEmpty()) << "word processor\n" << ausgabe();
    mikro.aufnehmen(500);
    ASSERT_TRUE(eintippen(frame, Brief)) << ausgabe();
    mikro.aufnehmen(1500);

    // "Lesen": the document is heard, after silence
    const qsizetype vorher = mikro.roh().size() / 2;
    EXPECT_EQ(testton::ersterLaut(mikro.roh(), vorher - testton::Rate, 300), -1) << "silence before \"Lesen\"";
    anzeige.tasten(frame, {"ctrl+l"});
    qsizetype laut = -1;
    ASSERT_TRUE(hoerendWarten(mikro, [&] { return (laut = testton::ersterLaut(mikro.roh(), vorher, 300)) >= 0; }, 60000))
        << "the document is heard\n" << ausgabe();
    // to its end: a second and a half of silence
    ASSERT_TRUE(hoerendWarten(mikro, [&] {
        const qsizetype n = mikro.roh().size() / 2;
        return n - laut > 2 * testton::Rate
               && testton::ersterLaut(mikro.roh(), n - testton::Rate * 3 / 2, 300) == -1;
    }, 90000));
    EXPECT_GT((mikro.roh().size() / 2 - laut) * 1000 / testton::Rate, 2500)
        << "more than a second of speech before the silence";

    // "&Bearbeiten", "&Text senden", "&Text zu Tormand"; the reading window's text copied out
    ASSERT_TRUE(zwischenablageSetzen("vorher")) << "the document's copy is off the clipboard";
    anzeige.tasten(frame, {"alt+b", "t", "t"});
    QString kopiert;
    for (int versuch = 0; versuch < 10 && kopiert.trimmed() != Brief; ++versuch) {
        mikro.aufnehmen(500);
        anzeige.tasten(lesen, {"ctrl+a", "ctrl+c"});
        mikro.aufnehmen(500);
        kopiert = zwischenablage();
    }
    EXPECT_EQ(kopiert.trimmed(), Brief) << ausgabe();
}
