#pragma once
// A .docx at pfad holding only its main part, the paragraphs and tables of body (WordprocessingML),
// on A4. Written once: an existing file is kept.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>
#include <zip.h>

inline QString docxMuster(const QString &pfad, const QByteArray &body)
{
    if (QFile::exists(pfad))
        return pfad;
    static std::map<QString, QByteArray> behalten;   // libzip reads the buffer at zip_close
    QByteArray &xml = behalten[pfad];
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
          + body + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    zip_source_t *src = zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0);
    zip_file_add(z, "word/document.xml", src, ZIP_FL_OVERWRITE);
    zip_close(z);
    return pfad;
}
