/*
 * Holds the recorder window's logic: the enable flags in knoepfe, the slider value and maximum,
 * the caption titel and the statistik text, and it issues recording, playback and save calls on w.
 * Button handlers change these fields, folgen moves the slider while folgerLaeuft is set, and poll
 * refreshes status and starts and stops a programmed recording at StartZeit and StopZeit.
 * Questions and file choice arrive as callbacks; a missing callback counts as No or Cancel.
 */
#include "recorder/Steuerung.h"

#include "common/Betriebssystem.h"
#include "recorder/Einstellungen.h"

#include <QDir>
#include <QScopedValueRollback>
#include <optional>
#include <QSysInfo>

using audio::MciSender;

using gemeinsam::Betriebssystem_aus;

namespace recorder {

QString WindowsVersion_ermitteln(int platformId, int major, int minor, int build)
{
    const QString name = Betriebssystem_aus({platformId, major, minor, build});
    return name.isEmpty() ? QStringLiteral("Unbekanntes Betriebssystem") : name;
}

bool PauseSichtbar(const QString &systemName)
{
    static const QStringList ohnePause = {"Windows 95", "Windows 98", "Windows 98 SE", "Windows ME", "Windows 32s"};
    // Only exact matches hide Pause; any other name, even an empty one, shows it.
    return !ohnePause.contains(systemName);
}

Steuerung::Steuerung(MciSender &geraet, Uhr jetzt)
    : w(geraet), m_jetzt(jetzt ? std::move(jetzt) : [] { return QDateTime::currentDateTime(); })
{
}

Steuerung::Zustand Steuerung::zustand() const
{
    // Without a manual, running or ended programmed recording, the state is Wartet. Otherwise the
    // word after ":  " decides. For example, "X:  Pause" with pauseTag "Aufnahme" is a paused
    // recording, because pause() sets that tag when pausing one.
    if (!w.ManuelleAufnahme && !w.ZeitAufnahmeLaeuft && !w.ZeitAufnahmeBeendet)
        return Zustand::Wartet;
    const qsizetype i = titel.indexOf(QLatin1String(":  "));
    const QString wort = i < 0 ? QString() : titel.mid(i + 3);
    if (i < 0 || wort == QLatin1String("STOP"))
        return Zustand::Stop;
    if (wort == QLatin1String("Aufnahme"))
        return Zustand::Aufnahme;
    if (wort == QLatin1String("Wiedergabe"))
        return Zustand::Wiedergabe;
    if (wort == QLatin1String("Pause"))
        return pauseTag == QLatin1String("Aufnahme") ? Zustand::AufnahmePause : Zustand::WiedergabePause;
    return Zustand::Andere;
}

void Steuerung::melden(const QString &text)
{
    if (w.meldung)
        w.meldung(text);
}

// The slider keeps its value within its range, as the control does.
void Steuerung::sliderWert(int v) { m_sliderWert = std::clamp(v, 0, m_sliderMax); }

void Steuerung::sliderMax(int m)
{
    // A negative maximum becomes 0, and the value is pulled down: sliderMax(5) after value 8
    // leaves 5.
    m_sliderMax = std::max(m, 0);
    m_sliderWert = std::min(m_sliderWert, m_sliderMax);
}

void Steuerung::zuManuell(bool zeitenVerbergen)
{
    if (manuellWaehlen)
        manuellWaehlen(zeitenVerbergen);
}

void Steuerung::laden()
{
    // The settings are read after the new recording is opened and before
    // manuelleAufnahmeVorbereiten sets the format.
    pauseSichtbar = PauseSichtbar(QSysInfo::prettyProductName());
    w.Neue_Aufnahme_oeffnen();
    Einstellungen::lesen(w);
    manuelleAufnahmeVorbereiten();
    // The default programme is loaded at 10:00, starts at 10:01 and stops at 10:06.
    w.StartZeit = jetzt().addSecs(60);
    w.StopZeit = w.StartZeit.addSecs(5 * 60);
    w.UmbenennenNoetig = false;
    uhrText = DatumZeitText(jetzt());
    knoepfe.play = knoepfe.stop = knoepfe.pause = knoepfe.vor = knoepfe.zurueck = knoepfe.save = knoepfe.neu = false;
}

void Steuerung::manuelleAufnahmeVorbereiten()
{
    w.ManuelleAufnahme = true;
    w.ZeitAufnahmeBeendet = false;
    w.ZeitAufnahmeLaeuft = false;
    w.WiedergabeLaeuft = false;
    w.Aufnahmeformat_setzen();
    m_ungespeichert = false;
}

bool Steuerung::ungespeichert()
{
    // The statistics are refreshed first, so a zero-byte recording needs no question.
    if (!m_ungespeichert)
        return false;
    w.Statistik_ermitteln();
    return w.laengeBytes() > 0;
}

void Steuerung::aufnehmen(const Frage &frage)
{
    // Playable or unsaved data needs consent. A No or a missing question clears the record flag,
    // and nothing starts.
    if (knoepfe.play || ungespeichert()) {
        if (!frage || !frage()) {
            knoepfe.record = false;
            return;
        }
    }
    w.Neue_Aufnahme_oeffnen();
    w.Aufnahmeformat_setzen();
    w.Aufnahme_starten();
    m_ungespeichert = true;
    w.StartZeit = jetzt();
    knoepfe.pause = knoepfe.stop = true;
    knoepfe.play = knoepfe.save = knoepfe.record = false;
    knoepfe.slider = false;
    // While recording, the slider is off at 0 of 10, a placeholder range until a stop sets the
    // length.
    sliderMax(10);
    sliderWert(0);
}

void Steuerung::stoppen()
{
    pauseTag = QStringLiteral("Pause");
    w.Aufnahme_stoppen();
    folgerLaeuft = false;
    // the value before the maximum: with the old maximum the next Play starts near the beginning
    sliderWert(w.Position_ermitteln());
    knoepfe.save = knoepfe.play = true;
    knoepfe.stop = knoepfe.pause = false;
    // An empty recording keeps the 0..10 placeholder. The length becomes the maximum only after a
    // manual recording that is not a playback, or after a running programmed one.
    const int32_t pos = w.Position_ermitteln();
    if (pos == 0)
        sliderMax(10);
    else if (w.ManuelleAufnahme ? !w.WiedergabeLaeuft : w.ZeitAufnahmeLaeuft)
        sliderMax(pos);
    // Marking a programmed recording as ended keeps poll from starting or stopping it again.
    if (w.ZeitAufnahmeLaeuft)
        w.ZeitAufnahmeBeendet = true;
    // stopping a playback leaves the end of the recording as it was
    if (!w.WiedergabeLaeuft)
        w.StopZeit = jetzt();
    w.ZeitAufnahmeLaeuft = false;
    w.WiedergabeLaeuft = false;
    zuManuell(true);
    knoepfe.slider = knoepfe.neu = true;
}

void Steuerung::pause()
{
    folgerLaeuft = false;
    // decide on the device's present mode, not on a caption up to 200 ms old
    w.WaveStatus_ermitteln();
    titel = w.WaveStatus;
    // pauseTag cycles. While recording, "Pause" pauses and sets "Aufnahme", and "Aufnahme" then
    // resumes the recording. During playback, "Pause" pauses and sets "Wiedergabe", and
    // "Wiedergabe" then plays from the slider value with the follower on.
    if (titel.contains(QLatin1String("Aufnahme"))) {
        if (pauseTag == QLatin1String("Pause")) {
            w.Aufnahme_pausieren();
            pauseTag = QStringLiteral("Aufnahme");
        }
    } else if (pauseTag == QLatin1String("Aufnahme")) {
        w.Aufnahme_starten();
        pauseTag = QStringLiteral("Pause");
    } else if (pauseTag == QLatin1String("Pause")) {
        w.Aufnahme_pausieren();
        pauseTag = QStringLiteral("Wiedergabe");
    } else if (pauseTag == QLatin1String("Wiedergabe")) {
        w.Wiedergabe_ab_Position(m_sliderWert);
        w.WiedergabeLaeuft = true;
        folgerLaeuft = true;
        pauseTag = QStringLiteral("Pause");
    }
}

void Steuerung::abspielen()
{
    pauseTag = QStringLiteral("Pause");
    w.Wiedergabe_ab_Position(m_sliderWert);
    w.WiedergabeLaeuft = true;
    knoepfe.stop = knoepfe.pause = true;
    knoepfe.play = knoepfe.zurueck = knoepfe.vor = false;
    folgerLaeuft = true;
}

void Steuerung::folgen()
{
    // At the maximum, the slider wraps to 0, following ends and Pause is disabled.
    if (m_sliderWert < m_sliderMax) {
        sliderWert(w.Position_ermitteln());
    } else {
        sliderWert(0);
        knoepfe.pause = false;
        folgerLaeuft = false;
    }
}

void Steuerung::springen(int wert)
{
    if (!knoepfe.slider)
        return;
    // A running follower is stopped, the value is set, and then the follower is restarted through
    // folgerTag; a stopped follower stays off.
    if (folgerLaeuft) {
        folgerLaeuft = false;
        folgerTag = QStringLiteral("Wartet");
    }
    sliderWert(wert);
    if (folgerTag == QLatin1String("Wartet")) {
        folgerLaeuft = true;
        folgerTag.clear();
    }
}

void Steuerung::zumStart() { springen(0); }
void Steuerung::zumEnde() { springen(m_sliderMax); }

void Steuerung::speichern(const std::function<QString(const QString &)> &waehlen)
{
    knoepfe.pause = false;
    // The chooser gets a path in the current directory named from the start and stop times. An
    // empty answer cancels, and the unsaved flag clears only on a successful save.
    const QString ziel = waehlen ? waehlen(QDir::current().filePath(Dateiname_manuell(w.StartZeit, w.StopZeit)))
                                 : QString();
    if (ziel.isEmpty())
        return;
    if (w.Aufnahme_speichern(ziel))
        m_ungespeichert = false;
}

void Steuerung::neu(const Frage &frage)
{
    folgerLaeuft = false;
    knoepfe.neu = false;
    // Statistics showing "( 0 Byte)" skip the question; a No or a missing question re-enables Neu
    // and changes nothing else.
    if (!statistik.contains(QLatin1String("( 0 Byte)"))) {
        if (!frage || !frage()) {
            knoepfe.neu = true;
            return;
        }
    }
    pauseTag = QStringLiteral("Pause");
    knoepfe.slider = false;
    sliderMax(10);
    sliderWert(0);
    knoepfe.record = true;
    knoepfe.stop = knoepfe.play = knoepfe.save = knoepfe.pause = knoepfe.zurueck = knoepfe.vor = false;
    w.Neue_Aufnahme_oeffnen();
    Einstellungen::lesen(w);
    manuelleAufnahmeVorbereiten();
    w.Umbenennen_ausfuehren();
}

bool Steuerung::einstellungenVorbereiten(const Frage &frage)
{
    // A missing question or a No resets nothing and returns false.
    if (!frage || !frage())
        return false;
    sliderMax(10);
    sliderWert(0);
    knoepfe.record = true;
    knoepfe.stop = knoepfe.play = knoepfe.save = knoepfe.pause = false;
    w.Neue_Aufnahme_oeffnen();
    Einstellungen::lesen(w);
    manuelleAufnahmeVorbereiten();
    return true;
}

void Steuerung::einstellungenNachher(const Frage &frage)
{
    w.Statistik_ermitteln();
    statistik = w.Statistik;
    // The refreshed statistics feed neu's zero-byte check, so an empty manual recording resets
    // without asking.
    if (w.ManuelleAufnahme)
        neu(frage);
}

void Steuerung::einstellungenGeschlossen()
{
    knoepfe.play = knoepfe.pause = knoepfe.vor = knoepfe.zurueck = knoepfe.save = false;
    // a programmed recording that is running can always be stopped
    if (!w.ZeitAufnahmeLaeuft)
        knoepfe.stop = false;
    knoepfe.neu = true;
}

void Steuerung::uhrTick() { uhrText = DatumZeitText(jetzt()); }

void Steuerung::schliessen(QPoint fensterPosition)
{
    // The device is closed before the settings and window place are saved; renaming runs last.
    w.MCI_schliessen();
    Einstellungen::schreiben(w);
    Einstellungen::positionSchreiben(fensterPosition);
    w.Umbenennen_ausfuehren();
}

void Steuerung::poll()
{
    // The poll goes on under the message boxes of the programmed stop, so that caption, buttons and
    // statistics show the stopped device while the box is open; a message from the device while
    // the status is read, and the start and stop themselves, do not run into themselves.
    if (m_imStatus)
        return;
    // The optional lets this guard end early. m_imStatus returns to false before the start/stop
    // part, so a nested poll from a message box still refreshes the status while m_imStartStop
    // blocks a second start or stop.
    std::optional<QScopedValueRollback<bool>> imStatus(std::in_place, m_imStatus, true);

    const QString t = QStringLiteral("Beginn:  ") + DatumZeitText(w.StartZeit) + QStringLiteral("\r\nEnde:     ")
                      + DatumZeitText(w.StopZeit);
    w.Statistik_ermitteln();
    if (!w.ManuelleAufnahme) {
        w.Statistik += QStringLiteral("Automatische Aufnahme");
        w.Statistik += w.WaveAutomaticSave ? QStringLiteral(" (Speicherung automatisch)")
                                           : QStringLiteral(" (Speicherung manuell)");
        w.Statistik += QStringLiteral("\r\n") + t;
    }
    statistik = w.Statistik;
    w.WaveStatus_ermitteln();
    titel = w.WaveStatus;
    if (titel.contains(QLatin1String("STOP"))) {
        knoepfe.stop = false;
        // a programmed recording waiting or running; one that has ended (its message may still
        // be open) keeps Play, so that it can be heard and Record asks before discarding it
        if (statistik.indexOf(QLatin1String("Beginn:")) > 0 && !w.ZeitAufnahmeBeendet) {
            knoepfe.play = knoepfe.zurueck = knoepfe.vor = false;
        } else if (!knoepfe.record) {
            knoepfe.play = knoepfe.vor = knoepfe.zurueck = true;
        }
    }
    if (zeitenZeigen)
        zeitenZeigen(t);
    imStatus.reset();

    if (m_imStartStop)
        return;
    const QScopedValueRollback<bool> imStartStop(m_imStartStop, true);
    const QDateTime jetztZeit = jetzt();
    bool geradeGestartet = false;
    // With StartZeit 10:01, the first poll after it starts the recording; ZeitAufnahmeLaeuft keeps
    // later polls from starting again.
    if (jetztZeit > w.StartZeit && !w.ZeitAufnahmeBeendet && !w.ManuelleAufnahme && !w.ZeitAufnahmeLaeuft) {
        // set before the first command, so that a failing command cannot start it again
        w.ZeitAufnahmeLaeuft = true;
        geradeGestartet = true;
        w.Neue_Aufnahme_oeffnen();
        w.Aufnahmeformat_setzen();
        w.Aufnahme_starten();
        m_ungespeichert = true;
        knoepfe.stop = true;
        knoepfe.play = knoepfe.save = knoepfe.record = false;
    }
    // the stop follows a start of an earlier poll, also when manual mode was chosen meanwhile
    if (jetzt() > w.StopZeit && !w.ZeitAufnahmeBeendet && w.ZeitAufnahmeLaeuft && !geradeGestartet) {
        w.Aufnahme_stoppen();
        knoepfe.save = knoepfe.play = true;
        knoepfe.stop = false;
        const int32_t pos = w.Position_ermitteln();
        sliderMax(pos >= 1 ? pos : 10);
        w.ZeitAufnahmeLaeuft = false;
        w.ZeitAufnahmeBeendet = true;
        const QString erinnerung = QStringLiteral("Die Aufnahme ist abgeschlossen\r\nbitte nicht vergessen zu speichern...");
        if (w.WaveAutomaticSave) {
            const QString name = Dateiname_automatisch(w.StartZeit, w.StopZeit);
            // With automatic saving, an empty recording is reported instead of written. A
            // successful save becomes WaveFileName and clears the unsaved flag; a failed save
            // falls back to the reminder.
            if (pos < 1) {
                melden(QStringLiteral("Die Aufnahme ist leer, es wurde keine Datei gespeichert."));
            } else if (w.Aufnahme_speichern(name)) {
                w.WaveFileName = name;
                m_ungespeichert = false;
                melden(QStringLiteral("Die Aufnahme wurde gespeichert unter\r\nDateiname: ") + name);
            } else {
                melden(erinnerung);
            }
        } else {
            melden(erinnerung);
        }
        // Manual mode is chosen with the times left visible.
        zuManuell(false);
    }
}

} // namespace recorder
