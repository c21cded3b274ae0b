#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QFrame;

namespace mail {

// Makes the mail folders; a failure is shown.
void eMail_Ordner_anlegen();

// The mail panel: a small window without a title bar at the lower-right corner of the reading
// window, which stays disabled while the panel is open. Its three buttons open the message list,
// the sending wizard and the receiving wizard.
class frm_eMail : public QWidget
{
    Q_OBJECT
public:
    explicit frm_eMail(QWidget *lesefenster);
    ~frm_eMail() override;

    // The open panel, or nullptr.
    static frm_eMail *offen();

    std::array<QPushButton *, 3> cmdItem{};   // "&Nachrichten", "Mail &senden", "Mails &abrufen"
    QPushButton *cmdExit = nullptr;
    QLabel *picExit = nullptr;
    QFrame *grau = nullptr;
    QLabel *lblTitel = nullptr;

    void cmdItem_Click(int index);
    // Places the panel on the reading window's lower-right corner.
    void platzieren();

    // The three mail windows, shown modally while the panel is hidden. "Mails &abrufen" returns
    // true when mail was fetched (the message list then opens). Until a window is part of the
    // program its entry is empty and the button says so.
    struct Fenster {
        std::function<void(QWidget *eltern)> nachrichten;
        std::function<void(QWidget *eltern)> senden;
        std::function<bool(QWidget *eltern)> abrufen;
    };
    static Fenster &fenster();

protected:
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<QWidget> m_lesefenster;
    bool m_schliesst = false;
};

} // namespace mail
