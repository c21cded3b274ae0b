/*
 * Implements the settings target with plain public fields, so tests set a window's starting state
 * and read back what the settings code did. Getters and setters go straight to the fields. The
 * dialog methods return answers the test scripted in advance and record how they were called.
 * `log` keeps the visible effects in call order. `FakeFensterOffen` links a `FakeFenster` to the
 * global reading state while it lives, logging each request the state sends and marking the
 * reading window open.
 */
#pragma once
// A reading window made of plain members, as the settings and the options dialog see it.
#include <QFile>
#include <QStringList>
#include <deque>

#include "platform/files/SafeFile.h"
#include "reading/core/Lesezustand.h"
#include "settings/Einstellungen.h"

// Every field starts with its own value, so a test can tell which field a call read or wrote.
class FakeFenster : public optionen::EinstellungsZiel
{
public:
    // Tests set this to false to get the defaults of the non-maxi window, such as the smaller font
    // size.
    bool maxi = true;
    QColor vh = Qt::red, vv = Qt::green, dh = Qt::blue, dv = Qt::cyan, lh = Qt::magenta,
           lv = Qt::yellow, th = Qt::gray;
    QFont schrift{QStringLiteral("Courier"), 11};
    QString ordner = QStringLiteral("/tmp"), laufw = QStringLiteral("/");
    // Only these paths count as existing folders for `setVerzeichnis`.
    QStringList vorhandeneOrdner{QStringLiteral("/tmp"), QStringLiteral("/"), QStringLiteral("/usr")};
    int pos = 0;
    QString sprach = QStringLiteral("DEUTSCH");
    QString text = QStringLiteral("{\\rtf1 Hallo}");
    QString geladenAus;
    QColor textFarbe = Qt::black;
    QStringList log;   // calls of interest, in order

    // Dialog answers.
    std::optional<QString> speicherAntwort;          // nullopt = cancel
    // Holds the request of the latest `speicherDialog` call.
    SpeicherDialog speicherGefragt;
    int speicherAufrufe = 0;
    bool schriftBestaetigen = false;
    QFont schriftAntwort;
    QColor schriftFarbeAntwort;
    // Each `farbDialog` call takes one entry from the front. An empty queue or a `nullopt` entry
    // acts as a cancelled dialog.
    std::deque<std::optional<QColor>> farbAntworten;
    // Runs inside `farbDialog` before the answer is taken, so a test can act while the colour
    // dialog is open.
    std::function<void()> imFarbDialog;

