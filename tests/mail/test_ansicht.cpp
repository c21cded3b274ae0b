/*
 * Checks the mail view helpers: the texts spoken for sender, subject and body in each language,
 * the text and HTML shown for a loaded message, its attachment list, the HTML page built for
 * display, and the file filter made from an attachment name. Messages come from the eml fixtures
 * or are built in place with LoadFromData.
 */
#include "documents/MimeMessage.h"
#include "mail/ansicht/Nachrichtenansicht.h"
#include "settings/Sprachen.h"
#include "support/TestEnv.h"

#include <QLocale>
#include <gtest/gtest.h>

using dokumente::MimeMessage;

using optionen::SprachIndex;
using optionen::SpracheAus;

using namespace mail;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
// Path of a message in the eml fixture folder of the mail tests.
QString fixture(const char *name) { return QStringLiteral(TP_MAIL_TESTS_DIR "/eml/") + QLatin1String(name); }
} // namespace

// The spoken texts by language: labels, the sender's name before "<", the replaced characters.
TEST(Ansicht, SpokenTextsByLanguage)
{
    // Each case gives the language, the sender, subject and body, and the spoken texts expected,
    // in that order.
    const struct {
        SprachIndex sprache;
        QString von, betreff, text;
        QStringList gesprochen;
    } faelle[] = {
        {SprachIndex::Deutsch, "Anna Berg <anna@example.org>", u("Grüße"), "Hallo",
         {"Von: Anna Berg ", u("Betreff:Grüße"), "Inhalt der Nachricht: Hallo"}},
        {SprachIndex::Englisch, "Anna Berg <anna@example.org>", "Hi", "Text",
         {"From: Anna Berg ", "Subjekt:Hi", "The Message: Text"}},
        {SprachIndex::EnglischGB, "anna@example.org", "Hi", "Text",
         {"From: anna@example.org", "Subjekt:Hi", "The Message: Text"}},
        {SprachIndex::Franzoesisch, "Anna <a@b.de>", "Salut", "Texte", {"Anna ", "Salut", "Texte"}},
        {SprachIndex::Deutsch, "<anna@example.org>", "", "a**b--c|dXXe MAXXIMAL xx",
         {"Von: <anna@example.org>", "Betreff:", "Inhalt der Nachricht: a b c d e MA IMAL xx"}},
        {SprachIndex::Deutsch, "A<b", "", "", {"Von: A<b", "Betreff:", "Inhalt der Nachricht: "}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.von.toStdString());
        // The French case has no labels. The body case shows "**", "--", "|" and "XX" turning into
        // spaces while lower-case "xx" stays. A name before "<" keeps its trailing space; a bare
        // address, one with nothing before "<", and "A<b" are all spoken whole.
        EXPECT_EQ(Lies_eMail_Texte(f.von, f.betreff, f.text, &SpracheAus(f.sprache)), f.gesprochen);
    }
    // a new user (no language stored yet) hears the German labels
    testenv::clearSettings();
    // Without the language argument the stored choice is used, and cleared settings give the
    // German labels.
    EXPECT_EQ(Lies_eMail_Texte("Anna <a@b.de>", "Hi", "Text"),
              QStringList({"Von: Anna ", "Betreff:Hi", "Inhalt der Nachricht: Text"}));
}

TEST(Ansicht, ViewTextsAndAttachments)
{
    const struct {
        const char *datei;
        QString text, htmlEnthaelt;
    } faelle[] = {
        {"nur_text.eml", "Zeile eins\r\nZeile zwei\r\n", "Verdana"},
        {"nur_html.eml", "Hallo Welt", "<b>Welt</b>"},
        {"beides.eml", u("Schöne Grüße"), u("<p>Schöne Grüße</p>")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.datei);
        MimeMessage m;
        ASSERT_TRUE(m.LoadFromFile(fixture(f.datei)));
        const Ansichtstexte t = Ansichtstexte_lesen(m);
        EXPECT_EQ(t.text, f.text);
        EXPECT_TRUE(t.html.contains(f.htmlEnthaelt)) << t.html.toStdString();
        // A message without attachments lists a single "(keine)" entry.
        EXPECT_EQ(Anlageneintraege(m), QStringList{"(keine)"});
    }
    MimeMessage leer;
    ASSERT_TRUE(leer.LoadFromData("From: a@example.org\r\nSubject: leer\r\n\r\n"));
    // A message with headers only shows a fixed placeholder, both as text and in the page built
    // from its HTML.
    EXPECT_EQ(Ansichtstexte_lesen(leer).text, " *** Nachricht ohne Text ***");
    EXPECT_EQ(Ansichtsseite(Ansichtstexte_lesen(leer).html), " *** Nachricht ohne Text ***");

    MimeMessage anlagen;
    ASSERT_TRUE(anlagen.LoadFromFile(fixture("anlagen.eml")));
    const QLocale ort;
    // Sizes appear in KB with two decimals in the current locale: 70000 / 1024 = 68.359375, which
    // is written as 68.36 with the locale's decimal sign.
    EXPECT_EQ(Anlageneintraege(anlagen).first(), "daten.bin (" + ort.toString(70000 / 1024.0, 'f', 2) + " KB)");
    EXPECT_EQ(Anlageneintraege(anlagen).size(), 4);
}

TEST(Ansicht, ViewPageAndFilter)
{
    // Both forms of charset declaration are removed, and a utf-8 meta is put first in the head.
    const QString s = Ansichtsseite("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                    "charset=iso-8859-1\"><META charset=\"latin1\"></head><body>x</body></html>");
    EXPECT_FALSE(s.contains("iso-8859-1"));
    EXPECT_FALSE(s.contains("latin1"));
    EXPECT_TRUE(s.startsWith("<html><head><meta charset=\"utf-8\">"));
    // The page carries a content security policy that allows nothing by default.
    EXPECT_TRUE(s.contains("default-src 'none'"));
    // A fragment without a head gets the utf-8 meta in front of it.
    EXPECT_TRUE(Ansichtsseite("<p>ohne Kopf</p>").startsWith("<meta charset=\"utf-8\">"));
    // A refresh meta is dropped, so the page cannot redirect.
    EXPECT_FALSE(Ansichtsseite("<head><meta http-equiv=\"refresh\" content=\"0;url=http://x\"></head>").contains("refresh"));

    // A name with an extension gets a filter for that extension before "all files"; a name without
    // one gets only the latter.
    EXPECT_EQ(Anlagenfilter("bericht.pdf"), "pdf-Datei (*.pdf)|*.pdf|alle Dateien (*.*)|*.*");
    EXPECT_EQ(Anlagenfilter("LIESMICH"), "alle Dateien (*.*)|*.*");
}
