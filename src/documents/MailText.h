#pragma once
// The text of a saved e-mail as a document takes it: its plain part, else its HTML part as text.
#include "documents/MimeMessage.h"

namespace dokumente {

inline QString Mail_Klartext(const MimeMessage &m)
{
    const QString text = m.TextBody();
    const QString html = m.HtmlBody();
    return text.isEmpty() && !html.isEmpty() ? MimeMessage::HtmlToText(html) : text;
}

} // namespace dokumente
