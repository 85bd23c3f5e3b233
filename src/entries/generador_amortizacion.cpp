#include "entries/generador_amortizacion.h"

#include "core/bases_datos.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const kColumnasMes[12] = {
    "ImporteEnero",  "ImporteFebrero", "ImporteMarzo",     "ImporteAbril",
    "ImporteMayo",   "ImporteJunio",   "ImporteJulio",     "ImporteAgosto",
    "ImporteSetiembre", "ImporteOctubre", "ImporteNoviembre", "ImporteDiciembre"};

} // namespace

QVector<BienAmortizable> LeerBienesAmortizables(BaseDatos& db, const QString& codigo) {
    QString sql = QStringLiteral("SELECT Descripcion, NifProveedor");
    for (const char* c : kColumnasMes)
        sql += QStringLiteral(", ") + QString::fromLatin1(c);
    sql += QStringLiteral(" FROM [Bienes Inversion] WHERE Codigo = ? ORDER BY Contador");
    QVector<BienAmortizable> bienes;
    db.recorrerFilas(sql, {codigo.trimmed()}, [&](const QVector<QVariant>& f) {
        BienAmortizable b;
        b.descripcion = f[0].toString();
        b.nifProveedor = f[1].toString();
        for (int m = 0; m < 12; ++m)
            b.importes[m] = Informes::ImporteDeValor(f[2 + m]);
        bienes.append(b);
        return true;
    });
    return bienes;
}

MovAmortizacion::MovAmortizacion(QWidget* padre)
    : VentanaGenerador(Generador::Amortizacion, QStringLiteral("MovAmortizacion"),
                       QStringLiteral("Movimientos de amortización"),
                       {QStringLiteral("&Salir"), QStringLiteral("G&rabar"), QStringLiteral("&Generar")},
                       {QStringLiteral("  Fecha    "), QStringLiteral("  Concepto"),
                        QStringLiteral("  Descripción  "), QStringLiteral(" Amortización   ")},
                       padre) {}

void MovAmortizacion::defectos() {
    poner(RegimenIva, QStringLiteral("General"));
}

void MovAmortizacion::resetear() {
    for (int i : {Nom, TipoActividad, DesActividad, NumConcepto, Concepto})
        poner(i, QString());
    PonerTag(Cmp(DesActividad), QString());
    Cmp(TipoActividad)->setEnabled(false);
    Cmp(NumConcepto)->setEnabled(false);
    filas_.clear();
}

void MovAmortizacion::abrirTrasActividad() {
    Cmp(NumConcepto)->setEnabled(true);
    CmOp(2)->setEnabled(true);
    enfocar(NumConcepto);
}

void MovAmortizacion::generar() {
    const QString codigo = texto(Codigo).trimmed();
    const auto bienes = ConReintento(nombre_, QStringLiteral("Generación Movimientos de Amortización()"),
                                     QString(), [&] { return LeerBienesAmortizables(DbDatos, codigo); });
    // No goods: nothing changes.
    if (!bienes || bienes->isEmpty())
        return;
    filas_ = GenerarAmortizaciones(*bienes);
    QVector<QStringList> tabla;
    for (const FilaAmortizacion& f : filas_)
        tabla.append({FormatearFecha(f.fecha, u"dd/mm/yyyy"), texto(Concepto), f.descripcion,
                      FormatearImporte(f.importe, u"#,##0.00")});
    mostrarFilas(tabla);
}

void MovAmortizacion::grabar() {
    QVector<MovimientoGenerado> movs;
    for (const FilaAmortizacion& f : filas_)
        movs.append({f.fecha, f.importe, f.importe, Importe(), Importe(), Importe(), f.descripcion,
                     f.nifProveedor});
    if (grabarLote(lote(QStringLiteral("G"), QStringLiteral("M")), movs,
                   QStringLiteral("Genera movimientos de amortización")))
        filas_.clear();
}
