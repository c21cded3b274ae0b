// Prints the text the reading window's document import makes of a file (UTF-8, CR LF between
// paragraphs), for comparing the readers with other programs (scripts/dokumente_vergleichen.sh).
// Usage: dokument_text FILE
#include "documents/DokumentImport.h"
#include "platform/richtext/TextModel.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>

using namespace dokumente;

namespace {

// An ImportFenster for running the import without a visible window. It keeps the text it is handed
// and collects messages, and every other call does nothing.
class Fenster : public ImportFenster
{
public:
    QString text;
    QString meldungen;
    void Alles_stoppen() override {}
    void Dokumentreset() override {}
    QFont Textschrift() const override { return QFont(QStringLiteral("DejaVu Sans"), 12); }
    void Zeichenzaehlen() override {}
    void Lesezeit_ausrechnen() override {}
    void MyColor() override {}
    void textUebernehmen(std::unique_ptr<QTextDocument> dok, QString t) override
    {
        // A null string means the text has to be taken from the document through
        // TextModel::modelText; otherwise the given text is used as it is.
        text = t.isNull() ? richtext::TextModel::modelText(*dok) : t;
    }
    int textLaenge() override { return int(text.size()); }
    void textFokus() override {}
    // Each message ends with a line break, so that all of them can be printed together when
    // loading fails.
    void meldung(const QString &t, Symbol, const QString &) override { meldungen += t + u'\n'; }
    void sanduhr(bool) override {}
    // Always answers with no choice.
    std::optional<Wahl> dateiWaehlen(const QString &, const QString &, int, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is created, because the platform plugin is chosen
    // at that point. This lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: dokument_text DATEI\n");
        return 2;
    }
    Fenster w;
    DokumentImport imp(w);
    DokumentImport::Ergebnis e = imp.Datei_oeffnen(QString::fromLocal8Bit(argv[1]));
    // Datei_oeffnen can return while the import is still running. A local event loop then waits
    // for importBeendet and takes its result in place of the first one.
    if (e.ausgang == DokumentImport::Ausgang::Laeuft) {
        QEventLoop schleife;
        QObject::connect(&imp, &DokumentImport::importBeendet, &schleife, [&](const DokumentImport::Ergebnis &r) {
            e = r;
            schleife.quit();
        });
        schleife.exec();
    }
    // The collected messages are printed if there are any, otherwise the result's own message. A
    // failed load exits with 1, a wrong argument count with 2.
    if (e.ausgang != DokumentImport::Ausgang::Geladen) {
        std::fprintf(stderr, "%s", qPrintable(w.meldungen.isEmpty() ? e.meldung : w.meldungen));
        return 1;
    }
    const QByteArray aus = w.text.toUtf8();
    std::fwrite(aus.constData(), 1, size_t(aus.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
