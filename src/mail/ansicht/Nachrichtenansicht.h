#pragma once
// What the message viewer shows and reads aloud, without windows: the texts of the three views,
// the attachment entries, the view file's page, the spoken texts and the save dialog's filter.

#include <QString>
#include <QStringList>

namespace dokumente { class MimeMessage; }
namespace optionen { struct Sprache; }

namespace mail {

inline const QString OhneText = QStringLiteral(" *** Nachricht ohne Text ***");

// The plain text P and the HTML text H of a message: each made from the other when missing;
// both OhneText when the message has no text.
struct Ansichtstexte {
    QString text, html;
};
Ansichtstexte Ansichtstexte_lesen(const dokumente::MimeMessage &m);

// "name (12,34 KB)" per attachment (two decimals in the user's locale); "(keine)" when none.
QStringList Anlageneintraege(const dokumente::MimeMessage &m);

// The view file's content for H: declared UTF-8 (the mail's own charset declaration removed) and
// with a policy that loads nothing from outside and runs no script. A text without markup stays
// as it is.
QString Ansichtsseite(const QString &html);

// The three texts Lies_eMail speaks, in the labels of the language (nullptr: the stored one,
// German when none is stored).
QStringList Lies_eMail_Texte(const QString &von, const QString &betreff, const QString &text,
                             const optionen::Sprache *sprache = nullptr);
// Speaks them, queued one after another.
void Lies_eMail(const QString &von, const QString &betreff, const QString &text, const optionen::Sprache *sprache = nullptr);

// The save dialog's filter for an attachment name.
QString Anlagenfilter(const QString &name);

} // namespace mail
