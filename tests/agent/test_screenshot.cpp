/*
 * Puts both desktop characters and a speech balloon on a gradient background in a child process on
 * an X display, saves a grab of that area to a PNG in the build directory, and has the parent
 * count sampled pixels in the figures' and balloon's places that differ from the background. The
 * parent relaunches its own executable, filtered to the disabled child test, with the xcb platform
 * and the given DISPLAY. The child writes the file and the parent reads it back. A third test, run
 * by hand, paints every gesture of both designs onto one sheet.
 */
#include "agent/AgentTestSupport.h"
#include "platform/agent/CharacterArt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

using agent::CharacterDesign;
using agent::Pose;
using agent::SpeechEngine;
namespace art = agent::art;
namespace gesture = agent::gesture;

namespace {
// Both processes use this path: the child writes it and the parent reads it.
const QString kShot = QStringLiteral(TP_BUILD_DIR "/agent-screenshot.png");

// A plain desktop behind the figures.
class Desktop : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x3a, 0x6e, 0xa5));
        g.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
        p.fillRect(rect(), g);
    }
};
} // namespace

// Runs in a child process on the X display (see below).
TEST(AgentScreenshot, DISABLED_Child)
{
    if (qEnvironmentVariableIsEmpty("TP_SCREENSHOT_CHILD"))
        GTEST_SKIP();
    SpeechEngine::setTimeScale(1);
    Desktop desk;
    // 640×400 at the origin is the same area the grab below takes, so the grab shows this desktop
    // and whatever is placed over it.
    desk.setGeometry(0, 0, 640, 400);
    desk.show();
    DesktopAgents a;
    // The parent samples rectangles at (150,250) and (410,250), inside these figures' corners at
    // (120,230) and (400,230); moving a figure means moving its rectangle too.
    a.peedy->setLeft(120);
    a.peedy->setTop(230);
    a.girl->setLeft(400);
    a.girl->setTop(230);
    a.peedy->Show();
    a.girl->Show();
    a.girl->Play("Greet");
    a.peedy->setBalloon_Style(0x0218000D);
    a.peedy->Speak(defaultPrefix() + "Hallo, ich bin Peedy und lese Ihnen gerne etwas vor. Das hier ist meine Kollegin.");
    // Waits until the balloon's shown text holds at least five blanks, so the grab catches the
    // balloon with text in it; fails after 15 s.
    ASSERT_TRUE(waitFor([&] { return a.peedy->balloon()->shownText().count(' ') >= 5; }, 15000));
    QTest::qWait(300);
    // Window id 0 grabs the whole screen; the rectangle limits it to the desktop widget's area.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 640, 400);
    ASSERT_TRUE(shot.save(kShot));
    a.peedy->StopAll();
}

TEST(AgentScreenshot, BothCharactersAndABalloonOnAnXDisplay)
{
    const QString display = qEnvironmentVariable("TP_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "no X display (TP_XVFB_DISPLAY not set; run with scripts/test-env.sh)";
    // With the old file gone, a child that fails to write leaves no image, so the null check below
    // fails instead of passing on an earlier grab.
    QFile::remove(kShot);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    // Without this variable the child test skips.
    env.insert("TP_SCREENSHOT_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The disabled-tests flag is needed because the filter names a DISABLED_ test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=AgentScreenshot.DISABLED_Child", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
    QImage img(kShot);
    ASSERT_FALSE(img.isNull()) << out.toStdString();
    // the figures and the balloon cover the desktop in their places
    auto differs = [&](QRect r) {
        int n = 0;
        // The reference is the pixel at row 5 of the rectangle's left column; only the red channel
        // is compared, with a tolerance of 40.
        const QColor bg = img.pixelColor(r.x(), 5);
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                if (qAbs(img.pixelColor(x, y).red() - bg.red()) > 40)
                    ++n;
        return n;
    };
    // Every second pixel in both directions: a 100×100 rectangle gives 50×50 = 2500 samples, so
    // over 200 means at least 8%; the 160×70 balloon area gives 80×35 = 2800.
    EXPECT_GT(differs(QRect(150, 250, 100, 100)), 200);  // Peedy
    EXPECT_GT(differs(QRect(410, 250, 100, 100)), 200);  // Girl
    EXPECT_GT(differs(QRect(120, 150, 160, 70)), 200);   // the balloon above Peedy
}

// Every gesture of both figures on one sheet (run by hand: --gtest_also_run_disabled_tests).
TEST(AgentScreenshot, DISABLED_Gallery)
{
    const CharacterDesign designs[] = {CharacterDesign::load(TP_RESOURCES_DIR "/peedy.acs"),
                                       CharacterDesign::load(TP_RESOURCES_DIR "/Vrgirl.acs")};
    const int n = int(std::size(gesture::All));
    // One 90-pixel column per gesture and one 110-pixel row per design; each figure gets a 90×105
    // cell, leaving 5 pixels between the rows.
    QImage sheet(n * 90, 2 * 110, QImage::Format_ARGB32);
    sheet.fill(QColor(0x9c, 0xc3, 0xe6));
    QPainter p(&sheet);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < n; ++i) {
            Pose pose = art::gesturePose(QString::fromLatin1(gesture::All[i]), 0.5);
            // Only the first column also opens the mouth to 0.8, so the mouth is seen open once
            // per design.
            if (i == 0)
                pose.mouthOpen = 0.8;
            art::paintCharacter(p, designs[row], pose, QRectF(i * 90, row * 110, 90, 105));
            p.drawText(i * 90 + 2, row * 110 + 10, QString::fromLatin1(gesture::All[i]));
        }
    // The painter must be ended before the image is saved.
    p.end();
    ASSERT_TRUE(sheet.save(TP_BUILD_DIR "/agent-gallery.png"));
}
