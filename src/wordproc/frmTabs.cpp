/*
 * Edits a working copy of the document's tab stops and writes it back on "Ok". The constructor
 * copies tx.Tabs() into m_tabs and builds the widgets. setzen, loeschen and alleLoeschen change
 * only that copy, and each ends in zeigen, which rebuilds the list so that list row i is
 * m_tabs[i]. gewaehlt relies on that match to fill the position box and the alignment from a
 * chosen row. Positions are kept as twips and shown through Twips2DlgString.
 */
#include "wordproc/frmTabs.h"

#include "platform/ui/Dialoge.h"
#include "wordproc/Dialogknoepfe.h"
#include "wordproc/Masse.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using ui::MsgBox;
using ui::vbExclamation;

namespace wp {

// tabLeft and any value not named in the cases give "Links".
QString tabArtName(int kind)
{
    switch (kind) {
    case DocControl::tabRight: return QStringLiteral("Rechts");
    case DocControl::tabCentre: return QStringLiteral("Zentriert");
    case DocControl::tabDecimal: return QStringLiteral("Dezimal");
    default: return QStringLiteral("Links");
    }
}

frmTabs::frmTabs(DocControl &tx, QWidget *parent) : QDialog(parent), tx(tx), m_tabs(tx.Tabs())
{
    setObjectName(QStringLiteral("frmTabs"));
    setWindowTitle(QStringLiteral("Tabulatoren"));
    lstTabs = new QListWidget(this);
    lstTabs->setMinimumHeight(120);
    txtPosition = new QLineEdit(this);
    auto *lblPosition = new QLabel(QStringLiteral("&Position (cm):"), this);
    lblPosition->setBuddy(txtPosition);
    auto *ausrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    auto *a = new QVBoxLayout(ausrichtung);
    grpAusrichtung = new QButtonGroup(this);
    const char *namen[] = {"&Links", "&Rechts", "&Zentriert", "&Dezimal"};
    // Button ids are tabLeft plus the index, so the names must follow the enum's order (left,
    // right, centre, decimal) with the kinds one apart, or checkedId() yields the wrong kind.
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(namen[i]), ausrichtung);
        grpAusrichtung->addButton(r, DocControl::tabLeft + i);
        a->addWidget(r);
    }
    grpAusrichtung->button(DocControl::tabLeft)->setChecked(true);
    btnSetzen = new QPushButton(QStringLiteral("&Setzen"), this);
    btnLoeschen = new QPushButton(QStringLiteral("L&öschen"), this);
    btnAlleLoeschen = new QPushButton(QStringLiteral("&Alle löschen"), this);
    connect(btnSetzen, &QPushButton::clicked, this, &frmTabs::setzen);
    connect(btnLoeschen, &QPushButton::clicked, this, &frmTabs::loeschen);
    connect(btnAlleLoeschen, &QPushButton::clicked, this, &frmTabs::alleLoeschen);
    // Choosing a row copies that stop into the position box and the alignment buttons.
    connect(lstTabs, &QListWidget::currentRowChanged, this, &frmTabs::gewaehlt);

    auto *links = new QVBoxLayout;
    links->addWidget(lblPosition);
    links->addWidget(txtPosition);
    links->addWidget(lstTabs);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(ausrichtung);
    rechts->addWidget(btnSetzen);
    rechts->addWidget(btnLoeschen);
    rechts->addWidget(btnAlleLoeschen);
    rechts->addStretch();
    auto *oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addLayout(rechts);
    auto *knoepfe = okAbbrechen(this, &frmTabs::ok);
    // "Ok" is not the default here: Enter in the position box sets the tab
    btnOK->setDefault(false);
    btnSetzen->setDefault(true);
    auto *l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);   // a fixed dialog: no resize frame
    l->addLayout(oben);
    l->addWidget(knoepfe);
    // The list is filled once here from the copied stops; before this call it is empty.
    zeigen();
}

void frmTabs::zeigen()
{
    // The list is rebuilt from scratch after each change, so its row order always matches m_tabs,
    // which setzen keeps sorted by position.
    lstTabs->clear();
    for (const DocControl::TabStop &t : m_tabs)
        lstTabs->addItem(Twips2DlgString(t.position) + QStringLiteral(" cm  ") + tabArtName(t.kind));
    btnLoeschen->setEnabled(!m_tabs.isEmpty());
    btnAlleLoeschen->setEnabled(!m_tabs.isEmpty());
}

void frmTabs::gewaehlt(int zeile)
{
    // Rows outside m_tabs, such as -1 when the list has no current row, are ignored.
    if (zeile < 0 || zeile >= m_tabs.size())
        return;
    txtPosition->setText(Twips2DlgString(m_tabs[zeile].position));
    // A kind with no matching button leaves the previous alignment checked.
    if (QAbstractButton *b = grpAusrichtung->button(m_tabs[zeile].kind))
        b->setChecked(true);
}

bool frmTabs::setzen()
{
    bool ok = false;
    const long t = DlgString2Twips(txtPosition->text(), &ok);
    // The text width in twips bounds the position, which must lie from 1 up to that width;
    // max(..., 1) keeps the range non-empty, so with a width of 0 or less only a position of
    // exactly 1 twip passes.
    const int breite = tx.PageWidth() - tx.PageMarginL() - tx.PageMarginR();
    if (!ok || t <= 0 || t > std::max(breite, 1)) {
        MsgBox(QStringLiteral("Bitte geben Sie die Position als Zahl in Zentimetern zwischen 0 und ")
                   + Twips2DlgString(std::max(breite, 1)) + QStringLiteral(" ein."),
               vbExclamation, windowTitle(), this);
        txtPosition->setFocus();
        txtPosition->selectAll();
        return false;
    }
    DocControl::TabStop neu;
    neu.position = int(t);
    // Any id below tabLeft, such as the -1 that checkedId() returns when no button is checked,
    // becomes tabLeft.
    neu.kind = std::max(int(DocControl::tabLeft), grpAusrichtung->checkedId());
    // a stop at the same place takes the new alignment
    m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(),
                                [&](const DocControl::TabStop &s) { return s.position == neu.position; }),
                 m_tabs.end());
    // Example: with stops at 1000 and 3000 twips, setting 1000 as "Rechts" removes the old 1000,
    // appends the new one and sorts, giving 1000 Rechts, then 3000.
    m_tabs.append(neu);
    std::sort(m_tabs.begin(), m_tabs.end(),
              [](const DocControl::TabStop &a, const DocControl::TabStop &b) { return a.position < b.position; });
    zeigen();
    return true;
}

void frmTabs::loeschen()
{
    // Without a chosen row, the stop whose position equals the typed value is deleted; if several
    // match, the last index wins, and text that does not parse deletes nothing.
    int zeile = lstTabs->currentRow();
    if (zeile < 0) {
        // the stop at the position in the box
        bool ok = false;
        const long t = DlgString2Twips(txtPosition->text(), &ok);
        for (int i = 0; ok && i < m_tabs.size(); ++i)
            if (m_tabs[i].position == t)
                zeile = i;
    }
    if (zeile < 0 || zeile >= m_tabs.size())
        return;
    m_tabs.removeAt(zeile);
    zeigen();
}

void frmTabs::alleLoeschen()
{
    m_tabs.clear();
    zeigen();
}

void frmTabs::ok()
{
    // setTabs is called only when the list changed, so "Ok" on an untouched dialog leaves the
    // paragraphs alone.
    if (m_tabs != tx.Tabs())
        tx.setTabs(m_tabs);
    accept();
}

} // namespace wp
