#pragma once
// The about box: the program's title and version over a colour gradient, with a credits line
// running along the bottom. Any key or click closes it, and it closes by itself after 26 seconds.
//
//   frmInfo::zeigen(this, false);   // the reading window: modeless
//   frmInfo::zeigen(this, true);    // the word processor's help menu: modal
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

class QLabel;

namespace gemeinsam {

class frmInfo : public QDialog
{
    Q_OBJECT
public:
    explicit frmInfo(QWidget *eltern = nullptr);

    // Modal: waits until the box closes. Modeless: an open box is brought to the front
    // instead of opening a second one. Returns the box (null after a modal one closed).
    static frmInfo *zeigen(QWidget *eltern, bool modal);
    static frmInfo *offen();

    // The credits line's next left edge (twips): 50 to the left; once it is entirely out on the
    // left it enters again at the strip's right edge.
    static int Laufschrift_weiter(int links, int breite, int streifenbreite);

    quint32 Gradientfarbe() const;   // 0x00BBGGRR of the chosen entry
    bool Aufwaerts() const;

    QLabel *Label2 = nullptr;        // title
    QLabel *lblVersion = nullptr;
    QWidget *Picture1 = nullptr;     // the bottom strip
    QLabel *Label1 = nullptr;        // credits line
    QListWidget *lstColors = nullptr;
    QCheckBox *chkBottomUp = nullptr;
    QTimer Timer1;                   // moves the credits line
    QTimer Timer2;                   // closes the box
    int Label1Links = 0;             // credits line's left edge in twips

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Timer1_Timer();
    void Timer2_Timer();
    static QPointer<frmInfo> s_offen;
};

} // namespace gemeinsam