    bool istMaxi() const override { return maxi; }
    QColor verzeichnisHintergrund() const override { return vh; }
    void setVerzeichnisHintergrund(const QColor &c) override { vh = c; }
    QColor verzeichnisVordergrund() const override { return vv; }
    void setVerzeichnisVordergrund(const QColor &c) override { vv = c; }
    QColor dateiHintergrund() const override { return dh; }
    void setDateiHintergrund(const QColor &c) override { dh = c; }
    QColor dateiVordergrund() const override { return dv; }
    void setDateiVordergrund(const QColor &c) override { dv = c; }
    QColor laufwerkHintergrund() const override { return lh; }
    void setLaufwerkHintergrund(const QColor &c) override { lh = c; }
    QColor laufwerkVordergrund() const override { return lv; }
    void setLaufwerkVordergrund(const QColor &c) override { lv = c; }
    QColor textHintergrund() const override { return th; }
    void setTextHintergrund(const QColor &c) override { th = c; }
    QFont textSchrift() const override { return schrift; }
    void setTextSchrift(const QFont &f) override { schrift = f; }
    QString verzeichnis() const override { return ordner; }
    bool setVerzeichnis(const QString &p) override
    {
        // An unknown path returns false and leaves `ordner` as it was.
        if (!vorhandeneOrdner.contains(p))
            return false;
        ordner = p;
        return true;
    }
    QString laufwerk() const override { return laufw; }
    // Any drive is accepted.
    bool setLaufwerk(const QString &l) override
    {
        laufw = l;
        return true;
    }
    int caret() const override { return pos; }
    void setCaret(int p) override { pos = p; }
    QString sprache() const override { return sprach; }
    void setSprache(const QString &s) override { sprach = s; }
    bool textLaden(const QString &datei) override
    {
        QFile f(datei);
        // If the file can't be opened, it returns false and leaves `text` and `geladenAus`
        // unchanged.
        if (!f.open(QIODevice::ReadOnly))
            return false;
        text = QString::fromUtf8(f.readAll());
        geladenAus = datei;
        return true;
    }
    // As the window's text field: through SafeFile.
    bool textSpeichern(const QString &datei) override { return dateien::SafeFile::writeAll(datei, text.toUtf8()); }
    // Recolouring the whole text also moves the caret to 0, which the tests check as `pos == 0`.
    void textGanzFaerben(const QColor &c) override
    {
        textFarbe = c;
        pos = 0;
        log << QStringLiteral("faerben");
    }
    void textGanzSchrift(const QString &name, double punkte) override
    {
        schrift.setFamily(name);
        schrift.setPointSizeF(punkte);
        log << QStringLiteral("schrift");
    }
    QColor textFarbeAmCaret() const override { return textFarbe; }
    // The call is logged whether or not it is confirmed. On cancel, `s` and `c` are left
    // untouched.
    bool schriftDialog(QFont &s, QColor &c) override
    {
        log << QStringLiteral("schriftdialog");
        if (!schriftBestaetigen)
            return false;
        s = schriftAntwort;
        c = schriftFarbeAntwort;
        return true;
    }
    // Records the request and counts the call, then returns the scripted answer. The default
    // `nullopt` means cancel.
    std::optional<QString> speicherDialog(const SpeicherDialog &a) override
    {
        speicherGefragt = a;
        ++speicherAufrufe;
        return speicherAntwort;
    }
    // The start colour and parent are ignored. Only the scripted queue decides the result.
    std::optional<QColor> farbDialog(const QColor &, QWidget *) override
    {
        if (imFarbDialog)
            imFarbDialog();
        if (farbAntworten.empty())
            return std::nullopt;
        auto a = farbAntworten.front();
        farbAntworten.pop_front();
        return a;
    }
};

// The fake window open, as the reading window is: it follows the requests on the reading state
// (logged in its `log`) from construction until destruction, and the state's language is its label.
class FakeFensterOffen
{
public:
    // The language is set and every connection is made before the window is marked open.
    explicit FakeFensterOffen(FakeFenster &f)
    {
        lesen::Lesezustand &z = lesen::lesezustand();
        z.setSprache(f.sprach);
        // `m_wache` is the context of every connection, so they end when this object is destroyed.
        // The lambdas hold `f` by reference, so `f` must outlive this object.
        QObject::connect(&z, &lesen::Lesezustand::stoppenVerlangt, &m_wache, [&f] { f.log << QStringLiteral("stop"); });
        QObject::connect(&z, &lesen::Lesezustand::allesStoppenVerlangt, &m_wache, [&f] { f.log << QStringLiteral("allesstop"); });
        QObject::connect(&z, &lesen::Lesezustand::testsprechenVerlangt, &m_wache, [&f](bool frau, const QString &t) {
            f.log << (frau ? QStringLiteral("test Frau ") : QStringLiteral("test Mann ")) + t;
        });
        QObject::connect(&z, &lesen::Lesezustand::figurenAnwendenVerlangt, &m_wache, [&f] { f.log << QStringLiteral("figur"); });
        QObject::connect(&z, &lesen::Lesezustand::sprecherZeigenVerlangt, &m_wache,
                         [&f](const QString &n) { f.log << QStringLiteral("sprecher ") + n; });
        // Feeds the new language back into the state, so the state's language follows the
        // window's.
        QObject::connect(&z, &lesen::Lesezustand::sprachwechselVerlangt, &m_wache, [&f](const QString &s) {
            f.sprach = s;
            f.log << QStringLiteral("sprache ") + s;
            lesen::lesezustand().setSprache(s);
        });
        z.setLeseFensterOffen(true);
    }
    // Marks the window closed in the destructor body, which runs while `m_wache` and its
    // connections still exist.
    ~FakeFensterOffen() { lesen::lesezustand().setLeseFensterOffen(false); }
    FakeFensterOffen(const FakeFensterOffen &) = delete;
    FakeFensterOffen &operator=(const FakeFensterOffen &) = delete;

private:
    QObject m_wache;
};
