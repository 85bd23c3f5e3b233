#include "entries/buscar_actividad.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "maintenance/brw_mnt.h"
#include "platform/ui/dialogos.h"

#include <QStringList>
#include <QWidget>

QString TablaDeActividades(const QString& tipo) {
    return tipo == u"Directa"      ? QStringLiteral("Actividades Directas")
           : tipo == u"Mod.Empre." ? QStringLiteral("Modulos Empresariales")
                                   : QStringLiteral("Modulos Agrarios");
}

std::optional<QStringList> ElegirActividad(QWidget* ventana, const QString& tipo,
                                           const QString& codigo, const QString& rejilla) {
    const QString tabla = TablaDeActividades(tipo);
    const QString sql = QStringLiteral("SELECT Codigo, Contador, Epigrafe, Descripcion, RegimenIVA "
                                       "FROM [") +
                        tabla + QStringLiteral("] WHERE Codigo = ? ORDER BY Codigo");
    const QVariantList parametros{codigo.trimmed()};
    if (DbDatos.contarFilas(sql, parametros) == 0) {
        Dialogos::Mensaje(QStringLiteral("No existe información a presentar."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Buscar"));
        return std::nullopt;
    }
    BrwMnt brw(ventana);
    brw.ponerNombre(rejilla);
    brw.setWindowTitle(QStringLiteral("Búsqueda de Actividades"));
    brw.ponerOrigen(DbDatos, sql, parametros);
    brw.ponerColumnas({ColumnaDeBrw(QStringLiteral("Epigrafe"), QStringLiteral("Epígrafe"), 1200),
                       ColumnaDeBrw(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 4500)});
    brw.dimensionar();
    ValorBrw = QVariant();
    brw.exec();
    if (ventana)
        ventana->activateWindow();
    // The chosen row's fields, each whole: a description "Libros | prensa" keeps its "|" and
    // leaves the regime in its own field.
    QStringList partes = CamposValorBrw();
    ValorBrw = QVariant();
    if (partes.size() < 2)
        return std::nullopt;
    for (QString& parte : partes)
        parte = parte.trimmed();
    return partes;
}

std::optional<ActividadElegida> BuscarActividadMov(QWidget* ventana, const QString& tipo,
                                                   const QString& codigo) {
    const std::optional<QStringList> p =
        ElegirActividad(ventana, tipo, codigo, QStringLiteral("Movimientos"));
    if (!p)
        return std::nullopt;
    // The regime is a code: handed on as its readers compare it.
    return ActividadElegida{p->value(0).toLongLong(), p->value(1), p->value(2).toUpper()};
}
