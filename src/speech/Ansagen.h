#pragma once
// Announcements of the time and the date through the chosen speaker (only while settings key
// "20" is 1). German gets a greeting and the weekday; other languages the bare time or date.

#include <QDateTime>
#include <QStringList>

namespace sprache {

// Neither ever throws: a failing request ends the announcement, never the program.
void Zeit_ansagen(const QDateTime &jetzt = QDateTime::currentDateTime());
void Datum_ansagen(const QDateTime &jetzt = QDateTime::currentDateTime());

// The texts for a given moment (German or not), as spoken in order.
QStringList Zeit_ansage_texte(const QDateTime &jetzt, bool deutsch);
// sprache: the output language key ("DEUTSCH", "ENGLISCH", ...); other languages than German get
// the short date of that language.
QString Datum_ansage_text(const QDate &heute, const QString &sprache);

} // namespace sprache
