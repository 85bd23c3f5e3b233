#include "listings/listado_act_directa.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "listings/curso_listado.h"
#include "listings/informe_libro.h"
#include "platform/db/base_datos.h"

// Named apart: the files of this folder are compiled together.
namespace listado_act_directa {

const QString kProcedimiento = QStringLiteral("Listado Act. Directas()");
constexpr double kAnchoTexto = 58;
constexpr double kXImportes = 60;
constexpr double kAnchoColumna = 24;
constexpr double kAltoFila = 4.5;

const char* const kTitulos[5] = {"1º Trimestre ", "2º Trimestre ", "3º Trimestre ", "4º Trimestre ",
                                 "Total Anual"};

} // namespace listado_act_directa

DatosActDirecta LeerDatosActDirecta(BaseDatos& db, const QString& codigo) {
    DatosActDirecta datos;
    QString columnas;
    for (int i = 1; i <= 15; ++i)
        columnas += QStringLiteral("DescripcionIngreso%1, DescripcionGasto%1, ").arg(i);
    columnas.chop(2);
    db.recorrerFilas(QStringLiteral("SELECT ") + columnas +
                         QStringLiteral(" FROM Conceptos WHERE Codigo = ?"),
                     {codigo}, [&](const QVector<QVariant>& f) {
                         for (int i = 0; i < 15; ++i) {
                             datos.ingresos[i] = f[2 * i].toString();
                             datos.gastos[i] = f[2 * i + 1].toString();
                         }
                         return false;
                     });
    db.recorrerFilas(QStringLiteral("SELECT Tipo, ValorNume FROM Liquidaciones WHERE Codigo = ? "
                                    "AND Modelo = '130E' AND IndexCampo = 15 ORDER BY Tipo"),
                     {ClaveImpresosContribuyente(codigo)}, [&](const QVector<QVariant>& f) {
                         datos.pagos.push_back(
                             {f[0].toString().trimmed().toInt(), Informes::ImporteDeValor(f[1])});
                         return true;
                     });
    return datos;
}

const QStringList& CamposActDirecta() {
    static const QStringList campos{QStringLiteral("Texto"),    QStringLiteral("Importe1"),
                                    QStringLiteral("Importe2"), QStringLiteral("Importe3"),
                                    QStringLiteral("Importe4"), QStringLiteral("Importe5")};
    return campos;
}

QList<QVariantList> ValoresActDirecta(const std::vector<FilaActDirecta>& filas) {
    QList<QVariantList> valores;
    valores.reserve(qsizetype(filas.size()));
    for (const FilaActDirecta& f : filas) {
        QVariantList v{f.texto};
        for (const std::optional<Importe>& i : f.importes)
            v << (i ? QVariant::fromValue(*i) : QVariant());
        valores << v;
    }
    return valores;
}

Informes::Informe InformeActDirecta(const CabeceraResumen& cabecera) {
    using namespace listado_act_directa;
    double y = 0;
    Informes::Informe informe = InformeResumenActividad(cabecera, false, &y);
    Informes::Banda& titulos = informe.cabeceraPagina();
    for (int c = 0; c < 5; ++c)
        titulos.texto(QString::fromUtf8(kTitulos[c]), kXImportes + c * kAnchoColumna, kAnchoColumna)
            .en(y, 5)
            .negrita()
            .derecha();
    titulos.linea(0, kXImportes + 5 * kAnchoColumna).en(y + 6);
    titulos.alto(y + 8);
    Informes::Banda& detalle = informe.detalle().alto(kAltoFila);
    detalle.campo(QStringLiteral("Texto"), 0, kAnchoTexto);
    for (int c = 0; c < 5; ++c)
        detalle
            .campo(QStringLiteral("Importe%1").arg(c + 1), kXImportes + c * kAnchoColumna,
                   kAnchoColumna)
            .derecha();
    return informe;
}

void ListadoActDirectas() {
    using namespace listado_act_directa;
    const std::optional<ResumenActividadLeido> leido = PedirResumenActividad(kProcedimiento);
    if (!leido) return;
    const QString& codigo = leido->limites.codigo;
    std::optional<DatosActDirecta> datos =
        ConReintentoListado(kProcedimiento, QStringLiteral("Conceptos"),
                            [&] { return LeerDatosActDirecta(DbDatos, codigo); });
    if (!datos) return;
    datos->coeficienteGastos = leido->actividad.coeficienteGastos;
    datos->regimen = leido->actividad.regimen;
    const std::vector<FilaActDirecta> filas = FilasActDirecta(leido->movimientos, *datos);
    const CabeceraLibro contribuyente = CabeceraContribuyente(codigo);
    const CabeceraResumen cabecera{QStringLiteral("Rendimiento Actividad Directa"),
                                   contribuyente.nif, contribuyente.nombre, leido->actividad};
    MostrarResumenActividad(kProcedimiento, InformeActDirecta(cabecera), CamposActDirecta(),
                            ValoresActDirecta(filas));
}
