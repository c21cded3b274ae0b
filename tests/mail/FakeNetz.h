/*
 * Implements mail::Netzwerk in memory and registers itself with mail::setNetzwerk for its
 * lifetime. Code that reaches the network through that registration sees the fields below. A test
 * sets da, andereOnline, auflegenKlappt and the two connection lists, then reads gewaehlt and
 * aufgelegt to see which handles were dialed and hung up.
 */
#pragma once
#include "mail/Netzwerk.h"

// A network service in memory: active dial-up connections, ones to dial, and a log.
struct FakeNetz : mail::Netzwerk {
    bool da = true;
    bool andereOnline = false;
    bool auflegenKlappt = true;
    QList<mail::Verbindung> aktiv;
    QList<mail::Verbindung> waehlbar;
    QStringList aufgelegt, gewaehlt;

    FakeNetz() { mail::setNetzwerk(this); }
    ~FakeNetz() override { mail::setNetzwerk(nullptr); }
    bool verfuegbar() override { return da; }
    QList<mail::Verbindung> aktiveWaehlverbindungen() override { return aktiv; }
    bool andereVerbindungOnline() override { return andereOnline; }
    QList<mail::Verbindung> waehlbareVerbindungen() override { return waehlbar; }
    // Every dialable connection with that handle becomes active. Dialing always reports success,
    // even for an unknown handle, and never sets a reason.
    bool waehlen(const QString &h, QString *) override
    {
        gewaehlt << h;
        for (const auto &v : waehlbar)
            if (v.handle == h)
                aktiv << v;
        return true;
    }
    // The handle is logged even when hanging up fails; on failure the active list stays as it was.
    bool auflegen(const QString &h, QString *grund) override
    {
        aufgelegt << h;
        if (!auflegenKlappt) {
            if (grund)
                *grund = QStringLiteral("Keine Berechtigung.");
            return false;
        }
        aktiv.removeIf([&](const mail::Verbindung &v) { return v.handle == h; });
        return true;
    }
};
