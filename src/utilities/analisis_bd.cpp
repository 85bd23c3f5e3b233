/*
 * Brings a user database in line with its model, one table at a time. CompararMDBs walks the
 * model's tables and asks CompararTabla for each table's differences. For a missing table, a
 * missing field or differing indexes it calls the matching Anadir function; type and size
 * differences are only listed. Each Anadir function runs its DDL through Cambiar, which wraps it
 * in one transaction under ConReintento and then refreshes the table definitions so later lookups
 * see the new objects. TextoAnalisis and FicheroAnalisis separately build the findings text and
 * where it goes.
 */
#include "utilities/analisis_bd.h"

#include "core/tratar_error.h"
#include "platform/db/errores_jet.h"
#include "utilities/comparar_bd.h"

namespace analisis_bd {
namespace {

using namespace AnalisisBd;

// The rules of the model's field that the dialect's DDL does not write, given to the user's.
void CopiarReglas(BaseDatos& usuario, const QString& tabla, const Campo& delModelo) {
    // The user's field is looked up by the model field's name, so it must already exist; each
    // caller refreshes tableDefs after its DDL for this reason. Each rule is written only when it
    // differs from the model's.
    Campo suyo = usuario.tableDefs().item(tabla).field(delModelo.name());
    if (suyo.required() != delModelo.required())
        suyo.setRequired(delModelo.required());
    if (suyo.allowZeroLength() != delModelo.allowZeroLength())
        suyo.setAllowZeroLength(delModelo.allowZeroLength());
}

// The model's indexes created on the user's table. One that disallows Null over rows holding one
// is created without that rule.
void CrearIndices(BaseDatos& usuario, const DefinicionTabla& modelo) {
    for (const Indice& indice : modelo.indexes()) {
        if (indice.fields().isEmpty())
            continue;
        // If creation fails with NuloEnIndice on a required index, the statement is rebuilt with
        // the third argument true and run again. Any other error, or that error on an index that
        // isn't required, is rethrown and undoes the whole enclosing transaction.
        try {
            usuario.execute(SentenciaCrearIndice(modelo.name(), indice));
        } catch (const ErrorSistema& e) {
            if (e.numero() != ErroresJet::NuloEnIndice || !indice.required())
                throw;
            usuario.execute(SentenciaCrearIndice(modelo.name(), indice, true));
        }
    }
}

// The change as one transaction, reported and retried on the user's word.
template <class Cambio>
bool Cambiar(EspacioTrabajo& espacio, BaseDatos& usuario, const QString& procedimiento,
             const QString& tabla, Cambio&& cambio) {
    // ConReintento runs the lambda again each time the user asks and returns its overall success
    // as this function's result. The refresh runs after the transaction ends, so the cached
    // definitions match what was committed.
    return ConReintento(kVentanaAnalizarBD, procedimiento, tabla, [&] {
        EnTransaccion(espacio, cambio);
        usuario.tableDefs().refresh();
    });
}

} // namespace
} // namespace analisis_bd

