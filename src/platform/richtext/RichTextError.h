#pragma once
#include <QString>

namespace richtext {

// The outcome of a load, save or print call of the text controls: number 0 is success; any other
// number comes with a German description, as the controls raise them.
struct RichTextError
{
    int number = 0;
    QString description;

    bool ok() const { return number == 0; }
    bool failed() const { return number != 0; }

    static RichTextError none() { return {}; }
    static RichTextError make(int number, const QString &description) { return {number, description}; }

    // The numbers in use, with their standard descriptions.
    enum : int {
        FileNotFound = 53,      // "Datei nicht gefunden"
        PathFileAccess = 75,    // "Fehler beim Zugriff auf Pfad/Datei"
        InvalidFormat = 321,    // "Ungültiges Dateiformat"
        InvalidProperty = 380,  // "Unzulässiger Eigenschaftswert"
        WordNotReadable = 32000 // a Word file that could not be converted
    };
    static RichTextError fileNotFound(const QString &path);
    static RichTextError access(const QString &path);
    static RichTextError invalidFormat();
};

} // namespace richtext
