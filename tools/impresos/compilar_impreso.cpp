#include "compilar_impreso.h"

#include "forms/engine/empaquetado_diseno.h"
#include "platform/db/base_datos.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QSaveFile>
#include <QSet>

namespace {

constexpr int kTwipsPixel = 15;

int Px(int twips) { return twips / kTwipsPixel; }

} // namespace

void GrabarPosiciones(BaseDatos& legal, const ModeloFuente& modelo) {
    if (modelo.sinPosiciones)
        return;
    const QString columna = modelo.codigo + u'E';
    legal.execute(QStringLiteral("Delete * from [Posiciones] where Modelo=?"), QVariantList{columna});
    legal.execute(QStringLiteral("Delete * from [Ayudas] where Clave Like ?"),
                  QVariantList{QString(modelo.codigo + u'*')});
    QSet<QString> claves;
    for (const HojaFuente& h : modelo.hojas) {
        for (const CasillaFuente& c : h.casillas) {
            legal.execute(
                QStringLiteral("Insert into [Posiciones] (Modelo, Tipo, Hoja, TabCampo, IndexCampo, "
                               "TipoCampo, NumCar, Accesible, PCurrX, PCurrY, PAncho, PAlto, Calculo) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{columna, h.periodo, h.numero, c.slot, c.numero, QString(c.tipo), c.numCar,
                 c.accesible, c.x, c.y, c.ancho, c.alto,
                 c.calculo.isEmpty() ? QVariant() : QVariant(c.calculo)});
            if (c.ayuda.trimmed().isEmpty())
                continue;
            // The help key has no period: the first variant's text serves every period.
            const QString clave = QStringLiteral("%1%2%3")
                                      .arg(modelo.codigo)
                                      .arg(h.numero, 2, 10, QChar(u'0'))
                                      .arg(c.numero, 3, 10, QChar(u'0'));
            if (claves.contains(clave))
                continue;
            claves.insert(clave);
            legal.execute(QStringLiteral("Insert into [Ayudas] (Clave, Ayuda) values (?, ?)"),
                          QVariantList{clave, c.ayuda});
        }
    }
}

QStringList PeriodosImagen(const ModeloFuente& modelo) {
    QFile f(QDir(modelo.carpeta).filePath(QStringLiteral("modelo.txt")));
    if (f.open(QIODevice::ReadOnly))
        for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (linea.trimmed().startsWith(QStringLiteral("periodos ")))
                return linea.trimmed().mid(9).split(u' ', Qt::SkipEmptyParts);
    QStringList periodos;
    for (const HojaFuente& h : modelo.hojas)
        if (!periodos.contains(h.periodo))
            periodos << h.periodo;
    return periodos;
}

QString NombreImagen(const QString& codigo, const QString& periodo, int hoja) {
    return QStringLiteral("%1E%2%3.JPG").arg(codigo, periodo).arg(hoja, 2, 10, QChar(u'0'));
}

QString NombrePosiciones(const QString& codigo) { return codigo + QStringLiteral("_Pos.txt"); }

QImage DibujarHoja(const HojaFuente& hoja) {
    QImage imagen(Px(hoja.ancho), Px(hoja.alto), QImage::Format_RGB32);
    // 15 twips to the pixel is 96 pixels to the inch: point sizes come out as on the screen.
    imagen.setDotsPerMeterX(3780);
    imagen.setDotsPerMeterY(3780);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor tinta(0, 0, 0);
    const QColor banda(220, 228, 240);
    for (const MarcoHoja& m : hoja.marcos) {
        const QRect r(Px(m.x), Px(m.y), Px(m.ancho), Px(m.alto));
        if (m.relleno)
            p.fillRect(r, banda);
        p.setPen(QPen(tinta, 1));
        p.drawRect(r);
    }
    QFont letra(QStringLiteral("DejaVu Sans"));
    for (const TextoHoja& t : hoja.textos) {
        letra.setPointSize(t.puntos);
        letra.setBold(t.negrita);
        p.setFont(letra);
        p.setPen(tinta);
        const QFontMetrics medida(letra);
        p.drawText(Px(t.x), Px(t.y) + medida.ascent(), t.texto);
    }
    QFont numero(QStringLiteral("DejaVu Sans"));
    numero.setPointSize(6);
    numero.setBold(true);
    p.setFont(numero);
    const QFontMetrics medidaNumero(numero);
    for (const CasillaFuente& c : hoja.casillas) {
        if (c.ancho == 0)
            continue;
        const QRect r(Px(c.x), Px(c.y), Px(c.ancho) - 1, Px(c.alto) - 1);
        p.fillRect(r, c.accesible ? QColor(255, 255, 240) : QColor(240, 240, 240));
        p.setPen(QPen(tinta, 1));
        p.drawRect(r);
        if (c.oficial != u"-") {
            // The official number just left of the frame, as the agency prints it.
            const QString texto = c.oficial;
            const int ancho = medidaNumero.horizontalAdvance(texto) + 4;
            const QRect caja(r.left() - ancho - 2, r.top() + (r.height() - medidaNumero.height()) / 2,
                             ancho, medidaNumero.height());
            p.fillRect(caja, QColor(40, 40, 40));
            p.setPen(Qt::white);
            p.drawText(caja, Qt::AlignCenter, texto);
        }
    }
    return imagen;
}

