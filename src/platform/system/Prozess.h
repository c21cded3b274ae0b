#pragma once
// Running an outside program (PDF and Word converters, install steps, pactl).
// A program and its arguments are handed over as they are: no command interpreter, so quotes,
// "$(...)", ";" or blanks in a file name are never interpreted. The call waits for the program
// with a time limit while the program's events go on; a second call while one runs is refused.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProzessOptionen {
    int zeitlimitMs = 60000;       // after this the program is ended (killed)
    bool ausgabeErfassen = false;  // keep stdout and stderr in the result
    QString arbeitsordner;         // empty = the current folder
    QByteArray eingabe;            // written to the program's stdin (then closed)
};

struct ProzessErgebnis {
    enum Status {
        Beendet,              // the program ended by itself; exitCode holds its code
        Zeitueberschreitung,  // the time limit ran out; the program was ended
        StartFehler,          // it could not be started (missing, not executable)
        Abgestuerzt,          // it ended through a signal
        Abgewiesen,           // another program was still running
    };
    Status status = StartFehler;
    int exitCode = -1;
    QByteArray ausgabe;            // stdout (when asked for)
    QByteArray fehlerausgabe;      // stderr (when asked for)
    QString fehlerText;            // why it failed, for messages and logs
    qint64 pid = 0;

    bool ok() const { return status == Beendet && exitCode == 0; }
};

class Prozess
{
public:
    static ProzessErgebnis ausfuehren(const QString &programm, const QStringList &argumente,
                                      const ProzessOptionen &optionen = {});
    static ProzessErgebnis ausfuehren(const QString &programm, const QStringList &argumente,
                                      int zeitlimitMs, bool ausgabeErfassen = false)
    {
        ProzessOptionen o;
        o.zeitlimitMs = zeitlimitMs;
        o.ausgabeErfassen = ausgabeErfassen;
        return ausfuehren(programm, argumente, o);
    }
    // True while a call of ausfuehren() waits for its program.
    static bool laeuft();
};
