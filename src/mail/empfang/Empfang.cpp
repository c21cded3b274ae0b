/*
 * Sets up mail receiving. Leftovers of an interrupted fetch or save are first cleared from the
 * inbox, the sent folder and the user data folder. Then the mail panel's hooks are filled: its
 * message list opens frmMessages modally in the Mini size, fetching runs the receive wizard and
 * counts as success only on tag "OK", and the list's own fetch button gets the same wizard.
 */
#include "mail/empfang/Empfang.h"

#include "mail/empfang/frmMessages.h"
#include "mail/empfang/frmRecieve.h"
#include "mail/frm_eMail.h"
#include "startup/Aufloesung.h"
#include "common/AppPfad.h"
#include "mail/MailOrdner.h"
#include "mail/pop3/Postablage.h"
#include "platform/files/SafeFile.h"

namespace mail {

namespace {

QString empfangen(QWidget *eltern)
{
    frmRecieve wizard(eltern);
    wizard.exec();
    return wizard.tag();
}

} // namespace

void Empfang_einrichten()
{
    // What a killed fetch or save left in the mail folders goes at the start.
    Postablage::aufraeumen(Pfad_Posteingang());
    for (const QString &ordner : {Pfad_Posteingang(), Pfad_Versandt(), gemeinsam::Benutzerdatenordner()})
        dateien::SafeFile::removeAllLeftovers(ordner);

    frm_eMail::Fenster &f = frm_eMail::fenster();
    f.nachrichten = [](QWidget *eltern) {
        frmMessages liste(eltern, startup::Fenster_Mini);
        liste.exec();
    };
    f.abrufen = [](QWidget *eltern) { return empfangen(eltern) == QLatin1String("OK"); };
    frmMessages::empfangen() = empfangen;
}

} // namespace mail