namespace AnalisisBd {

bool AnadirFichero(EspacioTrabajo& espacio, BaseDatos& usuario, const DefinicionTabla& modelo) {
    using namespace analisis_bd;
    // The table is created and the definitions refreshed so that CopiarReglas can find each new
    // field. The per-field rules are then copied, and the indexes are built last.
    return Cambiar(espacio, usuario, QStringLiteral("AñadirFichero%()"), modelo.name(), [&] {
        usuario.execute(SentenciaCrearTabla(modelo));
        usuario.tableDefs().refresh();
        for (const Campo& campo : modelo.fields())
            CopiarReglas(usuario, modelo.name(), campo);
        CrearIndices(usuario, modelo);
    });
}

bool AnadirCampo(EspacioTrabajo& espacio, BaseDatos& usuario, const DefinicionTabla& modelo,
                 const QString& campo) {
    using namespace analisis_bd;
    // The field is taken from the model by the name the comparison reported. The refresh between
    // the ALTER and CopiarReglas is what lets the new field be found in the user's definitions.
    return Cambiar(espacio, usuario, QStringLiteral("AñadirCampo%()"), modelo.name(), [&] {
        const Campo delModelo = modelo.field(campo);
        usuario.execute(SentenciaAnadirCampo(modelo.name(), delModelo));
        usuario.tableDefs().refresh();
        CopiarReglas(usuario, modelo.name(), delModelo);
    });
}

bool AnadirIndices(EspacioTrabajo& espacio, BaseDatos& usuario, const DefinicionTabla& modelo) {
    using namespace analisis_bd;
    // Every existing index is dropped before any model index is created, so a model index with the
    // same name as an old one does not collide with it.
    return Cambiar(espacio, usuario, QStringLiteral("AñadirIndices%()"), modelo.name(), [&] {
        const DefinicionTabla suya = usuario.tableDefs().item(modelo.name());
        for (const Indice& indice : suya.indexes())
            usuario.execute(SentenciaBorrarIndice(suya.name(), indice.name()));
        CrearIndices(usuario, modelo);
    });
}

// linea and progreso wrap the callbacks, so a SalidaAnalisis with either member empty just skips
// that output.
int CompararMDBs(EspacioTrabajo& espacio, const BaseDatos& modelo, BaseDatos& usuario,
                 const SalidaAnalisis& salida) {
    auto linea = [&](const QString& texto) {
        if (salida.linea)
            salida.linea(texto);
    };
    auto progreso = [&](const QString& texto) {
        if (salida.progreso)
            salida.progreso(texto);
    };
    int cuenta = 0;
    linea(QStringLiteral("Base de Datos: ") + usuario.name());
    linea(QString());
    // Only model tables whose attributes value is 0 are compared; any table with a nonzero value
    // is skipped.
    const ColeccionTablas tablas = modelo.tableDefs();
    for (int i = 0; i < tablas.count(); ++i) {
        const DefinicionTabla tabla = tablas.item(i);
        if (tabla.attributes() != 0)
            continue;
        progreso(tabla.name());
        // When the user gives up on a comparison, the function returns at once with cuenta + 1, so
        // the caller still gets a nonzero count and the closing lines are not written. For
        // example, after 3 findings a failure on the next table returns 4.
        const auto diferencias = ConReintento(kVentanaAnalizarBD, QStringLiteral("CompararMDBs%()"),
                                              tabla.name(),
                                              [&] { return CompararTabla(tabla, usuario); });
        if (!diferencias)
            return cuenta + 1;
        for (const DiferenciaBd& d : *diferencias) {
            progreso(d.campo.isEmpty() ? d.tabla : d.tabla + QStringLiteral(" - ") + d.campo);
            // hecho stays true for type and size differences, which are only reported. For the
            // three fixable kinds it is the Anadir result, which LineaDiferencia uses to word the
            // line. Every difference counts as one finding, fixed or not.
            bool hecho = true;
            switch (d.tipo) {
            case DiferenciaBd::Tipo::FaltaTabla:
                hecho = AnadirFichero(espacio, usuario, tabla);
                break;
            case DiferenciaBd::Tipo::FaltaCampo:
                hecho = AnadirCampo(espacio, usuario, tabla, d.campo);
                break;
            case DiferenciaBd::Tipo::Indices:
                hecho = AnadirIndices(espacio, usuario, tabla);
                break;
            case DiferenciaBd::Tipo::TipoCampo:
            case DiferenciaBd::Tipo::TamanoCampo:
                break;
            }
            linea(LineaDiferencia(d, hecho));
            ++cuenta;
        }
    }
    // A single no-anomalies line is written only when no table differed; the empty line closes the
    // block in both cases.
    if (cuenta == 0)
        linea(LineaSinAnomalias());
    linea(QString());
    return cuenta;
}

// Plain concatenation, so carpetaDatos must already end with a separator: "/datos/" gives
// "/datos/ANALISIS.TXT".
QString FicheroAnalisis(const QString& carpetaDatos) {
    return carpetaDatos + QStringLiteral("ANALISIS.TXT");
}

// Seven header lines come before the findings, which are appended unchanged. Two of them hold a
// single space, and the rule is 44 dashes, the exact length of the title line, so it underlines
// it.
QStringList TextoAnalisis(const QString& fichero, const QDate& hoy, const QStringList& hallazgos) {
    QStringList lineas{
        QStringLiteral("Fichero: ") + fichero,
        QStringLiteral("Fecha:   ") + hoy.toString(QStringLiteral("dd-MM-yyyy")),
        QStringLiteral(" "),
        QStringLiteral(" "),
        QStringLiteral("RESULTADO DEL ANALISIS DE LAS BASES DE DATOS"),
        QString(44, u'-'),
        QStringLiteral(" "),
    };
    return lineas + hallazgos;
}

} // namespace AnalisisBd
