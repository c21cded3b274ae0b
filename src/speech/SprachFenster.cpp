#include "speech/SprachFenster.h"

#include <QPointer>

namespace {
QPointer<SprachFenster> g_offen;
}

SprachFenster::SprachFenster(QObject *parent) : QObject(parent) {}

SprachFenster::~SprachFenster()
{
    if (g_offen == this)
        g_offen = nullptr;
}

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
    setLblZeichen(QString::number(text().size()) + QStringLiteral(" Zeichen"));
}

void SprachFenster::setLblSpracheText(const QString &s)
{
    if (s == m_sprache)
        return;
    m_sprache = s;
    emit geaendert();
}

void SprachFenster::setLblSpracheSchrift(int punkte)
{
    if (punkte == m_spracheSchrift)
        return;
    m_spracheSchrift = punkte;
    emit geaendert();
}

void SprachFenster::setCombo1(const QStringList &eintraege)
{
    QStringList sortiert = eintraege;
    sortiert.sort(Qt::CaseInsensitive);
    m_combo = sortiert;
    if (!m_combo.contains(m_comboText))
        m_comboText.clear();
    emit geaendert();
}

void SprachFenster::setCombo1Text(const QString &s)
{
    const QString neu = (s.isEmpty() || m_combo.contains(s)) ? s : m_comboText;
    if (neu == m_comboText)
        return;
    m_comboText = neu;
    emit geaendert();
}

void SprachFenster::setPause(const QString &text, bool aktiv, bool gedrueckt)
{
    if (text == m_pauseText && aktiv == m_pauseAktiv && gedrueckt == m_pauseGedrueckt)
        return;
    m_pauseText = text;
    m_pauseAktiv = aktiv;
    m_pauseGedrueckt = gedrueckt;
    emit geaendert();
}

void SprachFenster::setPauseAktiv(bool aktiv)
{
    setPause(m_pauseText, aktiv, m_pauseGedrueckt);
}

SprachFenster *offenesSprachFenster() { return g_offen.data(); }
void setOffenesSprachFenster(SprachFenster *f) { g_offen = f; }
