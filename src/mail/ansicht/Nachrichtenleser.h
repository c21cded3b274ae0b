#pragma once
// The viewer area of the message list: header boxes, attachments with saving, the three views
// (plain text, HTML, source), reading aloud, printing. The HTML view runs no script, loads nothing
// from outside and does not navigate; a clicked link opens in the user's browser.

#include <QWidget>
#include <functional>
#include <memory>

namespace dokumente { class MimeMessage; }
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidgetItem;
class QWebEngineView;

namespace mail {

class frmMessages;

class Nachrichtenleser : public QWidget
{
    Q_OBJECT
public:
    explicit Nachrichtenleser(QWidget *eltern = nullptr);
    ~Nachrichtenleser() override;

    QLineEdit *txtFrom, *txtReplyTo, *txtTo, *txtCC, *txtSubject;
    QComboBox *cmbAttachments;
    QPushButton *cmdAttSave;
    QPlainTextEdit *txtMessage, *rtfQuelltext;
    QWebEngineView *WebBrowser1;
    QRadioButton *optMsgFormat[3];
    QCheckBox *chkAnsagen;
    QPushButton *CmdCommand[7];
    QTimer *Timer1;
    QLabel *picProgress, *lblStatus;
    QPushButton *cmdCancel;

    // Shows the message file; false (header boxes emptied, nothing spoken) when it cannot be read.
    bool zeigen(const QString &pfad);
    void Lies_eMail();
    void ShowHTML();
    void ansichtWaehlen(int index);
    void anlageSpeichern();
    void Timer1_Timer();
    // The box "&Nachricht sofort ansagen" takes the stored value; a change runs its click.
    void ansageUebernehmen();
    // Button 4: the options window, modal; unloaded when it closes.
    void optionenZeigen();
    // Empties the header boxes, the attachments and the texts; the message is let go.
    void leeren();
    // Button 5: the HTML view prints the page through the web engine's print preview, plain text
    // and source go through the program's own print preview.
    void drucken();
    // While an attachment is written.
    bool speichert() const { return m_speichert; }
    // The HTML view's state: "", "Load" or "OK".
    const QString &browserTag() const { return m_tag; }
    const dokumente::MimeMessage *oMessage() const { return m_nachricht.get(); }

    // Puts the viewer under the list of a message list window and shows its current row.
    static Nachrichtenleser *einbauen(frmMessages &liste);
    // Where a clicked link goes (tests set their own; empty: the desktop's browser).
    static std::function<void(const QUrl &)> &linkOeffnen();

signals:
    void schliessen();
    // A window the viewer opened modally (options, print preview) closed.
    void kindGeschlossen();

private:
    void ansageKlick(bool an);
    std::unique_ptr<dokumente::MimeMessage> m_nachricht;
    QString m_pfad, m_tag;
    bool m_abbrechen = false;
    bool m_speichert = false;
    QPushButton *m_schliessenKnopf = nullptr; // the list's "Schließen"
};

QString Ansichtsdatei();

// The mail panel's "&Nachrichten" opens the message list with the viewer.
void Leser_einrichten();

} // namespace mail
