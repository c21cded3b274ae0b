#include "mail/empfang/Empfang.h"

#include "mail/empfang/frmMessages.h"
#include "mail/empfang/frmRecieve.h"
#include "mail/frm_eMail.h"
#include "startup/Aufloesung.h"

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
    frm_eMail::Fenster &f = frm_eMail::fenster();
    f.nachrichten = [](QWidget *eltern) {
        frmMessages liste(eltern, startup::Fenster_Mini);
        liste.exec();
    };
    f.abrufen = [](QWidget *eltern) { return empfangen(eltern) == QLatin1String("OK"); };
    frmMessages::empfangen() = empfangen;
}

} // namespace mail
