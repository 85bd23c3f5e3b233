#include "listings/resumenes_actividad.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "listings/curso_listado.h"
#include "listings/limites_act_dir.h"
#include "listings/listado_act_directa.h"
#include "listings/listado_resumen_iva.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/vista_previa.h"
#include "platform/text/formato.h"
#include "platform/ui/puntero.h"
#include "platform/ui/reloj.h"
#include "taxpayers/calculo_directa.h"

// Named apart: the files of this folder are compiled together.
namespace resumenes_actividad {

// Upright A4 with 15 mm margins: this wide between them.
constexpr double kAncho = 180;
constexpr double kLinea = 5;
constexpr double kAltoCabecera = 33;

Informes::Elemento& Rotulo(Informes::Banda& banda, const QString& texto, double x, double y,
                           double ancho) {
    return banda.texto(texto, x, ancho).en(y, kLinea).negrita();
}

Informes::Elemento& Valor(Informes::Banda& banda, const QString& texto, double x, double y,
                          double ancho) {
    return banda.texto(texto, x, ancho).en(y, kLinea);
}

} // namespace resumenes_actividad

std::optional<ActividadResumen> LeerActividadResumen(BaseDatos& db, const QString& codigo,
                                                     qint64 contador) {
    std::optional<ActividadResumen> a;
    db.recorrerFilas(
        QStringLiteral("SELECT Epigrafe, Descripcion, Domicilio, CodigoPostal, Poblacion, "
                       "Provincia, Regimen, CoeficienteGastos FROM [Actividades Directas] "
                       "WHERE Codigo = ? AND Contador = ?"),
        {codigo, contador}, [&](const QVector<QVariant>& f) {
            a = ActividadResumen{f[0].toString().trimmed(), f[1].toString().trimmed(),
                                 f[2].toString().trimmed(), f[3].toString().trimmed(),
                                 f[4].toString().trimmed(), f[5].toString().trimmed(),
                                 f[6].toString().trimmed(), Informes::ImporteDeValor(f[7])};
            return false;
        });
    return a;
}

std::vector<MovimientoLibro> LeerMovimientosActividad(BaseDatos& db, const QString& codigo,
                                                      qint64 contador) {
    LimitesLibro limites;
    limites.codigo = codigo;
    limites.tipoActividad = QStringLiteral("D");
    limites.actividad = contador;
    FiltroLibro filtro;
    filtro.enOrden = false;
    filtro.todasLasFechas = true;
    return LeerMovimientosLibro(db, limites, filtro);
}

QString TextoRegimen(const QString& regimen) {
    return EstimacionNormal(regimen) ? QStringLiteral("Normal") : QStringLiteral("Simplificada");
}

Informes::Informe InformeResumenActividad(const CabeceraResumen& c, bool paginas, double* y) {
    using namespace resumenes_actividad;
    Informes::Informe informe(c.titulo);
    informe.fuente(QStringLiteral("DejaVu Sans"), 8);
    Informes::Banda& cabecera = informe.cabeceraPagina().alto(kAltoCabecera);
    cabecera.texto(c.titulo, 0, 120).en(0, 7).puntos(13).negrita();
    cabecera.texto(QStringLiteral("Ejercicio ") + QString::number(kAnyoFiscal), 120, kAncho - 120)
        .en(0, 7)
        .puntos(10)
        .negrita()
        .derecha();
    const ActividadResumen& a = c.actividad;
    Rotulo(cabecera, QStringLiteral("N.I.F. "), 0, 9, 12);
    Valor(cabecera, c.nif, 12, 9, 30);
    Valor(cabecera, c.nombre, 45, 9, kAncho - 45).negrita();
    Rotulo(cabecera, QStringLiteral("Descripción"), 0, 15, 22);
    Valor(cabecera, a.descripcion, 22, 15, 100);
    Rotulo(cabecera, QStringLiteral("I.A.E."), 125, 15, 18);
    Valor(cabecera, a.epigrafe, 143, 15, kAncho - 143);
    Rotulo(cabecera, QStringLiteral("Domicilio"), 0, 20, 22);
    Valor(cabecera, a.domicilio, 22, 20, 100);
    Rotulo(cabecera, QStringLiteral("Actividad"), 125, 20, 18);
    Valor(cabecera, TextoRegimen(a.regimen), 143, 20, kAncho - 143);
    Rotulo(cabecera, QStringLiteral("Cod.Postal"), 0, 25, 22);
    Valor(cabecera, a.codigoPostal, 22, 25, 16);
    Rotulo(cabecera, QStringLiteral("Población"), 40, 25, 18);
    Valor(cabecera, a.poblacion, 58, 25, 64);
    Rotulo(cabecera, QStringLiteral("Provincia"), 125, 25, 18);
    Valor(cabecera, a.provincia, 143, 25, kAncho - 143);
    cabecera.linea(0, kAncho).en(31);
    if (y) *y = kAltoCabecera;

    Informes::Banda& pie = informe.piePagina().alto(8);
    pie.linea(0, kAncho).en(1);
    pie.texto(TextoFecha(Hoy()), 0, 60).en(2, kLinea);
    if (paginas) pie.pagina(120, 60).en(2, kLinea).derecha();
    return informe;
}

std::optional<ResumenActividadLeido> PedirResumenActividad(const QString& procedimiento) {
    for (;;) {
        const QStringList respuesta = PedirLimitesActDir();
        if (respuesta.isEmpty()) return std::nullopt;
        ResumenActividadLeido leido;
        leido.limites = LimitesDeActDir(respuesta);
        const LimitesActividad& l = leido.limites;
        PunteroEspera espera;
        auto movimientos = ConReintentoListado(procedimiento, QStringLiteral("Movimientos"), [&] {
            return LeerMovimientosActividad(DbDatos, l.codigo, l.actividad);
        });
        if (!movimientos) return std::nullopt;
        if (movimientos->empty()) {
            PunteroPorDefecto();
            AvisoSinRegistros();
            continue;
        }
        const auto actividad =
            ConReintentoListado(procedimiento, QStringLiteral("Actividades Directas"), [&] {
                return LeerActividadResumen(DbDatos, l.codigo, l.actividad);
            });
        if (!actividad) return std::nullopt;
        if (!*actividad) {
            PunteroPorDefecto();
            AvisoSinRegistros();
            continue;
        }
        leido.movimientos = std::move(*movimientos);
        leido.actividad = **actividad;
        return leido;
    }
}

void MostrarResumenActividad(const QString& procedimiento, const Informes::Informe& informe,
                             const QStringList& campos, const QList<QVariantList>& filas) {
    std::optional<Informes::Maquetacion> maquetacion;
    {
        PunteroEspera espera;
        maquetacion = ConReintentoListado(procedimiento, QString(), [&] {
            Informes::FilasLista fuente(campos, filas);
            return Informes::Maquetar(informe, fuente);
        });
    }
    PunteroPorDefecto();
    if (!maquetacion) return;
    Informes::OpcionesVista opciones;
    opciones.conProgreso = ConProgresoEnProceso();
    Informes::VerInforme(*maquetacion, nullptr, opciones);
}

void RegistrarResumenesActividad() {
    Opciones::Registrar(QStringLiteral("ListadoActDirectas"),
                        [](const Apertura&) { ListadoActDirectas(); });
    Opciones::Registrar(QStringLiteral("ListadoResumenIVA"),
                        [](const Apertura&) { ListadoResumenIVA(); });
}
