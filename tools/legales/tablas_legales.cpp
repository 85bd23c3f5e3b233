#include "legales/tablas_legales.h"

#include "platform/db/base_datos.h"
#include "platform/text/importe.h"
#include "tablas/tablas_consulta.h"

#include <QDir>
#include <QSet>

namespace {

constexpr int kLargoEpigrafe = 5;
constexpr int kLargoDescripcion = 40;
constexpr int kLargoModulo = 23;

QString Ubicacion(const TablaCsv& t, int fila) {
    return QStringLiteral("%1, fila %2").arg(t.ruta).arg(fila + 2);
}

QString Texto(const TablaCsv& t, int fila, const QString& columna, int largo) {
    const QString v = t.filas[fila][t.columna(columna)].trimmed();
    if (v.size() > largo)
        throw ErrorTablas(QStringLiteral("%1: %2 pasa de %3 caracteres: %4")
                              .arg(Ubicacion(t, fila), columna)
                              .arg(largo)
                              .arg(v));
    return v;
}

// An empty amount is stored as 0, as a new row of the epigraph window gets it; an empty threshold
// of the excess index as Null, which the yield computation reads as no threshold at all (the
// Order leaves the taxi out of the excess index; 0 would raise its whole yield).
QVariant Cantidad(const TablaCsv& t, int fila, const QString& columna, bool doble,
                  bool nuloSiVacio = false) {
    const QString v = t.filas[fila][t.columna(columna)].trimmed();
    if (v.isEmpty() && nuloSiVacio)
        return {};
    if (v.isEmpty())
        return doble ? QVariant(0.0) : QVariant::fromValue(Importe());
    const std::optional<Importe> i = Importe::desdeTexto(v);
    if (!i)
        throw ErrorTablas(
            QStringLiteral("%1: %2 no es una cantidad: %3").arg(Ubicacion(t, fila), columna, v));
    return doble ? QVariant(i->aDouble()) : QVariant::fromValue(*i);
}

} // namespace

const QList<FuenteLegal>& FuentesLegales() {
    static const QList<FuenteLegal> fuentes{
        {QStringLiteral("modulos.csv"), QStringLiteral("LegalModulos"), QStringLiteral("R")},
        {QStringLiteral("iva.csv"), QStringLiteral("LegalIVA"), QStringLiteral("I")},
        {QStringLiteral("igic.csv"), QStringLiteral("IGIC"), QStringLiteral("I")},
    };
    return fuentes;
}

QList<QVariantList> LeerFuenteLegal(const QString& carpeta, const FuenteLegal& fuente) {
    const TablaCsv t = LeerCsv(QDir(carpeta).filePath(fuente.fichero));
    QList<QVariantList> filas;
    QSet<QString> claves;
    for (int f = 0; f < t.filas.size(); ++f) {
        const QString tipo = Texto(t, f, QStringLiteral("tipo"), 1);
        if (tipo != u"E" && tipo != u"A")
            throw ErrorTablas(QStringLiteral("%1: tipo %2").arg(Ubicacion(t, f), tipo));
        const QString epigrafe = Texto(t, f, QStringLiteral("epigrafe"), kLargoEpigrafe);
        if (epigrafe.isEmpty())
            throw ErrorTablas(QStringLiteral("%1: sin epígrafe").arg(Ubicacion(t, f)));
        if (claves.contains(tipo + epigrafe))
            throw ErrorTablas(QStringLiteral("%1: epígrafe repetido %2").arg(Ubicacion(t, f), epigrafe));
        claves.insert(tipo + epigrafe);
        QVariantList v{QStringLiteral("E"), fuente.registro, tipo, epigrafe,
                       Texto(t, f, QStringLiteral("descripcion"), kLargoDescripcion)};
        for (int i = 1; i <= 7; ++i)
            v << Texto(t, f, QStringLiteral("descrip%1l").arg(i), kLargoModulo);
        for (int i = 1; i <= 7; ++i)
            v << Cantidad(t, f, QStringLiteral("precio%1").arg(i), false);
        v << Cantidad(t, f, QStringLiteral("exceso"), false, true)
          << Cantidad(t, f, QStringLiteral("por_minimo"), false)
          << Cantidad(t, f, QStringLiteral("por_agraria"), true)
          << Cantidad(t, f, QStringLiteral("por_trimestre"), false);
        filas.append(v);
    }
    return filas;
}

void GrabarTablasLegales(BaseDatos& legal, const QString& carpeta) {
    for (const FuenteLegal& fuente : FuentesLegales()) {
        const QList<QVariantList> filas = LeerFuenteLegal(carpeta, fuente);
        legal.execute(QStringLiteral("Delete * from [%1]").arg(fuente.tabla));
        const QString insertar =
            QStringLiteral("Insert into [%1] (Moneda, Registro, Tipo, Epigrafe, Descripcion, "
                           "Descrip1L, Descrip2L, Descrip3L, Descrip4L, Descrip5L, Descrip6L, "
                           "Descrip7L, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, "
                           "Exceso, PorMinimo, PorAgraria, PorTrimestre) values (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(fuente.tabla);
        for (const QVariantList& fila : filas)
            legal.execute(insertar, fila);
    }
}
