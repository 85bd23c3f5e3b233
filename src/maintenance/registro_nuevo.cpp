#include "maintenance/registro_nuevo.h"

#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/db/recordset.h"

#include <initializer_list>

namespace {

const QString kModulo = QStringLiteral("Rutinas de Mantenimiento");
const QString kProcedimiento = QStringLiteral("RegNuevoD");

// A starting value: a text, or the number when there is no text.
struct Defecto {
    const char* columna;
    const char* texto; // UTF-8
    int numero;
};

struct DefectosVentana {
    const char* ventana;
    std::initializer_list<Defecto> defectos;
};

// "E" empresarial, "S"/"G" the simplified and general VAT regimes ("S" is the simplified direct
// estimation in Directa's Regimen), "T" quarterly amortisation. "2" is no class of capital good,
// so a new one shows its class empty until one is chosen.
const DefectosVentana kDefectos[] = {
    {"Directa",
     {{"TipoActividad", "E", 0},
      {"Regimen", "S", 0},
      {"CoeficienteGastos", nullptr, 5},
      {"RegimenIVA", "G", 0}}},
    {"IVA", {{"TipoActividad", "E", 0}, {"Regimen", "G", 0}, {"ActividadPrincipal", "No", 0}}},
    {"Socios", {{"Siglas", "CL", 0}, {"PagoHipoteca", "No", 0}}},
    {"CliPro",
     {{"Siglas", "CL", 0},
      {"ArrendadoSiglas", "CALLE", 0},
      {"Baja", "Sí", 0},
      {"Metalico", "No", 0}}},
    {"BInversion", {{"TipoInmovilizado", "2", 0}, {"TipoAmortizacion", "T", 0}}},
    {"Agrarias", {{"IndiceJovenes", "No", 0}}},
    {"IGIC", {{"TipoActividad", "E", 0}, {"Regimen", "S", 0}, {"ActividadPrincipal", "No", 0}}},
    {"Representantes", {{"Siglas", "CL", 0}}},
    {"Perceptores",
     {{"Siglas", "CL", 0},
      {"CeutaMelilla", "No", 0},
      {"ProlongacionLaboral", "No", 0},
      {"MovilidadGeografica", "No", 0},
      {"ViviendaHabitual", "No", 0}}},
    {"ModulosEmpre",
     {{"RegimenIVA", "S", 0},
      {"CeutaMelilla", "No", 0},
      {"Local", "Sí", 0},
      {"CapacidadCarga", "No", 0}}},
};

void PonerSiExiste(Recordset& rs, const QString& columna, const QVariant& valor) {
    try {
        rs.setValue(columna, valor);
    } catch (const ErrorSistema& e) {
        // A column the table lacks: its assignment is skipped.
        if (!ErroresJet::ColumnaQueFalta(e.numero()))
            throw;
    }
}

} // namespace

QList<ValorPorDefecto> DefectosRegistroNuevo(const QString& ventana) {
    QList<ValorPorDefecto> valores;
    for (const DefectosVentana& v : kDefectos) {
        if (ventana != QLatin1String(v.ventana))
            continue;
        for (const Defecto& d : v.defectos)
            valores.append({QString::fromLatin1(d.columna),
                            d.texto ? QVariant(QString::fromUtf8(d.texto)) : QVariant(d.numero)});
    }
    return valores;
}

QStringList VentanasConDefectos() {
    QStringList ventanas;
    for (const DefectosVentana& v : kDefectos)
        ventanas.append(QString::fromLatin1(v.ventana));
    return ventanas;
}

bool AnadirRegistroNuevo(const QString& ventana, const QString& tabla, const QString& codigo,
                         Recordset& rs) {
    const auto paso = [&](auto&& accion) {
        return ConReintento(kModulo, kProcedimiento, tabla, accion);
    };
    if (!paso([&] { rs.addNew(); }))
        return false;
    // The code goes in as a value, never into a statement's text.
    bool correcto = paso([&] { PonerSiExiste(rs, QStringLiteral("Codigo"), codigo); }) &&
                    paso([&] { IniCamposRegistro(rs, TextoInicial::Vacio); });
    for (const ValorPorDefecto& d : DefectosRegistroNuevo(ventana)) {
        if (!correcto)
            break;
        correcto = paso([&] { PonerSiExiste(rs, d.columna, d.valor); });
    }
    correcto = correcto && paso([&] { rs.update(); });
    if (!correcto) {
        // A half-filled record must not reach the table through a later update.
        try {
            if (rs.editMode() != ModoEdicion::Ninguno)
                rs.cancelUpdate();
        } catch (const ErrorSistema&) {
            // The recordset is gone: nothing of the record can be stored through it.
        }
    }
    return correcto;
}
