#pragma once
// Replies and forwards: the address a reply goes to, and the fields the send window starts with.
#include <QString>

namespace dokumente { class MimeMessage; }

namespace mail {

// The Reply-To address when it names one, else the From address: the text between the first "<"
// and the first ">", or the whole text (a From without brackets up to a "(" comment).
QString Antwort_senden(const QString &replyTo, const QString &from);

struct Vorlage {
    QString empfaenger, betreff, text;
};
// "&Beantworten" (antwort) and "&Weiterleiten" for a message; its attachments stay behind.
Vorlage Antwortvorlage(const dokumente::MimeMessage &m);
Vorlage Weiterleitungsvorlage(const dokumente::MimeMessage &m);
// The message's plain text as the viewer shows it: the text part, else its HTML as text.
QString Nurtext(const dokumente::MimeMessage &m);

// The whole number at the start of a text (blanks before it skipped), 0 when there is none.
int Val(const QString &text);

} // namespace mail
