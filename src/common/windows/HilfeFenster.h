#pragma once
// The program's help: German pages compiled into TormandPRO.qch/.qhc in the program folder,
// shown with a contents tree, an index and a page view.
//
//   Hilfe_zeigen(this);                      // "&Hilfe" / F1: the start page
//   Hilfe_zeigen(this, "lesemodi.html");     // a page of its own
#include <QTextBrowser>
#include <QWidget>

class QHelpEngine;
class QLabel;
class QTabWidget;

namespace gemeinsam {

// The window's page view: reads the pages out of the help collection.
class HilfeBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    HilfeBrowser(QHelpEngine *engine, QWidget *eltern = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QHelpEngine *m_engine;
};

class HilfeFenster : public QWidget
{
    Q_OBJECT
public:
    // sammlung: the .qhc file; empty = AppPfad() + "TormandPRO.qhc".
    explicit HilfeFenster(const QString &sammlung = QString(), QWidget *eltern = nullptr);
    ~HilfeFenster() override;

    static QString Sammlungspfad();          // AppPfad() + "TormandPRO.qhc"
    static QString Namensraum();             // "tormandpro.hilfe"

    bool istBereit() const;                  // the collection could be read
    bool zeigeSeite(const QString &seite);   // a page file name such as "index.html"
    QUrl Seitenadresse(const QString &seite) const;

    QHelpEngine *engine() const { return m_engine; }
    HilfeBrowser *browser() const { return m_browser; }
    QTabWidget *reiter() const { return m_reiter; }

private:
    QHelpEngine *m_engine = nullptr;
    HilfeBrowser *m_browser = nullptr;
    QTabWidget *m_reiter = nullptr;
    bool m_bereit = false;
};

// Opens the help window (one for the program) at a page, the start page by default.
HilfeFenster *Hilfe_zeigen(QWidget *eltern = nullptr, const QString &seite = QString());

} // namespace gemeinsam
