#pragma once
#include <QDialog>
#include <array>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QPushButton;
class QFrame;

namespace mail {

// The accounts dialog: up to six POP3 accounts, stored scrambled as "CheckMail". Every store
// reads the list back into the boxes, so the dialog always shows what is stored.
class frmMailKonten : public QDialog
{
    Q_OBJECT
public:
    explicit frmMailKonten(QWidget *eltern = nullptr);

    // txtMail(0..23): account k (1..6) uses 4(k-1) .. 4(k-1)+3 for server, user, password, port.
    std::array<QLineEdit *, 24> txtMail{};
    std::array<QRadioButton *, 6> Option{};      // "eins" .. "sechs"
    std::array<QFrame *, 6> fraKonto{};
    std::array<QToolButton *, 6> cmdDelKonto{};  // account 1..6 at 0..5
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The chosen count, 0 when none is chosen.
    int Anzahl() const;
    // Chooses count k (0: none) and shows frames 1..k.
    void setAnzahl(int k);

    void Einlesen();
    void Port_leeren();
    void Konto_Kopieren();
    void Ueberpruefung();
    bool Alles_LEER() const;
    void cmdDelKonto_Click(int k);

private:
    QLineEdit *feld(int konto, int teil) const { return txtMail[size_t(4 * (konto - 1) + teil)]; }
    QString satz(int konto) const;
    QStringList saetze() const;
    void feldVerlassen(int index);
    void feldGeaendert(int index, const QString &text);
    void rahmenZeigen(int k);
};

} // namespace mail
