#include "forms/import/pagos_fraccionados.h"

#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/ui/dialogos.h"

#include <QStringList>

Importe ParteDe(Importe importe, Importe participacion) {
    return (CantidadExacta(importe) * CantidadExacta(participacion) / CantidadExacta(100))
        .alCentimo();
}

Importe AplicarTanto(Importe importe, Importe tantoPorCiento) {
    return ParteDe(importe, tantoPorCiento);
}

Importe MinoracionRendimientoAnterior(Importe rendimientoAnterior) {
    struct Tramo {
        int64_t hasta, minoracion;
    };
    static constexpr Tramo kTramos[] = {{9000, 100}, {10000, 75}, {11000, 50}, {12000, 25}};
    for (const Tramo& t : kTramos)
        if (rendimientoAnterior <= Importe::desdeEntero(t.hasta))
            return Importe::desdeEntero(t.minoracion);
    return Importe();
}

Importe CompensacionNegativos(Importe pendiente, Importe diferencia) {
    if (diferencia <= Importe() || pendiente <= Importe()) return Importe();
    return std::min(pendiente, diferencia);
}

ViviendaHabitual ViviendaDe(const QString& pagoHipoteca) {
    const QString v = pagoHipoteca.trimmed();
    if (v == u"Sí")
        return {true, Importe::desdeCentimos(66014), Importe::desdeCentimos(3300720)};
    if (v.compare(u"GE", Qt::CaseInsensitive) == 0)
        return {true, Importe::desdeEntero(440), Importe::desdeEntero(22000)};
    return {};
}

Importe EstimacionAnual(const std::array<Importe, 4>& ingresos, int trimestre) {
    for (int t = 0; t < std::min(trimestre, 4); ++t)
        if (!ingresos[t].esCero()) return ingresos[t] * 4;
    return Importe();
}

ValoresAnteriores LeerValoresAnteriores(BaseDatos& db, const QString& clave,
                                        const QString& modelo, int trimestre,
                                        const QList<int>& casillas, PasoImportacion& paso) {
    ValoresAnteriores r;
    if (trimestre <= 1 || casillas.isEmpty()) return r;
    QVariantList p{clave, modelo};
    QStringList tipos, numeros;
    for (int t = 1; t < trimestre && t <= 4; ++t) {
        p << QString::number(t);
        tipos << QStringLiteral("?");
    }
    for (int c : casillas) {
        p << c;
        numeros << QStringLiteral("?");
    }
    // The model as stored, so that the index of the stored forms leads straight to the rows.
    const QString sql = QStringLiteral("SELECT IndexCampo, ValorNume FROM Liquidaciones WHERE "
                                       "Codigo = ? AND Modelo = ? AND Tipo IN (") +
                        tipos.join(u", ") + QStringLiteral(") AND Hoja = 1 AND IndexCampo IN (") +
                        numeros.join(u", ") + u')';
    paso([&] {
        r = ValoresAnteriores();
        db.recorrerFilas(sql, p, [&r](const QVector<QVariant>& f) {
            const Importe v = Informes::ImporteDeValor(f[1]);
            const int casilla = f[0].toInt();
            if (v > Importe()) r.positivos[casilla] += v;
            if (v < Importe()) r.negativos[casilla] += v;
            return true;
        });
    });
    return r;
}

Importe SumaNetoAnterior(BaseDatos& db, const QString& tabla, const QString& codigo,
                         PasoImportacion& paso) {
    Importe suma;
    paso.contexto = tabla;
    paso([&] {
        suma = Importe();
        db.recorrerFilas(QStringLiteral("SELECT NetoAnterior FROM [%1] WHERE Codigo = ?").arg(tabla),
                         {codigo}, [&suma](const QVector<QVariant>& f) {
                             suma += Informes::ImporteDeValor(f[0]);
                             return true;
                         });
    });
    return suma;
}

void AvisarSinRendimientoAnterior(const QString& pantalla, const QString& cola) {
    Dialogos::Mensaje(
        QStringLiteral("No ha informado el rdto. neto de la actividad del ejercicio anterior en "
                       "la pantalla de datos de ") +
            pantalla +
            QStringLiteral(".\n\nEl programa aplicara la minoración del art. 110.3 c) del "
                           "reglamento.") +
            cola,
        Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, QStringLiteral("Importación"));
}
