/*
 * Loads the four page pictures and every box's frame into a Hojas184 as one step: the results
 * build up in a local copy that replaces the caller's object only after every check passes, so a
 * false return leaves it as it was.
 */
#include "forms/model184/hojas_184.h"

#include "forms/model184/diccionario_184.h"

#include <QDir>
#include <QFile>

bool LeerHojas184(const QString& carpeta, Hojas184& hojas) {
    const QDir dir(carpeta);
    Hojas184 leidas;
    for (int hoja = 0; hoja < kHojas184; ++hoja) {
        // Page 0 reads "184E101.JPG" and page 3 "184E104.JPG": the page plus one, padded to two
        // digits.
        leidas.imagen[hoja] = QImage(dir.filePath(QStringLiteral("184E1%1.JPG").arg(hoja + 1, 2, 10, QChar(u'0'))));
        if (leidas.imagen[hoja].isNull())
            return false;
    }
    QFile f(dir.filePath(QStringLiteral("184_Pos.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    constexpr int kTwipsPixel = 15;
    for (const QString& linea : QString::fromLatin1(f.readAll()).split(u'\n')) {
        const QString t = linea.trimmed();
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        const QStringList p = t.split(u' ', Qt::SkipEmptyParts);
        int v[6] = {};
        bool bien = p.size() == 6;
        for (int i = 0; bien && i < 6; ++i)
            v[i] = p[i].toInt(&bien);
        const Casilla184* c = bien ? BuscarCasilla184(v[1]) : nullptr;
        if (!c || c->hoja != v[0] - 1)
            return false;
        // The six fields are the page counted from 1, the box, then left, top, width and height in
        // twips; 1500 twips become 100 pixels, and integer division drops any remainder.
        leidas.cajas.insert(v[1], QRect(v[2] / kTwipsPixel, v[3] / kTwipsPixel, v[4] / kTwipsPixel,
                                        v[5] / kTwipsPixel));
    }
    // A repeated box overwrites its earlier frame, so it leaves the count short of 213 just as a
    // missing box does.
    if (leidas.cajas.size() != kCasillas184)
        return false;
    hojas = std::move(leidas);
    return true;
}
