/*
 * Offers dialling a dial-up connection and hanging up, both through the service netzwerk()
 * returns. Online_pruefen asks istOnline and, when offline, shows the offline message and then
 * RASConnect. RASConnect finds a connection by name or through the chooser (an installed
 * Waehlauswahl or the built-in list dialog) and dials it. Auflegen_anbieten builds frmTrennen only
 * when auflegenAnbieten agrees, and shows it only when it loads, through an installed display
 * function instead of exec when one is set.
 */
#include "mail/Onlinepruefung.h"

#include "common/CenterForm.h"
#include "mail/Netzwerk.h"
#include "mail/frmTrennen.h"
#include "platform/ui/Dialoge.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using gemeinsam::CenterForm;

using ui::MsgBox;
using ui::vbExclamation;
using ui::vbInformation;
using ui::vbOKOnly;

namespace mail {

namespace {
// Our own dial dialog: the dial-up connections to choose from.
std::optional<QString> waehlDialog(QWidget *fenster, const QList<Verbindung> &angebot)
{
    // Only a title and a close button; CustomizeWindowHint keeps other decorations away.
    QDialog d(fenster, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    d.setWindowTitle(QStringLiteral("Verbindung herstellen"));
    auto *l = new QVBoxLayout(&d);
    auto *liste = new QListWidget;
    if (angebot.isEmpty()) {
        l->addWidget(new QLabel(QStringLiteral("Es ist keine Wählverbindung (Modem, UMTS, DSL-Einwahl) eingerichtet.")));
    } else {
        l->addWidget(new QLabel(QStringLiteral("Über welche Verbindung möchten Sie online gehen?")));
        for (const Verbindung &v : angebot) {
            auto *item = new QListWidgetItem(v.name, liste);
            item->setData(Qt::UserRole, v.handle);
        }
        // The first entry is preselected, so Verbinden without a click dials it.
        liste->setCurrentRow(0);
        l->addWidget(liste);
    }
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Cancel);
    if (!angebot.isEmpty())
        knoepfe->addButton(QStringLiteral("&Verbinden"), QDialogButtonBox::AcceptRole);
    else
        knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Schließen"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(liste, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    l->addWidget(knoepfe);
    d.adjustSize(); // laid out first: centred at the size it is shown with
    CenterForm(&d);
    // Cancel or closing the window gives nullopt, and so does an accept without a current item.
    if (d.exec() != QDialog::Accepted || !liste->currentItem())
        return std::nullopt;
    return liste->currentItem()->data(Qt::UserRole).toString();
}
} // namespace

Waehlauswahl &waehlauswahl()
{
    static Waehlauswahl w;
    return w;
}

// An empty name never matches. With several profiles of the same name the last match wins.
bool RASConnect(QWidget *fenster, const QString &name, bool unbeaufsichtigt)
{
    Netzwerk &n = netzwerk();
    const QList<Verbindung> angebot = n.waehlbareVerbindungen();
    std::optional<QString> handle;
    for (const Verbindung &v : angebot)
        if (!name.isEmpty() && v.name == name)
            handle = v.handle;
    if (!handle) {
        if (unbeaufsichtigt)
            return false;
        // Only asked when the name found nothing. An unattended call has already returned false at
        // this point, so it never opens a dialog.
        handle = waehlauswahl() ? waehlauswahl()(fenster, angebot) : waehlDialog(fenster, angebot);
    }
    if (!handle)
        return false;
    QString grund;
    if (n.waehlen(*handle, &grund))
        return true;
    if (!unbeaufsichtigt)
        MsgBox(QStringLiteral("Die Verbindung konnte nicht hergestellt werden. %1").arg(grund), vbOKOnly | vbExclamation,
               OfflineTitel, fenster);
    return false;
}

bool Online_pruefen(QWidget *fenster, const std::function<void()> &vorher)
{
    if (istOnline())
        return true;
    if (vorher)
        vorher();
    MsgBox(OfflineText, vbOKOnly | vbInformation, OfflineTitel, fenster);
    RASConnect(fenster, QString(), false);
    // Judged afresh after the dial attempt: only a dial-up connection active now gives true. A
    // cancelled chooser or a refused dial leaves it false unless one was already up.
    return !netzwerk().aktiveWaehlverbindungen().isEmpty();
}

std::function<void(frmTrennen &)> &trennenZeigen()
{
    static std::function<void(frmTrennen &)> z;
    return z;
}

void Auflegen_anbieten(QWidget *fenster)
{
    if (!auflegenAnbieten())
        return;
    frmTrennen d(fenster);
    // A dialog whose Laden reports failure is dropped without being shown.
    if (!d.Laden())
        return;
    if (trennenZeigen())
        trennenZeigen()(d);
    else
        d.exec();
}

} // namespace mail
