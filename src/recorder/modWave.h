#pragma once
// The recorder's wave layer: one wave element under the alias "capture", driven by command strings,
// and the program's shared state that the recorder window and the settings window read and write.
//
//   modWave w(geraet);
//   w.meldung = [](const QString &text) { ... };              // failures, shown to the user
//   w.Neue_Aufnahme_oeffnen(); w.Aufnahmeformat_setzen(); w.Aufnahme_starten();
//   ... w.Statistik_ermitteln(); w.WaveStatus_ermitteln();   // every 200 ms
//   w.Aufnahme_stoppen(); w.Aufnahme_speichern("/home/anna/Buch.wav");

#include "platform/audio/MciGeraet.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

namespace recorder {

// The program's name: window titles, message boxes, the settings store.
inline const QString Titel = QStringLiteral("TormandPRO-Recorder");

class modWave
{
public:
    explicit modWave(audio::MciSender &geraet);

    // Shows a message to the user (a plain box with the program's title) and returns when it
    // was read; failures of the device come here and the procedure then goes on.
    std::function<void(const QString &)> meldung;

    // Shared state
    int32_t Rate = 11025;
    int16_t Channels = 1;
    int16_t Resolution = 16;
    QString WaveFileName;
    bool WaveAutomaticSave = true;
    QString WaveStatus;
    QString Statistik;
    bool ManuelleAufnahme = true;
    QDateTime StartZeit;
    QDateTime StopZeit;
    bool ZeitAufnahmeBeendet = false;
    bool ZeitAufnahmeLaeuft = false;
    bool WiedergabeLaeuft = false;
    QString LangerDateiname;
    QString KurzerDateiname;
    bool UmbenennenNoetig = false;

    void Neue_Aufnahme_oeffnen();
    void Aufnahmeformat_setzen();
    void Aufnahme_starten();
    void Aufnahme_pausieren();
    void Aufnahme_stoppen();
    void MCI_schliessen();
    // True when the file was written.
    bool Aufnahme_speichern(const QString &pfad);
    void WaveStatus_ermitteln();
    int32_t Position_ermitteln();
    void Wiedergabe_ab_Position(int32_t ms);
    void Statistik_ermitteln();
    // The pending rename after a save under a short name; false when it failed.
    bool Umbenennen_ausfuehren();

    // Length in bytes from the last statistics query.
    int64_t laengeBytes() const { return m_laengeBytes; }

    static bool Datei_existiert(const QString &pfad);
    static QString Kurzer_Pfadname(const QString &pfad);
    static bool Enthaelt_Leerzeichen(const QString &text);
    static double Runden(double wert, int16_t stellen);
    static QString AppPath();

    // The format command for the shared format.
    QString formatBefehl() const;

private:
    int senden(const QString &befehl, QString *antwort = nullptr);
    // A failure message; with `einmal`, a message of the poll is shown once until its command succeeds.
    void fehler(const QString &text, bool einmal = false);
    void erfolg(const QString &text) { m_gezeigt.remove(text); }

    audio::MciSender &m_geraet;
    int64_t m_laengeBytes = 0;
    QSet<QString> m_gezeigt;
};

// Date and time as text in the program's form, "17.04.2003 16:05:38".
QString DatumZeitText(const QDateTime &t);
// File names of the manual save dialog and of the automatic save.
QString Dateiname_manuell(const QDateTime &start, const QDateTime &stop, const QString &form = QString());
QString Dateiname_automatisch(const QDateTime &start, const QDateTime &stop, const QString &form = QString());

} // namespace recorder
