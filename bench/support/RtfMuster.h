#pragma once
// About mb megabytes of RTF as word processors write it: paragraphs with bold, italic and
// coloured runs, umlauts as \'hh, Unicode escapes, tabs and line breaks, a small table now and then.
#include <QByteArray>

inline QByteArray rtfMuster(int mb)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n\\viewkind4\\uc1\\pard\\f0\\fs22 ";
    const qsizetype target = qsizetype(mb) << 20;
    int n = 0;
    while (out.size() < target) {
        ++n;
        out += "Absatz ";
        out += QByteArray::number(n);
        out += ": Der Sprecher liest den Text vor, {\\b fett} und {\\i kursiv}, Gr\\'fc\\'dfe aus K\\'f6ln, ";
        out += "{\\cf1 rot} und {\\cf2\\f1 blau} \\u8364? \\u8222?Zitat\\u8220?\\tab Spalte\\line neue Zeile. ";
        out += "Noch ein l\\'e4ngerer Satz mit einigen W\\'f6rtern, damit der Absatz eine gew\\'f6hnliche L\\'e4nge hat.\\par\n";
        if (n % 200 == 0)
            out += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl eins\\cell zwei\\cell\\row\\pard ";
    }
    out += "}\n";
    return out;
}
