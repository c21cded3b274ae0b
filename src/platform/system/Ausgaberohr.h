#pragma once
// A named pipe that an outside program takes for its output file: what it writes is read while
// it runs, so nothing waits for a file to be written whole and read again afterwards.
//
//   Ausgaberohr rohr;
//   if (rohr.anlegen(ordner + "/text.txt"))       // before the program starts
//       ... start the program with that path as its output file ...
//   rohr.lesen(...)                               // beside the window, until the program is done

#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <functional>

namespace systemnah {

class Ausgaberohr
{
public:
    Ausgaberohr() = default;
    ~Ausgaberohr();
    Ausgaberohr(const Ausgaberohr &) = delete;
    Ausgaberohr &operator=(const Ausgaberohr &) = delete;

    // Makes the pipe at pfad (in a folder of the caller's own) and opens its reading end, so that
    // the program's opening it does not wait. False when that is not possible here (a plain file
    // is then the way); nothing is left at pfad.
    bool anlegen(const QString &pfad);
    bool offen() const { return m_fd >= 0; }
    // Closes the reading end: a program still writing finds the pipe closed and ends (not while
    // lesen() runs).
    void schliessen();

    enum class Ende {
        Fertig,        // the program closed its end, or it has ended (programmZu) and nothing more waits
        Abgebrochen,   // abbruch was set
        ZuViel,        // more than grenze bytes came; the pipe is closed (the program then ends)
        Fehler,        // the pipe could not be read
    };
    // Reads what comes, piece by piece, into stueck (any thread; blocks until one of the ends).
    // programmZu: set once the program has ended; then whatever it left is taken and the reading
    // ends, even if it never opened the pipe or something it started holds it open.
    // weiter: asked when the program has closed its end; true while what came so far is not the
    // whole output (a program that opens its output file again for each part, as pdftotext does
    // for its layout): the reading then waits for its next opening, or for its end.
    Ende lesen(const std::function<void(QByteArrayView)> &stueck, const std::atomic<bool> &abbruch,
               const std::atomic<bool> &programmZu, qint64 grenze, const std::function<bool()> &weiter = {});

private:
    int m_fd = -1;
};

} // namespace systemnah
