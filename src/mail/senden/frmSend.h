#pragma once
// The send window "Neue Nachricht": a wizard of four pages (sender and recipients; subject, text,
// options and attachments; the SMTP server and whether to keep these settings; sending), with a
// frame that edits the signature. Sending runs in a worker thread; the window keeps answering.

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mail {

class SmtpClient;

class frmSend : public QDialog
{
    Q_OBJECT
public:
    explicit frmSend(QWidget *eltern = nullptr);
    ~frmSend() override;

    static constexpr int LetzteSeite = 3;

    // Puts a file into the list of attachments and selects it.
    void Anlage_hinzufuegen(const QString &pfad);

    QLineEdit *txtSenderName, *txtSenderEMail, *txtOrganization, *txtReplyTo;
    QLineEdit *txtRecipient, *txtCC, *txtBCC;
    QPushButton *cmdSignatur;
    QLineEdit *txtSubject;
    QPlainTextEdit *txtMessage;
    QCheckBox *chkNotification, *chkE_Mailanhang, *chkAutoZIP;
    QLineEdit *txtKB;
    QComboBox *cmbImportance;
    QListWidget *lstAttachments;
    QPushButton *cmdAttAdd, *cmdAttDel;
    QLineEdit *txtServerName, *txtServerPort;
    QCheckBox *chkSMTPAUTH;
    QLineEdit *txtUserName, *txtPassword;
    QRadioButton *optSaveMode[2];
    QLabel *lblStatus, *lblError, *picProgress;
    QPushButton *cmdAbort;
    QPushButton *cmdBack, *cmdNext, *cmdCancel;
    QGroupBox *fraSignatur;
    QPlainTextEdit *txtSignatur;
    QPushButton *cmdClear, *cmdOKAY, *cmdAbbrechen;
    QWidget *picMain[4];

    int seite() const { return m_seite; }
    void Seite_anzeigen(int seite);
    void Nachricht_senden();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdAbort_Click();
    // "&Abbrechen" / "Beenden": asks, true when the window was closed.
    bool cmdCancel_Click();
    // The tooltip of a list for the row at y (pixels from the top of its rows); the default text
    // below the last row.
    static void ListBox_ToolTip(QListWidget *liste, int y, const QString &standard);
    // The signature a new installation starts with.
    static QString Standardsignatur();
    // The SMTP client this window sends with (tests read it back).
    SmtpClient &client() { return *m_client; }

    // The check before going online (tests set their own; empty: the online check of the mail).
    static std::function<bool(QWidget *)> &onlinePruefung();

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void laden();
    void einstellungenSpeichern();
    bool onlineFuerWizard();
    void anlageHinzufuegen();
    void anlageLoeschen();
    void imHintergrund(const std::function<void()> &arbeit);

    std::unique_ptr<SmtpClient> m_client;
    int m_seite = 0;
    bool m_sendet = false;
    bool m_schliessenErlaubt = false;
    bool m_schliessenNachSenden = false; // closed during a send: closes when it has stopped
};

// Opens the send window from the mail panel and the message list (new, reply, forward).
void Senden_einrichten();

// The send window with a file already in its list of attachments (a document of the word processor).
void Versand_mit_Anlage(QWidget *eltern, const QString &anlage);

} // namespace mail