// An installed file holds no taxpayer data and every account reads it, whatever the umask.
static bool Publico(const QString& ruta) {
    return QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::ReadOther);
}

bool GrabarFicheros(const ModeloFuente& modelo, const QString& carpetaAnyo, QString& fallo) {
    const QDir destino(carpetaAnyo);
    for (const QString& periodo : PeriodosImagen(modelo)) {
        for (const HojaFuente& h : modelo.hojas) {
            // A period with its own pages uses them; any other period those of period "1".
            const bool propia = std::any_of(modelo.hojas.begin(), modelo.hojas.end(),
                                            [&](const HojaFuente& x) { return x.periodo == periodo; });
            if (h.periodo != (propia ? periodo : QStringLiteral("1")))
                continue;
            const QString ruta = destino.filePath(NombreImagen(modelo.codigo, periodo, h.numero));
            if (!DibujarHoja(h).save(ruta, "JPG", 92) || !Publico(ruta)) {
                fallo = QStringLiteral("No se puede escribir ") + ruta;
                return false;
            }
        }
    }
    if (modelo.sinPosiciones) {
        // The window of such a model places its boxes from this file, over the same pictures.
        QByteArray texto = "# hoja casilla x y ancho alto (twips)\r\n";
        for (const HojaFuente& h : modelo.hojas)
            for (const CasillaFuente& c : h.casillas)
                texto += QStringLiteral("%1 %2 %3 %4 %5 %6\r\n")
                             .arg(h.numero).arg(c.numero).arg(c.x).arg(c.y).arg(c.ancho).arg(c.alto)
                             .toLatin1();
        const QString ruta = destino.filePath(NombrePosiciones(modelo.codigo));
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) < 0 || !f.commit() || !Publico(ruta)) {
            fallo = QStringLiteral("No se puede escribir ") + ruta;
            return false;
        }
    }
    if (modelo.diseno.existe) {
        const QByteArray empaquetado = EmpaquetarDiseno(TextoDiseno(modelo.diseno));
        const QStringList nombres = modelo.diseno.ficheros.isEmpty()
                                        ? QStringList{modelo.codigo + QStringLiteral("_Pdf")}
                                        : modelo.diseno.ficheros;
        for (const QString& nombre : nombres) {
            const QString ruta = destino.filePath(nombre);
            QSaveFile f(ruta);
            if (empaquetado.isEmpty() || !f.open(QIODevice::WriteOnly) ||
                f.write(empaquetado + "\r\n") < 0 || !f.commit() || !Publico(ruta)) {
                fallo = QStringLiteral("No se puede escribir ") + ruta;
                return false;
            }
        }
    }
    return true;
}

bool InstalarGuias(const QString& carpetaModelo, const QString& carpetaAnyo, QString& fallo) {
    const QDir carpeta(carpetaModelo);
    const QDir destino(carpetaAnyo);
    for (const QString& nombre : carpeta.entryList({QStringLiteral("Guia*.xfdf")}, QDir::Files)) {
        QFile origen(carpeta.filePath(nombre));
        const QString ruta = destino.filePath(nombre);
        QSaveFile copia(ruta);
        if (!origen.open(QIODevice::ReadOnly) || !copia.open(QIODevice::WriteOnly) ||
            copia.write(origen.readAll()) < 0 || !copia.commit() || !Publico(ruta)) {
            fallo = QStringLiteral("No se puede escribir ") + ruta;
            return false;
        }
    }
    return true;
}
