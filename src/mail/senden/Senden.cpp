/*
 * Opens the send wizard from the mail windows, empty or prefilled as a reply or forward of the
 * message the list shows. Senden_einrichten installs the openers as callbacks of the main mail
 * window and the message list.
 */
#include "documents/MimeMessage.h"
#include "mail/empfang/frmMessages.h"
#include "mail/frm_eMail.h"
#include "mail/senden/frmSend.h"
#include "mail/smtp/Antwort.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace mail {

namespace {

// The message the list shows: its current row.
bool gezeigteNachricht(frmMessages *liste, dokumente::MimeMessage &m)
{
    QTreeWidgetItem *item = liste ? liste->lvwMessages->currentItem() : nullptr;
    if (!item)
        return false;
    // The row's user data, without its first character, is appended to the current mail folder to
    // give the file that is loaded.
    return m.LoadFromFile(Aktueller_Mailordner() + item->data(0, Qt::UserRole).toString().mid(1));
}

void oeffnen(QWidget *eltern, int art)
{
    frmSend f(eltern);
    dokumente::MimeMessage m;
    // art 1 builds a reply and any other non-zero value a forward; with no current row the wizard
    // opens empty.
    if (art != 0 && gezeigteNachricht(qobject_cast<frmMessages *>(eltern), m)) {
        const Vorlage v = art == 1 ? Antwortvorlage(m) : Weiterleitungsvorlage(m);
        f.txtRecipient->setText(v.empfaenger);
        f.txtSubject->setText(v.betreff);
        f.txtMessage->setPlainText(v.text);
    }
    f.exec();
}

} // namespace

void Versand_mit_Anlage(QWidget *eltern, const QString &anlage)
{
    frmSend f(eltern);
    if (!anlage.isEmpty())
        f.Anlage_hinzufuegen(anlage);
    f.exec();
}

void Senden_einrichten()
{
    frm_eMail::fenster().senden = [](QWidget *eltern) { oeffnen(eltern, 0); };
    frmMessages::senden() = oeffnen;
}

} // namespace mail
