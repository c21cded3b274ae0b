/*
 * Declares the Qt-dialog implementation of Dialoge; each public method overrides its interface
 * method, and open and save both go through the private datei helper, which reads and updates
 * m_letzterOrdner.
 */
#pragma once
#include "platform/ui/Dialoge.h"

namespace ui {

// The dialog service with real Qt dialogs. The open and save dialogs remember the last folder.
class InteraktiveDialoge : public Dialoge
{
public:
    MsgErgebnis meldung(const QString &text, int stil, const QString &titel,
                        QWidget *eltern = nullptr) override;
    std::optional<QString> eingabe(const QString &aufforderung, const QString &titel,
                                   const QString &vorgabe, QWidget *eltern = nullptr) override;
    std::optional<DateiErgebnis> oeffnen(const DateiDialog &d) override;
    std::optional<DateiErgebnis> speichern(const DateiDialog &d) override;
    std::optional<Schrift> schrift(const Schrift &start, QWidget *eltern = nullptr) override;
    std::optional<QColor> farbe(const QColor &start, QWidget *eltern = nullptr) override;
    bool drucken(DruckDialog &d, QPrinter *drucker = nullptr) override;

private:
    std::optional<DateiErgebnis> datei(const DateiDialog &d, bool speichern);
    // Folder of the last chosen file, empty until a file dialog of this object is accepted.
    QString m_letzterOrdner;
};

} // namespace ui
