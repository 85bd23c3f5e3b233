#include "listings/listados_maestros.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "listings/curso_listado.h"
#include "listings/informes_maestros.h"
#include "listings/limites_cli_pro.h"
#include "listings/limites_cod.h"
#include "listings/limites_maestros.h"
#include "listings/limites_sup_prov.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/ficha.h"
#include "platform/report/comandos_informe.h"
#include "platform/report/vista_previa.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"

#include <QApplication>

namespace listados_maestros {

// The rows of a command laid out in the report, the command closed once they are read. Nothing
// when the user gave the reading up after an error.
template <class Filas>
std::optional<Informes::Maquetacion> Maquetar(const QString& procedimiento, const QString& comando,
                                              BaseDatos& db, const ConsultaSql& consulta,
                                              const Informes::Informe& informe, Filas&& filas) {
    PunteroEspera espera;
    std::optional<Informes::Maquetacion> m;
    ConReintentoListado(procedimiento, comando, [&] {
        Informes::ComandoInforme datos(comando, db, consulta.sql, consulta.parametros);
        auto fuente = filas(datos.recordset());
        m = Informes::Maquetar(informe, fuente);
    });
    return m;
}

void Ver(const Informes::Maquetacion& m) {
    PunteroPorDefecto();
    Informes::OpcionesVista opciones;
    opciones.maximizada = true;
    opciones.conProgreso = ConProgresoEnProceso();
    Informes::VerInforme(m, nullptr, opciones);
}

// The taxpayers chosen in the taxpayer browse, each code whole.
QStringList CodigosElegidos() {
    PeticionBrw peticion;
    peticion.nombre = QStringLiteral("EntradaDatos");
    QStringList codigos;
    for (const QString& c : LlamarBrw(peticion).campos)
        if (!c.trimmed().isEmpty()) codigos << c.trimmed();
    return codigos;
}

} // namespace listados_maestros

void ListadoContribuyentes() {
    using namespace listados_maestros;
    const QString respuesta = PedirLimitesCod();
    if (respuesta.isEmpty()) return;
    const ConsultaSql consulta = ConsultaContribuyentesEnRango(
        QStringLiteral("*"), {QStringLiteral("Apellido1"), QStringLiteral("Codigo")},
        RangoDeLimitesCod(respuesta));
    const auto m = Maquetar(QStringLiteral("ListadoContribuyentes()"), QStringLiteral("Contribuyentes"),
                            DbGeneral, consulta, InformeContribuyentes(),
                            [](Recordset& rs) { return FilasContribuyentes(rs); });
    if (m) Ver(*m);
}

void ListadoCliPro() {
    using namespace listados_maestros;
    for (;;) {
        const QStringList respuesta = PedirLimitesCliPro();
        if (respuesta.isEmpty()) return;
        const bool proveedores = TipoListado == u"P";
        const LimitesClientes limites = LeerLimitesCliPro(respuesta);
        if (!SituarContribuyente(limites.codigo)) return;
        const QString cabecera = QStringLiteral("Código  ") + limites.codigo + QStringLiteral(" - ") +
                                 NombreCompleto(RsContribuyentes);
        const auto m = Maquetar(QStringLiteral("ListadoCliPro()"), QStringLiteral("ClientesPro"), DbDatos,
                                ConsultaClientesProveedores(limites.codigo, proveedores, limites.mayores),
                                InformeClientesProveedores(proveedores, cabecera, limites.mayores),
                                [](Recordset& rs) { return Informes::FilasRecordset(rs); });
        if (!m) return;
        if (m->filas() == 0) {
            PunteroPorDefecto();
            Dialogos::Informacion(QStringLiteral("No existe información para listar."));
            continue;
        }
        Ver(*m);
        return;
    }
}

void ListadoBienesInversion() {
    using namespace listados_maestros;
    QStringList codigos;
    if (const std::optional<LimitesDesdeMovimientos> mov = LimitesDeLaVentanaDeMovimientos())
        codigos << mov->codigo.trimmed();
    else
        codigos = CodigosElegidos();
    for (const QString& codigo : codigos) {
        if (!SituarContribuyente(codigo)) continue;
        const QString nif = RsContribuyentes.value(QStringLiteral("Nif")).toString().trimmed();
        const auto m = Maquetar(QStringLiteral("ListadoBienesInversion()"),
                                QStringLiteral("BienesInversion"), DbDatos,
                                ConsultaBienesInversion(codigo),
                                InformeBienesInversion(nif, NombreCompleto(RsContribuyentes)),
                                [](Recordset& rs) { return FilasBienesInversion(rs); });
        if (!m) return;
        if (m->filas() == 0) {
            PunteroPorDefecto();
            Dialogos::Informacion(
                QStringLiteral("No existen Bienes de Inversión del código seleccionado."));
            continue;
        }
        Ver(*m);
    }
}

void ListadoFichas() {
    for (const QString& codigo : listados_maestros::CodigosElegidos()) {
        if (!SituarContribuyente(codigo)) continue;
        Ficha ficha(codigo, NombreCompleto(RsContribuyentes), QApplication::activeWindow());
        ficha.exec();
    }
}

void CerrarInformes() {
    Informes::CerrarComandos();
}

void RegistrarListadosMaestros() {
    Opciones::Registrar(QStringLiteral("ListadoContribuyentes"),
                        [](const Apertura&) { ListadoContribuyentes(); });
    Opciones::Registrar(QStringLiteral("ListadoCliPro"), [](const Apertura&) { ListadoCliPro(); });
    Opciones::Registrar(QStringLiteral("ListadoBienesInversion"),
                        [](const Apertura&) { ListadoBienesInversion(); });
    Opciones::Registrar(QStringLiteral("ListadoFichas"), [](const Apertura&) { ListadoFichas(); });
    InstalarCerrarInformes(CerrarInformes);
}
