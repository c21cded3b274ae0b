#pragma once
// Running an outside program (PDF and Word converters, install steps, pactl).
// A program and its arguments are handed over as they are: no command interpreter, so quotes,
// "$(...)", ";" or blanks in a file name are never interpreted. Every program gets a process group
// of its own: at its time limit, or when it is cancelled, it ends with everything it started.
//
//   ProzessLauf lauf;                        // without waiting: the window goes on
//   connect(&lauf, &ProzessLauf::fertig, ...);
//   lauf.starten("pdftotext", {...}, o);
//   ... lauf.abbrechen();                    // Esc, closing: nothing is left running
//
//   Prozess::ausfuehren("pactl", {...}, 5000);  // waits, the program's events go on

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class QProcess;

namespace systemnah {

struct ProzessOptionen {
    int zeitlimitMs = 60000;       // after this the program is ended (killed)
    bool ausgabeErfassen = false;  // keep stdout and stderr in the result
    qint64 ausgabeGrenze = 0;      // more stdout than this ends the program (0: no limit)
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
        Abgebrochen,          // cancelled; the program was ended
        ZuvielAusgabe,        // it wrote more than the limit; the program was ended
    };
    Status status = StartFehler;
    int exitCode = -1;
    QByteArray ausgabe;            // stdout (when asked for)
    QByteArray fehlerausgabe;      // stderr (when asked for)
    QString fehlerText;            // why it failed, for messages and logs
    qint64 pid = 0;

    bool ok() const { return status == Beendet && exitCode == 0; }
};

// One run of a program that is not waited for: fertig() reports its end from the event loop.
// Deleting the object ends a program that still runs, with everything it started.
class ProzessLauf : public QObject
{
    Q_OBJECT
public:
    explicit ProzessLauf(QObject *parent = nullptr);
    ~ProzessLauf() override;

    // Starts the program. False when it could not be started (or one is still running): the
    // reason is in ergebnis(), and fertig() is not emitted.
    bool starten(const QString &programm, const QStringList &argumente, const ProzessOptionen &optionen = {});
    // Ends the running program and all it started at once; fertig() is not emitted for it.
    ProzessErgebnis abbrechen();
    // Waits without an event loop until the program ends or its time limit runs out (for callers
    // that cannot go on without the result and have no window to keep alive).
    ProzessErgebnis abwarten();

    bool laeuft() const { return m_p != nullptr; }
    qint64 pid() const { return m_pid; }
    // The result of the last run (or of a failed start).
    const ProzessErgebnis &ergebnis() const { return m_ergebnis; }

signals:
    void fertig(const ProzessErgebnis &ergebnis);

private:
    void beendet();
    void beenden(ProzessErgebnis::Status status, const QString &text);

    std::unique_ptr<QProcess> m_p;
    QTimer m_zeitlimit;
    QDeadlineTimer m_frist;
    std::optional<ProzessErgebnis::Status> m_grund;  // why the program is being ended
    QString m_grundText;
    ProzessOptionen m_optionen;
    QString m_programm;
    qint64 m_pid = 0;
    ProzessErgebnis m_ergebnis;
};

class Prozess
{
public:
    // Runs the program and waits for it while the program's events go on. A second call while
    // one waits is refused (Abgewiesen). When the program is being ended meanwhile (the event
    // loop is left), the program is cancelled.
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

} // namespace systemnah
