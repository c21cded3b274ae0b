#pragma once
// The recorder's state without any window: which buttons work, the slider, the caption and the
// statistics, the Pause button's next step, the playback follower, the programmed start and stop.
// The recorder window draws all of it after each call and calls back for every click and tick.
//
//   recorder::Steuerung s(geraet, uhr);
//   s.wave().meldung = ...; s.zeitenZeigen = ...; s.manuellWaehlen = ...;   // what the window plugs in
//   s.laden();
//   s.aufnehmen(frage);  ... s.poll();  ... s.stoppen();  s.speichern(dateiWaehlen);

#include "recorder/modWave.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>

namespace recorder {

// The Windows version names of the version record, and whether Pause is shown.
QString WindowsVersion_ermitteln(int platformId, int major, int minor, int build);
// Pause is hidden only on the old 9x family; every other system (this one too) shows it.
bool PauseSichtbar(const QString &systemName);

// Enabled state of the window's buttons and slider.
struct Knoepfe {
    bool record = true, pause = false, stop = false, play = false, save = false, neu = false;
    bool vor = false, zurueck = false, slider = true;
    bool operator==(const Knoepfe &) const = default;
};

class Steuerung
{
public:
    using Uhr = std::function<QDateTime()>;
    // Asks "Alle ungespeicherten Daten gehen verloren! Fortsetzen?"; true to go on.
    using Frage = std::function<bool()>;

    explicit Steuerung(audio::MciSender &geraet, Uhr jetzt = {});

    // What the window plugs in (messages go to wave().meldung). zeitenZeigen: the times text for
    // the settings window (loads it when it is not loaded); manuellWaehlen: the settings window
    // goes to manual mode (its option runs when it was in programmed mode), with or without
    // hiding its times label.
    std::function<void(const QString &)> zeitenZeigen;
    std::function<void(bool zeitenVerbergen)> manuellWaehlen;

    enum class Zustand { Stop, Aufnahme, AufnahmePause, Wiedergabe, WiedergabePause, Wartet, Andere };
    // What the device does now, as the last poll saw it; a programmed recording that has not
    // started yet is Wartet.
    Zustand zustand() const;

    modWave &wave() { return w; }
    const modWave &wave() const { return w; }
    QDateTime jetzt() const { return m_jetzt(); }

    // Drawn by the window.
    Knoepfe knoepfe;
    bool pauseSichtbar = false;
    QString titel = QStringLiteral("Recorder");
    QString statistik;
    QString uhrText = QStringLiteral("00:00");
    int sliderMax() const { return m_sliderMax; }
    int sliderWert() const { return m_sliderWert; }
    QString pauseTag = QStringLiteral("Pause"); // what the next Pause does
    bool folgerLaeuft = false;                  // the playback follower (every 50 ms)
    QString folgerTag;                          // "Wartet" while a jump holds the follower

    // The user moved the slider.
    void sliderGezogen(int wert) { sliderWert(wert); }

    // Opens the device, reads the settings, prepares a manual recording.
    void laden();
    void aufnehmen(const Frage &frage);
    void stoppen();
    void pause();
    void abspielen();
    void folgen();          // a tick of the playback follower
    void zumStart();
    void zumEnde();
    // Proposes the name; `waehlen` gives the chosen file or empty.
    void speichern(const std::function<QString(const QString &vorschlag)> &waehlen);
    void neu(const Frage &frage);
    // Before the settings window opens (false: not confirmed) and after it closed.
    bool einstellungenVorbereiten(const Frage &frage);
    void einstellungenNachher(const Frage &frage);
    // The settings window's mode options and its closing.
    void recordFreigeben(bool an) { knoepfe.record = an; }
    void einstellungenGeschlossen();
    void poll();            // every 200 ms
    void uhrTick();         // every second
    // Closes the device, stores the settings and the window's place, finishes a pending rename.
    void schliessen(QPoint fensterPosition);

    // An unsaved recording exists.
    bool ungespeichert();

private:
    void manuelleAufnahmeVorbereiten();
    void sliderWert(int v);
    void sliderMax(int m);
    void zuManuell(bool zeitenVerbergen);
    void springen(int wert);
    void melden(const QString &text);

    modWave w;
    Uhr m_jetzt;
    int m_sliderMax = 10;
    int m_sliderWert = 0;
    bool m_imStatus = false;    // the poll reads the device
    bool m_imStartStop = false; // the poll starts or stops a programmed recording
    bool m_ungespeichert = false;
};

} // namespace recorder
