#pragma once
// The font viewer "Font - Viewer": the installed families of one kind, a sample text in the
// chosen family and size, and "&Font übernehmen" for the active document's selection. It does not
// wait: it stays open beside the documents until "&Zurück".
//
//   wp::frmFontViewer::zeigen(frame);

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace wp {

struct Schriftfamilie;

// The kind listed (-1 every family, else 0 vector, 1 raster, 2 device, 4 TrueType) and the
// sample text, trimmed; both kept for the viewer's next opening.
extern int FontTypeFilter;
extern QString SampleText;

// Fills the list with the families of the kind FontTypeFilter asks for, sorted by name.
void EnumerateFonts(QListWidget &liste);
// One family of the enumeration: added with its kind as item data unless the filter skips it;
// 1 to go on.
int EnumFontFamProc(const Schriftfamilie &s, QListWidget &liste);

// The sample picture: SampleText from its top left in the chosen font.
class Schriftprobe : public QWidget
{
public:
    using QWidget::QWidget;
    void Cls();                         // white, no text
    void zeichnen(const QFont &schrift);
    bool leer() const { return m_leer; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_leer = true;
};

class frmFontViewer : public QDialog
{
    Q_OBJECT
public:
    // Shows the viewer for the frame's documents, loading it on the first call.
    static frmFontViewer *zeigen(QWidget *frame);
    static frmFontViewer *offen();

    explicit frmFontViewer(QWidget *eltern = nullptr);
    ~frmFontViewer() override;

    QLabel *lblHeader = nullptr, *imgIcon = nullptr, *lblCaption = nullptr;
    QListWidget *ctrLstFonts = nullptr;
    QLabel *lblFontsCount = nullptr;
    QRadioButton *optFontTypes[5] = {};
    QLineEdit *txtSample = nullptr;
    QLabel *lblFontInfos[2] = {};
    Schriftprobe *picFontSample = nullptr;
    QScrollBar *ctrVScroll = nullptr;
    QPushButton *cmdUebernehmen = nullptr, *cmdZurueck = nullptr;

    void optFontTypes_Click(int index);
    void FillFontList();
    void DrawFontSample();
    // "&Font übernehmen": size, then face, on the active document's selection.
    void cmdUebernehmen_Click();
    // The size the sample is drawn at, in points.
    int groesse() const;

private:
    void aufbauen();
};

} // namespace wp
