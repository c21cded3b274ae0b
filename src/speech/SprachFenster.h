#pragma once
// The speech side of a reading window: its two characters, the labels the speech control writes,
// and how to reach the window's text. The reading window owns one, binds its widgets to it, and
// hands it to the speech control while it is open (Sprachanmeldung, speech/Sprachsteuerung.h);
// the speaking procedures and the speech control work on that one and do nothing without it.

#include <QObject>
#include <QString>
#include <functional>

namespace agent { class AgentCharacter; }

namespace sprache {

class SprachFenster : public QObject
{
    Q_OBJECT
public:
    explicit SprachFenster(QObject *parent = nullptr);
    ~SprachFenster() override;

    enum class Groesse { Mini, Midi, Maxi };
    Groesse groesse = Groesse::Maxi;

    // The characters (nullptr until loaded).
    agent::AgentCharacter *peedy = nullptr;
    agent::AgentCharacter *zozu = nullptr;

    // The window's whole text (txtAnzeige.Text); its caret picture; the system beep.
    std::function<QString()> fenstertext;
    std::function<void(bool mann)> caretBild;
    std::function<void()> piepen;

    QString text() const { return fenstertext ? fenstertext() : QString(); }

    // Labels (each setter emits geaendert() on a real change).
    QString lblSprecher() const { return m_sprecher; }
    void setLblSprecher(const QString &s);
    QString lblZeichen() const { return m_zeichen; }
    void setLblZeichen(const QString &s);
    void Zeichenzaehlen();   // lblZeichen := length of the text & " Zeichen"

signals:
    void geaendert();

private:
    QString m_sprecher = QStringLiteral("Sprecher");
    QString m_zeichen = QStringLiteral("Zeichen");
};

// The open reading window's speech side (nullptr when none is open).
SprachFenster *offenesSprachFenster();

// Applies the output language of the reading state to both characters (the window runs it once
// after loading its characters, so the stored language is in force from the start).
void Sprache_anwenden();

} // namespace sprache
