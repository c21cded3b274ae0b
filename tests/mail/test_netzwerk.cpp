/*
 * Tests the online check and the offer to hang up against the fake NetworkManager that
 * scripts/test.sh starts. NmFake changes the fake's state (a LAN, its connectivity, dial-up
 * connections and stored profiles). The results are read through netzwerk(), istOnline() and
 * auflegenAnbieten(). option() writes the Router and Onlinehinweis keys into the program's option
 * section. Each write stays in force until it is overwritten, so the steps inside a test depend on
 * their order. The last test installs a stub Netzwerk with setNetzwerk and removes it again with
 * nullptr.
 */
#include "NmFake.h"
#include "mail/Netzwerk.h"
#include "platform/settings/SettingsStore.h"
#include "settings/OptionenKeys.h"
#include "common/ProgrammInfo.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace OptKey = optionen::OptKey;
namespace Optionen = optionen::Optionen;

using namespace mail;

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

namespace {
// Writes a value under the given key in the program's option section of the settings store. The
// following istOnline and auflegenAnbieten calls already read the new value, and the tests rely on
// that from one step to the next.
void option(const char *key, const QString &wert)
{
    SettingsStore::Write(ProgrammName(), QString::fromLatin1(Optionen::Abschnitt), QString::fromLatin1(key), wert);
}
} // namespace

TEST(Onlinepruefung, GegenDenNetzwerkdienst)
{
    if (!NmFake::da())
        GTEST_SKIP() << "no fake NetworkManager (scripts/test.sh starts it)";
    // Starts with no stored options, so Router and Onlinehinweis have their default values when
    // the first expectations run.
    testenv::clearSettings();
    NmFake nm;
    // The cast is unchecked. It assumes that netzwerk() returns the NetworkManager implementation
    // while no other implementation has been set.
    NetworkManagerNetz &n = static_cast<NetworkManagerNetz &>(netzwerk());
    ASSERT_TRUE(n.verfuegbar());

    // no connection: offline, nothing to hang up
    EXPECT_TRUE(n.aktiveWaehlverbindungen().isEmpty());
    // With no active connection and Router unset, the check reports offline, and there is nothing
    // to hang up.
    EXPECT_FALSE(istOnline());
    EXPECT_FALSE(auflegenAnbieten());

    // "26" = 1 (router): online at once, never an offer; a value that is not a number counts as 0
    option(OptKey::Router, QStringLiteral("1"));
    EXPECT_TRUE(istOnline());
    // "ja" is not a number, so Router() reads 0, and the router shortcut no longer makes the check
    // pass.
    option(OptKey::Router, QStringLiteral("ja"));
    EXPECT_EQ(Router(), 0);
    EXPECT_FALSE(istOnline());
    // Back to 0, so that the following cases are decided by the fake's connections alone.
    option(OptKey::Router, QStringLiteral("0"));

    // a LAN only: online, but nothing to hang up
    nm.lan(QStringLiteral("Kabel"), QStringLiteral("eth0"));
    EXPECT_TRUE(istOnline());
    EXPECT_FALSE(auflegenAnbieten());
    EXPECT_TRUE(n.aktiveWaehlverbindungen().isEmpty());
    // NetworkManager's connectivity 1 is "none" and 4 is "full". istOnline follows this value even
    // with a LAN up, and 4 restores full connectivity for the dial-up steps.
    nm({QStringLiteral("connectivity"), QStringLiteral("1")});   // the LAN without internet
    EXPECT_FALSE(istOnline());
    nm({QStringLiteral("connectivity"), QStringLiteral("4")});

    // one dial-up connection: online; closing offers to hang up unless "25" = 0 or "26" = 1
    const QString pfad = nm.waehlverbindung(QStringLiteral("T-Mobile Surfstick"), QStringLiteral("ttyUSB0"));
    // The fake's dial-up connection is reported with its object path as the handle, the profile
    // name, the device type gsm and the device name.
    const QList<Verbindung> aktiv = n.aktiveWaehlverbindungen();
    ASSERT_EQ(aktiv.size(), 1);
    EXPECT_EQ(aktiv[0].handle, pfad);
    EXPECT_EQ(aktiv[0].name, QStringLiteral("T-Mobile Surfstick"));
    EXPECT_EQ(aktiv[0].geraetetyp, QStringLiteral("gsm"));
    EXPECT_EQ(aktiv[0].geraetename, QStringLiteral("ttyUSB0"));
    EXPECT_TRUE(istOnline());
    EXPECT_TRUE(auflegenAnbieten());
    // Onlinehinweis 0 suppresses the offer. It is set back to 1 before the check that Router 1
    // also suppresses it.
    option(OptKey::Onlinehinweis, QStringLiteral("0"));
    EXPECT_FALSE(auflegenAnbieten());
    option(OptKey::Onlinehinweis, QStringLiteral("1"));
    option(OptKey::Router, QStringLiteral("1"));
    EXPECT_FALSE(auflegenAnbieten());
    option(OptKey::Router, QStringLiteral("0"));

    // hanging up ends that connection only
    ASSERT_TRUE(n.auflegen(pfad));
    EXPECT_EQ(nm.aktiveNamen(), QStringList{QStringLiteral("Kabel")});
    EXPECT_FALSE(auflegenAnbieten());
}

TEST(Onlinepruefung, WaehlenStartetEineGespeicherteWaehlverbindung)
{
    if (!NmFake::da())
        GTEST_SKIP() << "no fake NetworkManager (scripts/test.sh starts it)";
    NmFake nm;
    // Of the two stored profiles, only the pppoe one counts as dialable. The ethernet profile is
    // left out, so the list has a single entry.
    nm({QStringLiteral("config"), QStringLiteral("Kabel fest"), QStringLiteral("802-3-ethernet")});
    const QString modem = nm({QStringLiteral("config"), QStringLiteral("DSL Einwahl"), QStringLiteral("pppoe")});
    // A fresh NetworkManagerNetz rather than the global instance from netzwerk().
    NetworkManagerNetz n;
    const QList<Verbindung> waehlbar = n.waehlbareVerbindungen();
    ASSERT_EQ(waehlbar.size(), 1);
    EXPECT_EQ(waehlbar[0].name, QStringLiteral("DSL Einwahl"));
    EXPECT_EQ(waehlbar[0].handle, modem);
    ASSERT_TRUE(n.waehlen(modem));
    EXPECT_EQ(n.aktiveWaehlverbindungen().value(0).name, QStringLiteral("DSL Einwahl"));
    QString grund;
    // This passes if the unknown path is refused, or if the DSL connection started above stays
    // active.
    EXPECT_FALSE(n.auflegen(QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/gibtsnicht"), &grund) &&
                 n.aktiveWaehlverbindungen().isEmpty());
}

TEST(Onlinepruefung, OhneNetzwerkdienstSprechenDieServer)
{
    // a fake that is not available: the check passes
    struct Weg : Netzwerk {
        bool verfuegbar() override { return false; }
        QList<Verbindung> aktiveWaehlverbindungen() override { return {}; }
        bool andereVerbindungOnline() override { return false; }
        QList<Verbindung> waehlbareVerbindungen() override { return {}; }
        bool waehlen(const QString &, QString *) override { return false; }
        bool auflegen(const QString &, QString *) override { return false; }
    } weg;
    testenv::clearSettings();
    setNetzwerk(&weg);
    EXPECT_TRUE(istOnline());
    EXPECT_FALSE(auflegenAnbieten());
    // weg lives on this test's stack, so it must not stay installed after the test returns.
    setNetzwerk(nullptr);
}
