/*
 * Builds the guided tour as a flat list of steps and plays it through Peedy alone.
 * Einfuehrung_Schritte returns each step as a kind with either a text (Speak, Play) or a position
 * (MoveTo, GestureAt), ending with Hide; positions come from the screen size and the character's
 * size. Einfuehrung stops and hides Girl, stops Peedy, shows Peedy, then queues every step in list
 * order. Einfuehrung_starten runs ALLES_STOP before the tour.
 */
#include "speech/einfuehrung/Einfuehrung.h"

#include "common/ProgrammInfo.h"
#include "platform/agent/AgentControl.h"
#include "platform/system/Bildschirm.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"

using agent::AgentCharacter;

using systemnah::Bildschirmgroesse;

using gemeinsam::Hersteller_Web;

namespace sprache {

namespace {

using S = Einfuehrungsschritt;

// Builders for the steps: sp and pl carry a text (a line with speech tags, or an animation name),
// while mv and ge carry coordinates with an empty text.
S sp(const char *text) { return {S::Speak, QString::fromUtf8(text)}; }
S pl(const char *name) { return {S::Play, QString::fromUtf8(name)}; }
S mv(int x, int y) { return {S::MoveTo, QString(), x, y}; }
S ge(int x, int y) { return {S::GestureAt, QString(), x, y}; }

} // namespace

QString Einfuehrung_Schlusssatz()
{
    // Speed tag 125 as in most lines; whatever Hersteller_Web returns is placed between the
    // sentence and the closing period.
    return QStringLiteral("\\spd=125\\Neuigkeiten und Hilfe zu TormandPRO finden Sie im Internet unter ")
           + Hersteller_Web() + QStringLiteral(" .");
}

QList<Einfuehrungsschritt> Einfuehrung_Schritte(QSize bildschirm, QSize figur)
{
    // Top-left corner that centres the figure: a 1024 by 768 screen and a 160 by 128 figure give x
    // 432 and y 320. Integer halves round down, so a 1 by 1 figure gives 512 and 384.
    const int x = bildschirm.width() / 2 - figur.width() / 2;
    const int y = bildschirm.height() / 2 - figur.height() / 2;
    // The positions used are (0, y), the left edge at mid height; (0, 0), the top-left corner; (x,
    // y), the centre; and (x, 0), the top centre. The numbered groups only mark sections of one
    // sequence, and each line's speed tag is passed on exactly as written.
    QList<S> t;
    // 1
    t << sp(R"x(\spd=130\Willkommen zu TormandPRO)x")
      << sp(R"x(\spd=130\dem ultimativen Vorleseprogramm für den PC...)x");
    // 2
    t << pl("Blink") << sp(R"x(\spd=125\An dieser Stelle einige Worte zu TormandPRO.)x");
    // 3
    t << pl("Read")
      << sp(R"x(\spd=125\Statt das Sie eine Bedienungsanleitung studieren, an dieser Stelle eine kleine Einführung ins Programm.)x")
      << sp(R"x(\spd=125\Das Programm ist quendelbar zu bedienen, richtig angewendet hilft TormandPRO Ihnen eine Menge Zeit und Arbeit zu sparen.)x");
    // 4
    t << pl("Write")
      << sp(R"x(\spd=125\Zum Start des Programmes erscheint ein Begrüßungsfenster.)x")
      << sp(R"x(\spd=125\Hier können Sie wählen in welcher Größe TormandPRO erscheinen soll.)x")
      << sp(R"x(\spd=120\Es gibt die Größen: Mini, Midi und Maxi.)x")
      << sp(R"x(\spd=125\Je nach der Größe Ihres Monitores und der gewählten Auflösung, wählen Sie was Ihnen zusagt.)x");
    // 5
    t << pl("WriteReturn") << ge(0, y)
      << sp(R"x(\spd=125\Das eigentliche Programmfenster erinnert so ein wenig an Textverarbeitung und den MS Explorer.)x");
    // 6
    t << pl("Suggest") << sp(R"x(\spd=120\Genau! So soll es auch sein...)x")
      << sp(R"x(\spd=125\Gedacht ist es eben in einem Explorer zu blättern und beliebige Dateien zu öffnen.)x");
    // 7
    t << mv(0, y) << pl("LookUp") << sp(R"x(\spd=125\Hier ganz oben...)x");
    // 8
    t << ge(0, 0) << sp(R"x(\spd=125\... wählen Sie also das Laufwerk aus.)x")
      << sp(R"x(\spd=125\Darunter befindet sich die Verzeichniswahl und hier unten sehen Sie die Dateiauswahl.)x");
    // 9
    t << pl("GetAttention")
      << sp(R"x(\spd=125\Etliche Dateitypen lassen sich hier öffnen. Standard für TormandPRO sind MS Worddateien, Textdateien, RTF-Dateien, PDF-Dateien, E-Mail EML-Dateien, HTM- und HTML-Dateien. )x")
      << sp(R"x(\spd=125\Dazu benötigt TormandPRO keine zusätzliche Software alle Importfilter sind in TormandPRO integriert.)x")
      << sp(R"x(\spd=125\Was sich mit TormandPRO direkt lesen läßt erscheint in der Dateiliste. Sie brauchen nur auf die gewünschte Datei doppelklicken. Und schon ist eine Kopie des Textinhaltes im Textfenster.)x")
      << sp(R"x(\spd=125\Bedenken Sie aber das es bei großen Textdateien einen Augenblick dauern kann...)x");
    // 10
    t << pl("GestureLeft") << mv(x, y)
      << sp(R"x(\spd=120\Hier ist also das Textfenster. Was hier geschrieben steht lese ich Ihnen vor. Entweder alles oder eine markierte Auswahl davon.)x")
      << sp(R"x(\spd=120\Es gibt verschiedene Arten sich Text vorlesen zu lassen. Zunächst einmal wäre da die Countdown-Lesefunktion, die Sie mit der Taste F7 starten.)x")
      << sp(R"x(\spd=120\Hierbei wird der Text jeweils um den bereits gelesenen Teil gekürzt. So sehen Sie immer was noch ungelesen ist.)x")
      << sp(R"x(\spd=120\Zur Wahl steht Ihnen jetzt die Satzlesefunktion oder die neue Lesefunktion die alles Absatzweise vorträgt. Neu wäre auch eine Pausenfunktion, mit der Sie das Vorlesen an beliebiger Stelle unterbrechen können.)x");
    // 11
    t << pl("Explain")
      << sp(R"x(\spd=125\Auch den Inhalt der Zwischenablage kann ich Ihnen direkt vorlesen.)x")
      << sp(R"x(\spd=125\Dabei ist es auch möglich aus beliebigen Anwendungen Text hier einzufügen. Oder schreiben Sie selbst ein paar Zeilen die ich genauso gerne sofort vorlesen werde.)x");
    // 12
    t << pl("Pleased")
      << sp(R"x(\spd=125\Wenn sich der Mauszeiger über dem Textfeld befindet können Sie mit der rechten Maustaste ein Menü öffnen.)x");
    // 13
    t << pl("Idle1_4")
      << sp(R"x(\spd=125\In der Symbolleiste finden Sie nahezu die gleichen Programmfunktionen hinter den einzelnen Symbolen.)x")
      << sp(R"x(\spd=125\In der Statusleiste darunter verbergen sich nützliche Funktionen.)x")
      << sp(R"x(\spd=120\Ansage des Datums, der Zeit, Wechsel des Sprechers (männlich oder weiblich). Schnelle Auswahl der Ausgabesprache, Berechnung der Lesezeit für den angezeigten Text mit Angabe der Wortzahl und so weiter...)x");
    // 14
    t << pl("GestureUp")
      << sp(R"x(\spd=125\Sie dürfen gerne mit der Maus einmal auf die verschiedenen Bedienelemente klicken und sehen was geschieht. Sie können dabei nichts verkehrt machen!)x");
    // 15
    t << pl("Alert") << sp(R"x(\spd=115\Und keine \emp\ Angst!     )x")
      << sp(R"x(\spd=125\Da TormandPRO hier immer nur eine Kopie der Dateien öffnet können Sie ruhig alles ausprobieren. )x");
    // 16
    t << pl("Explain") << pl("Alert")
      << sp(R"x(\spd=125\Mit der Taste F1 können Sie auch eine kurz gefaßte Hilfe aufrufen. Das Programm ist durchweg intuitiv zu bedienen. )x");
    // 17
    t << mv(x, 0) << ge(0, 0)
      << sp(R"x(\spd=125\Im Fenster Optionen lassen sich übrigens einige Spracheinstellungen vornehmen.)x");
    // 18
    t << pl("GestureRight") << mv(x, y)
      << sp(R"x(\spd=125\Die Stimmlage und Sprechgeschwindigkeit können Sie Ihren persönlichen Wünschen anpassen.)x");
    // 19
    t << pl("Announce") << sp(R"x(\spd=125\TormandPRO können Sie auch farblich Ihrem Geschmack anpassen...)x");
    // 20
    t << pl("Blink")
      << sp(R"x(\spd=125\Mit Hilfe der Funktion "Sofortlesen (F8)" können Sie aus beliebigen Dokumenten vorlesen lassen, dazu kopieren Sie einfach den gewünschten Text in die Zwischenablage. Sie können damit auch leicht Zitate zum Vorlesen mit TormandPRO zusammentragen.)x")
      << sp(R"x(\spd=125\Es ist auch möglich Zitate fortlaufend zur Zwischenablage oder zum TormandPRO Programmfenster hinzu zu fügen...)x")
      << sp(R"x(\spd=110\Damit studiert es sich leichter!)x");
    // 21
    t << pl("Alert")
      << sp(R"x(\spd=125\Soweit so gut. Als Überraschung gibt es in TormandPRO jetzt noch eine Textverarbeitung.)x")
      << sp(R"x(\spd=100\Damit können Sie jetzt sogar MS - Word Dokumente und PDF - Dokumente erstellen. Ohne teure Zusatzprogramme!)x");
    // 22
    t << pl("Blink")
      << sp(R"x(\Spd=129\Jetzt möchte ich \emp\Ihnen noch die\emp\ neusten Erweiterungen von TormandPRO vorstellen.)x");
    // 23
    t << pl("LookUpLeftBlink") << pl("LookUpLeftReturn")
      << sp(R"x(\Spd=129\Das Programm wurde um zusätzliche Funktionen\emp\ ergänzt!)x");
    // 24
    t << pl("StartListening") << pl("Announce")
      << sp(R"x(\Spd=129\Meine\emp\ Post aus dem Internet kann ich jetzt direkt \emp\empfangen und auch gleich\emp\ vorlesen.)x");
    // 25
    t << pl("Write")
      << sp(R"x(\spd=129\Und \emp\schnell mal eine \emp\Mail schreiben und \emp\versenden ist mit TormandPRO jetzt auch\emp\ quendelbar.)x")
      << sp(R"x(\spd=129\\emp\ TormandPRO hat nun ein \emp\ eignes E-Mail Programm zum \emp\ Empfangen und zum\emp\ Versenden.)x");
    // 26
    t << pl("GestureRight")
      << sp(R"x(\spd=129\Durch dem neuen \emp\ Webbrowser entdecken Sie jetzt auch das \emp\Internet mit \emp\Vorleseunterstützung!)x");
    // 27
    t << pl("Idle1_5")
      << sp(R"x(\spd=129\Zusätzlich gibt es jetzt zum Programm auch einen \emp\ Recorder mit dem Sie die Sprachausgabe \emp\ aufzeichnen können.)x");
    // 28
    t << pl("Suggest")
      << sp(R"x(\spd=129\Jetzt könnten Sie also sogar dadurch eigene \emp\  Hörbücher erstellen! Wie wäre 's denn \emp\ damit?.)x")
      << sp(R"x(\spd=129\Vielleicht gibt es Texte, Dokumente und Bücher die Sie gerne \emp\ studieren möchten?)x")
      << sp(R"x(\spd=129\Die zeichnen Sie jetzt in eine WAV Audiodatei auf und brennen es mit Ihrem CD-Brenner auf eine CD ROM...)x")
      << sp(R"x(\spd=129\Während der Autofahrt oder Bahnfahrt können Sie dann auch ohne Computer die Aufnahmen nutzen.)x")
      << sp(R"x(\spd=129\Mit Ihrem Brennprogramm oder Ihrer Lieblingssoftware \emp\ Encoder...)x")
      << sp(R"x(\spd=129\könnten Sie die WAV Audiodateien zum Beispiel auch in das \emp\ M PEG 3 Audioformat\emp\  komprimieren.)x");
    // 29
    t << pl("Pleased") << sp(R"x(\Spd=129\So\emp\ nützlich kann also Ihr TormandPRO sein!)x");
    // 30
    t << pl("Alert") << sp(R"x(\Spd=129\Alle genannten\emp\ Neuerungen finden Sie jetzt  im Menü  \Spd=80\ Extras !)x");
    // 31
    t << pl("idle2_2")
      << sp(R"x(\spd=125\Verwenden Sie doch etwas Zeit mit dem Programm, es gibt vieles zu entdecken und sicher ist eine Menge Spass garantiert...)x")
      << S{S::Speak, Einfuehrung_Schlusssatz()};
    // 32
    t << pl("Greet") << sp(R"x(\spd=125\Also dann: Viel Spaß und Tschüß!)x") << S{S::Hide, QString()};
    // Ends with a Hide step, so Peedy disappears once the queue reaches it.
    return t;
}

void Einfuehrung()
{
    SprachFenster *f = offenesSprachFenster();
    // Peedy is required and Girl is optional; without a window or Peedy the tour is skipped.
    if (!f || !f->peedy)
        return;
    AgentCharacter *peedy = f->peedy;
    AgentCharacter *zozu = f->zozu;
    const QSize schirm = Bildschirmgroesse();
    // Peedy's current size is read before anything is stopped or shown, so a figure shrunk by
    // Figur_unsichtbar is centred on the screen's middle point.
    const QSize figur(peedy->Width(), peedy->Height());
    // Asks lesemodiAnbindung on each call, so it does nothing when the window has no modes or has
    // been destroyed.
    auto dauerlesenAus = [] {
        if (Lesemodi_Anbindung *m = lesemodiAnbindung())
            m->Dauerlesen_aus();
    };
    // An active Girl is stopped, continuous reading is switched off and she hides with the fast
    // flag; an inactive Girl is left as she is.
    if (zozu && zozu->Activate()) {
        zozu->StopAll();
        dauerlesenAus();
        zozu->Hide(true);
    }
    // Peedy's pending requests are stopped so the tour is not queued behind them; continuous
    // reading is switched off again here.
    if (peedy->Activate()) {
        peedy->StopAll();
        dauerlesenAus();
    }
    // Shown once before the steps, because Show is not one of the step kinds.
    peedy->Show();
    // Each step becomes exactly one call on Peedy in list order: MoveTo and GestureAt use the
    // step's x and y, and the other kinds use its text.
    for (const S &s : Einfuehrung_Schritte(schirm, figur)) {
        switch (s.art) {
        case S::Speak: peedy->Speak(s.text); break;
        case S::Play: peedy->Play(s.text); break;
        case S::MoveTo: peedy->MoveTo(s.x, s.y); break;
        case S::GestureAt: peedy->GestureAt(s.x, s.y); break;
        // Hide is called without an argument, as STOP_Agenten does for Peedy.
        case S::Hide: peedy->Hide(); break;
        }
    }
}

void Einfuehrung_starten()
{
    try {
        // ALLES_STOP resets the pause controls, paragraph reading and continuous reading and stops
        // both characters before Einfuehrung checks them again.
        ALLES_STOP();
        Einfuehrung();
    } catch (...) {
        // The tour is a courtesy: whatever fails, the program goes on.
    }
}

} // namespace sprache
