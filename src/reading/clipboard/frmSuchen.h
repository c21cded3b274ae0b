#pragma once
// The search window "Text suchen: ": finds a text in the open reading window. Modeless, owned by
// and centred on the reading window; an empty search closes it.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lesen {

class frmSuchen : public QDialog
{
    Q_OBJECT
public:
    // Opens the window over `owner` (or brings the open one forward) and returns it.
    static frmSuchen *zeigen(QWidget *owner);
    static frmSuchen *offen();   // nullptr when it is not open

    QLineEdit *txtSuchtext = nullptr;
    QPushButton *cmdFindNext = nullptr;   // "&Suche starten ", then "&Suche weiter"
    QLabel *lblHinweis = nullptr;         // "not found" notice

    void cmdFindNext_Click();

    inline static const QString Nicht_gefunden = QStringLiteral("Der Suchtext wurde nicht gefunden.");

private:
    explicit frmSuchen(QWidget *owner);
    ~frmSuchen() override;
};

} // namespace lesen
