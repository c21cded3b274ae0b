/*
 * Stores the speech side's label texts and counts the window's characters. Each setter emits
 * geaendert() only when the value actually changes, so listeners react once per real change.
 */
#include "speech/SprachFenster.h"

namespace sprache {

SprachFenster::SprachFenster(QObject *parent) : QObject(parent) {}

SprachFenster::~SprachFenster() = default;

void SprachFenster::setLblSprecher(const QString &s)
{
    if (s == m_sprecher)
        return;
    m_sprecher = s;
    emit geaendert();
}

void SprachFenster::setLblZeichen(const QString &s)
{
    if (s == m_zeichen)
        return;
    m_zeichen = s;
    emit geaendert();
}

void SprachFenster::Zeichenzaehlen()
{
    // Without a fenstertext callback, text() is empty, so this gives "0 Zeichen".
    setLblZeichen(QString::number(text().size()) + QStringLiteral(" Zeichen"));
}

} // namespace sprache
