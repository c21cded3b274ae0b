/*
 * Checks the character design files. The shipped files must equal the built-in copies and parse
 * with the expected sizes, gender and gestures. Missing or damaged files must raise a numbered
 * AgentError. The control's Load must pass the file error on without registering the id.
 */
#include "platform/agent/CharacterFile.h"
#include "agent/AgentTestSupport.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using agent::AgentError;
using agent::CharacterDesign;
using agent::DesktopAgentControl;

namespace {
// Writes the content to a file in the test temp folder, replacing any earlier file of that name,
// and returns its path.
QString writeFile(const QString &name, const QByteArray &content)
{
    const QString path = testenv::tempFolder() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
}
} // namespace

TEST(CharacterFile, ShippedFilesAreTheBuiltInCopiesAndLoad)
{
    // Each shipped file must be byte for byte the built-in copy of its id.
    for (auto [id, file] : {std::pair{"peedy", "peedy.acs"}, std::pair{"Girl", "Vrgirl.acs"}}) {
        QFile f(QStringLiteral(TP_RESOURCES_DIR "/") + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        EXPECT_EQ(f.readAll(), CharacterDesign::builtIn(id)) << file;
    }
    const CharacterDesign peedy = CharacterDesign::load(TP_RESOURCES_DIR "/peedy.acs");
    const CharacterDesign girl = CharacterDesign::load(TP_RESOURCES_DIR "/Vrgirl.acs");
    EXPECT_FALSE(peedy.female);
    EXPECT_TRUE(girl.female);
    EXPECT_EQ(peedy.size, QSize(160, 128));
    EXPECT_EQ(girl.size, QSize(128, 128));
    // every animation the program plays has a gesture
    for (const char *name : {"Pleased", "announce", "Blink", "Read", "Write", "WriteReturn", "Suggest", "LookUp",
                             "GetAttention", "GestureLeft", "Explain", "Idle1_4", "GestureUp", "Alert",
                             "GestureRight", "Announce", "LookUpLeftBlink", "LookUpLeftReturn", "StartListening",
                             "Idle1_5", "idle2_2", "Greet"})
        EXPECT_TRUE(peedy.animations.contains(QString::fromLatin1(name).toLower())) << name;
}

TEST(CharacterFile, MissingOrDamagedFilesGiveNumberedErrors)
{
    const QByteArray good = CharacterDesign::builtIn("peedy");
    struct Case { QString path; int number; };
    // Each damaged file comes from the built-in peedy bytes with one change: emptied, foreign
    // bytes, the version marker changed, cut in half, or a colour or an animation name replaced. A
    // pass shows that the loader checks that part. Only the absent file gives DateiFehlt.
    const Case cases[] = {
        {testenv::tempFolder() + "/fehlt.acs", AgentError::DateiFehlt},
        {writeFile("leer.acs", QByteArray()), AgentError::DateiBeschaedigt},
        {writeFile("fremd.acs", QByteArray("\x89PNG\r\n\x1a\nxxxx", 12)), AgentError::DateiBeschaedigt},
        {writeFile("version.acs", QByteArray(good).replace("CHARACTER 1", "CHARACTER 7")), AgentError::DateiBeschaedigt},
        {writeFile("halb.acs", good.left(good.size() / 2)), AgentError::DateiBeschaedigt},
        {writeFile("farbe.acs", QByteArray(good).replace("#2f6db5", "blau?")), AgentError::DateiBeschaedigt},
        {writeFile("anim.acs", QByteArray(good).replace("\"cheer\"", "\"tanzen\"")), AgentError::DateiBeschaedigt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            CharacterDesign::load(c.path);
            // Reaching this line means load accepted the file, which fails the case.
            ADD_FAILURE() << "no error";
        } catch (const AgentError &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

TEST(CharacterFile, ControlLoadRaisesTheFileErrorAndUnknownIdsFail)
{
    DesktopAgentControl control;
    try {
        // No such file exists in the temp folder, so the control raises 53 with the path in the
        // description.
        control.Characters().Load("Girl", testenv::tempFolder() + "/Vrgirl.acs");
        ADD_FAILURE() << "no error";
    } catch (const AgentError &e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_TRUE(e.description().contains("Vrgirl.acs"));
    }
    // A failed load leaves no character under that id, and looking one up throws.
    EXPECT_FALSE(control.Characters().Contains("Girl"));
    EXPECT_THROW(control.Characters()("Girl"), AgentError);
    control.Characters().Load("peedy", TP_RESOURCES_DIR "/peedy.acs");
    // Lookup ignores case, while id() keeps the spelling given to Load.
    EXPECT_EQ(control.Characters()("PEEDY")->id(), QStringLiteral("peedy"));
}
