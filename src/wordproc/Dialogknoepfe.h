#pragma once
// "Ok" (the default) and "Abbrechen" under a word-processor dialog; room for its caption.
#include <QDialog>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFontMetrics>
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

// Makes the dialog's layout wide enough for its whole caption beside the title bar's buttons (the
// window manager would cut a long caption short).
inline void titelPlatz(QDialog *d, QBoxLayout *l)
{
    QFont titel = d->font();
    titel.setBold(true);
    l->addStrut(QFontMetrics(titel).horizontalAdvance(d->windowTitle()) + 120);
}

} // namespace wp
