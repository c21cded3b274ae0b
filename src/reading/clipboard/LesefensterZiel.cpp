// The open reading window (frmLesen in any size) as the clipboard commands see it.
#include "platform/richtext/TextField.h"
#include "reading/clipboard/Ablage.h"
#include "reading/clipboard/Zwischenablage_Befehle.h"
#include "reading/frmLesen.h"
#include "reading/modes/Lesemodi.h"
#include "settings/Einstellungen.h"

#include <QAction>

using optionen::MyColor;

using richtext::TextField;

namespace lesen {

namespace {
class LesefensterZiel : public ZwischenablageZiel
{
public:
    frmLesen *w = nullptr;
    QWidget *fenster() override { return w; }
    TextField &txtAnzeige() override { return w->txtAnzeige(); }
    void textFokus() override { w->textFokus(); }
    void ZW_Woerter() override
    {
        if (Lesemodi *m = w->modi())
            m->ZW_Woerter(Ablage::text());
    }
    void setHinzufuegenAktiv(bool aktiv) override
    {
        // The menu item and any toolbar twin carry this object name.
        for (QAction *a : w->findChildren<QAction *>(QStringLiteral("mnuZur_Zwischenablage_hinzufuegen")))
            a->setEnabled(aktiv);
    }
    void MyColor() override { optionen::MyColor(*w); }
    void auswahlSetzen(int start, int laenge) override
    {
        if (Lesemodi *m = w->modi()) {
            m->auswahlSetzen(start, laenge);
        } else {
            w->txtAnzeige().setSelStart(start);
            w->txtAnzeige().setSelLength(laenge);
        }
    }
};
} // namespace

ZwischenablageZiel *lesefensterZiel()
{
    static LesefensterZiel ziel;
    ziel.w = frmLesen::offen();
    return ziel.w ? &ziel : nullptr;
}

} // namespace lesen
