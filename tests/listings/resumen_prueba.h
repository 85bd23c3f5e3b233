#pragma once

// What the settlements summary's tests share: the text of the PDFs they write, read back.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace resumen_prueba {

// The text of a PDF as laid out.
inline QString TextoPdf(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The lines of a text that hold something, trimmed, blanks run together.
inline QStringList Lineas(const QString& texto) {
    QStringList lineas;
    for (const QString& l : texto.split(u'\n')) {
        const QString t =
            QString(l)
                .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "))
                .trimmed();
        if (!t.isEmpty()) lineas << t;
    }
    return lineas;
}

} // namespace resumen_prueba
