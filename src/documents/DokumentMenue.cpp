/*
 * Builds the document-history submenu and keeps it in step with DokumentHistorie. The constructor
 * adds the clear item and the separator once, then the entries after them. neuAufbauen replaces
 * only the entries whenever the history emits geaendert. aktualisieren refreshes the clear caption
 * and the separator each time the menu is about to show. Choosing entry n asks the history for
 * that path and moves the browser there.
 */
#include "documents/DokumentMenue.h"

#include "documents/DateiBrowser.h"
#include "documents/DokumentHistorie.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace dokumente {

DokumentMenue::DokumentMenue(QMenu *menue, DokumentHistorie &historie, DateiBrowser *browser, QObject *parent)
    : QObject(parent), m_menue(menue), m_historie(historie), m_browser(browser)
{
    // The clear item and separator are added first and never removed, so every entry appended
    // later sits below them and a rebuild touches only m_eintraege.
    m_leeren = m_menue->addAction(QStringLiteral("Dokumentenspeicher leeren :"));
    m_leeren->setObjectName(QStringLiteral("mnuPlatzi"));
    m_trenner = m_menue->addSeparator();
    m_trenner->setObjectName(QStringLiteral("mnuPlatz"));
    connect(m_leeren, &QAction::triggered, this, &DokumentMenue::Leeren_waehlen);
    connect(&m_historie, &DokumentHistorie::geaendert, this, &DokumentMenue::neuAufbauen);
    connect(m_menue, &QMenu::aboutToShow, this, &DokumentMenue::aktualisieren);
    // Fills the entries for the history as it stands now; later changes arrive through geaendert.
    neuAufbauen();
}

void DokumentMenue::neuAufbauen()
{
    for (QAction *a : m_eintraege) {
        m_menue->removeAction(a);
        // deleteLater instead of delete, so an action whose triggered signal is still being
        // handled is not destroyed under it.
        a->deleteLater();
    }
    m_eintraege.clear();
    const QStringList liste = m_historie.eintraege();
    // n counts from 1, matching Eintrag_waehlen and the names mnuPlatz1, mnuPlatz2, and so on. The
    // lambda captures n by value, so each action keeps its own position.
    for (int n = 1; n <= liste.size(); ++n) {
        // The path is the caption as it stands: no "&" becomes a shortcut.
        QString text = liste[n - 1];
        // For example, "A&B.txt" becomes "A&&B.txt", which the menu shows as "A&B.txt".
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *a = m_menue->addAction(text);
        a->setObjectName(QStringLiteral("mnuPlatz%1").arg(n));
        connect(a, &QAction::triggered, this, [this, n] { Eintrag_waehlen(n); });
        m_eintraege << a;
    }
    // The clear caption and the separator depend on the history, so they are refreshed after every
    // rebuild.
    aktualisieren();
}

void DokumentMenue::aktualisieren()
{
    m_leeren->setText(m_historie.leerenBeschriftung());
    m_trenner->setVisible(m_historie.trennerSichtbar());
}

bool DokumentMenue::Eintrag_waehlen(int n)
{
    const QString eintrag = m_historie.eintrag(n);
    // An empty entry, or no browser, returns false before anything moves.
    if (eintrag.isEmpty() || !m_browser)
        return false;
    const QString echt = DokumentHistorie::echterPfad(eintrag);
    if (!echt.isEmpty() && QFileInfo(echt).isFile())
        return m_browser->setDateiPfad(echt);
    // The document is gone: the browser still goes to its folder, with nothing selected. A folder
    // that is gone too leaves the browser where it is.
    const QString ordner = DokumentHistorie::echterPfad(QFileInfo(eintrag).path());
    if (ordner.isEmpty() || !m_browser->setPfad(ordner))
        return false;
    // Runs only after setPfad has succeeded, just before success is reported.
    m_browser->Richtig_Pattern();
    return true;
}

void DokumentMenue::Leeren_waehlen()
{
    // The history is emptied only while trennerSichtbar holds; otherwise choosing the item does
    // nothing.
    if (m_historie.trennerSichtbar())
        m_historie.Leeren();
}

} // namespace dokumente
