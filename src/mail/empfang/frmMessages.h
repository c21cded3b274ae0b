#pragma once
// The message list "Nachrichtenliste": the messages of the inbox or the sent folder, newest file
// name first until a column header is clicked, unread ones blue and bold; check marks, deleting,
// and the doors to the receiving wizard and the send window. The viewer area is not part of it.

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;

namespace mail {

// The width the date column needs for "dd.MM.yyyy HH:mm:ss" beside its picture and a check box.
int Datumsbreite(const QTreeWidget *liste);

// The global folder the list shows.
QString &Aktueller_Mailordner();

class frmMessages : public QDialog
{
    Q_OBJECT
public:
    // `mini`: the Mini reading window is the open one (smaller, sizable, scrolling).
    explicit frmMessages(QWidget *eltern = nullptr, bool mini = false);
    ~frmMessages() override;

    QComboBox *cmbFolder = nullptr;
    QLabel *lblCount = nullptr;
    QPushButton *cmdPost_abholen = nullptr;
    QCheckBox *chkCheckBox = nullptr;
    QCheckBox *Check1 = nullptr;
    QTreeWidget *lvwMessages = nullptr;
    QPushButton *cmdDelete = nullptr, *cmdNeue_Mail = nullptr, *cmdAntwort = nullptr, *cmdWeiterleiten = nullptr,
                *cmdExit = nullptr;
    QScrollArea *inhalt = nullptr;

    void ShowMails();
    bool Ist_neue_Mail(const QString &name) const;
    void Loesche_Mails();
    void unChecked();
    void Spaltenbreiten_speichern();
    void Spaltenbreiten_lesen();
    void Ordnerwechsel();
    void cmdPost_abholen_Click();
    void spalteGeklickt(int spalte);
    void chkCheckBox_Click();
    void Check1_Click();
    // The whole file as text, one character per byte.
    static QString Datei_lesen(const QString &pfad);
    // The window became active: on its first showing and when a window it opened modally closes
    // (not after a message box, nor when the user comes back from another program). Row 1 is
    // selected when none is, and the selected message is shown again.
    void aktivieren();
    // Shows the current row now (a row chosen a moment ago is otherwise shown from the event loop).
    void zeigenJetzt();
    // Shows the current row now if its showing is still pending.
    void zeigenNachholen();

    // The receiving wizard ("OK" when mail was fetched); tests set their own.
    static std::function<QString(QWidget *)> &empfangen();
    // The send window for "&Neue E-Mail", "&Beantworten" and "&Weiterleiten" (0, 1, 2); until it is
    // part of the program, the buttons say so.
    static std::function<void(QWidget *, int art)> &senden();

    // Asked before the window closes (false while an attachment is being saved).
    std::function<bool()> darfSchliessen;

signals:
    // The list is rebuilt: the viewer empties its boxes.
    void geleert();
    // The viewer shows this row's message (a row chosen while the window is visible, activation).
    void nachrichtZeigen(QTreeWidgetItem *zeile);
    // Activation, before the message is shown again: the viewer takes its stored settings.
    void aktiviert();

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool markiert(int zeile) const;
    void alleMarken(bool an);
    void sendenOeffnen(int art);
    bool m_sortiert = false;
    int m_sortSpalte = -1;
    Qt::SortOrder m_sortOrdnung = Qt::AscendingOrder;
    bool m_checkboxen = false;
    bool m_gezeigt = false;
    QTimer *m_zeigenUhr = nullptr;
};

} // namespace mail
