#pragma once
#include <QList>
#include <QObject>

class QAction;
class QMenu;

namespace dokumente {

class DateiBrowser;
class DokumentHistorie;

// The submenu "Do&kumente" of the reading window's file menu over the history: the clear item
// `mnuPlatzi`, the separator `mnuPlatz`(0) and one entry per document, oldest first. Choosing an
// entry moves the file browser to the document (it is not imported); the clear item empties the
// history without a question.
class DokumentMenue : public QObject
{
    Q_OBJECT
public:
    DokumentMenue(QMenu *menue, DokumentHistorie &historie, DateiBrowser *browser = nullptr,
                  QObject *parent = nullptr);

    // Captions and the separator as the file menu opens.
    void aktualisieren();
    // Entry n (from 1) chosen: the browser goes to the document, or to its folder when the
    // document is gone. False when neither is found (the browser stays where it is).
    bool Eintrag_waehlen(int n);
    void Leeren_waehlen();

    QAction *mnuPlatzi() const { return m_leeren; }
    QAction *trenner() const { return m_trenner; }
    QList<QAction *> mnuPlatz() const { return m_eintraege; }

private:
    void neuAufbauen();

    QMenu *m_menue;
    DokumentHistorie &m_historie;
    DateiBrowser *m_browser;
    QAction *m_leeren;
    QAction *m_trenner;
    QList<QAction *> m_eintraege;
};

} // namespace dokumente
