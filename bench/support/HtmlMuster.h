#pragma once
// About mb megabytes of a page as the web makes them: navigation, paragraphs with links and
// entities, a table, scripts and styles, comments.
#include <QByteArray>

inline QByteArray htmlMuster(int mb)
{
    QByteArray html = "<!DOCTYPE html>\n<html><head><title>Gro&szlig;e Seite</title>\n"
                      "<style>body{font:12px sans-serif} .x{color:red}</style></head><body>\n";
    const QByteArray block =
        "<div class=\"nav\"><ul><li><a href=\"/a\">Start</a></li><li><a href=\"/b\">&Uuml;ber uns</a></li></ul></div>\n"
        "<!-- Inhalt <b>beginnt</b> -->\n"
        "<p>Der Stra&szlig;enverkehr in K&ouml;ln ist &quot;dicht&quot; &amp; laut; <a href=\"https://example.org/\">mehr</a>"
        " lesen Sie <em>hier</em> &nbsp; &#169; 2026 &copy; Verlag &lt;Beispiel&gt;.</p>\n"
        "    <table><tr><td>Zelle 1</td><td>Zelle&nbsp;2</td></tr>\n      <tr><td>3 &gt; 2</td><td>&#228;</td></tr></table>\n"
        "<script type=\"text/javascript\">var a = [1,2,3]; for (var i = 0; i < a.length; i++) {}</script>\n\n\n";
    while (html.size() < qsizetype(mb) << 20)
        html += block;
    html += "</body></html>\n";
    return html;
}
