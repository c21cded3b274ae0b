#pragma once
#include <QString>
#include <cstdint>

namespace dokumente {

// HTML text to plain text: the title is cut out, tags are dropped (they make no line breaks),
// comments are skipped, malformed tags stand between marker lines, character references are
// decoded with the table of the mail's conversion (HtmlZeichen: every named one, numbers as
// browsers read them), and line breaks are tidied chunk by chunk.
struct DeTagParameter {
    QString Text;            // the HTML text; left with its title removed
    int32_t ChunkSize = 850; // 1 to 500000
    int16_t Reserve = 10;    // kept, no effect
    QString Marker;          // put before and after each malformed tag
    bool IgnoreErrors = true; // no effect
    bool StripTags = true;   // False: empty result
    bool GetEmbedLinks = false; // no effect
};

struct DeTagResult {
    QString Text;
};

// Refuses a nested call (empty result) while a conversion runs.
DeTagResult DeTag(DeTagParameter &parameter);

// The pieces, for tests.
namespace detager {
QString Titel_entfernen(const QString &text, bool strip);
QString Entities_umwandeln(const QString &text);
QString Leerzeichen_entfernen(const QString &text);
} // namespace detager

} // namespace dokumente
