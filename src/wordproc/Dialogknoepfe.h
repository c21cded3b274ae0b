#pragma once
// "Ok" (the default) and "Abbrechen" under a word-processor dialog.
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace wp {

template <class Dialog>
QDialogButtonBox *okAbbrechen(Dialog *d, void (Dialog::*beiOk)(), const QString &abbrechen = QStringLiteral("Abbrechen"),
                              const QString &ok = QStringLiteral("Ok"))
{
    auto *knoepfe = new QDialogButtonBox(d);
    d->btnOK = knoepfe->addButton(ok, QDialogButtonBox::AcceptRole);
    d->btnOK->setDefault(true);
    d->btnCancel = knoepfe->addButton(abbrechen, QDialogButtonBox::RejectRole);
    QObject::connect(d->btnOK, &QPushButton::clicked, d, beiOk);
    QObject::connect(d->btnCancel, &QPushButton::clicked, d, &QDialog::reject);
    return knoepfe;
}

} // namespace wp
