#include "utilities/cambio_codigo.h"

#include "core/contribuyente_actual.h"
#include "core/rutinas_tablas.h"
#include "taxpayers/entrada_datos.h"

namespace CambioCodigo {

namespace {

BaseDatos BaseDe(const FicheroCodigoASC::Bases& bases, const TablaContribuyente& t) {
    return t.general ? bases.general : bases.datos;
}

QString Corchetes(const QString& nombre) {
    return u'[' + nombre + u']';
}

// Every table of the taxpayer, as the two databases list them.
QList<TablaContribuyente> Tablas(const FicheroCodigoASC::Bases& bases) {
    return TablasConCodigo(bases.general, bases.datos);
}

// Every row of the code, its taxpayer's row included.
void Borrar(const FicheroCodigoASC::Bases& bases, const QString& codigo) {
    EliminarDatosContribuyente(bases.general, bases.datos, codigo);
    BaseDatos(bases.general)
        .execute(QStringLiteral("DELETE * FROM [Contribuyentes] WHERE Codigo = ?"), {codigo});
}

// The copy of one table's rows under the new code: every field as it is, the counter included,
// but Codigo; a Null number comes as 0 and a Null text as one blank, as a new record is left.
QString SentenciaCopia(const DefinicionTabla& definicion) {
    QStringList destino, origen;
    for (const Campo& c : definicion.fields()) {
        const QString campo = Corchetes(c.name());
        destino << campo;
        if (c.name().compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0)
            origen << QStringLiteral("?");
        else if (c.type() == TipoCampo::Texto || c.type() == TipoCampo::Memo)
            origen << QStringLiteral("Nz(%1, ' ')").arg(campo);
        else if (c.type() == TipoCampo::Fecha || c.type() == TipoCampo::Binario ||
                 c.type() == TipoCampo::ObjetoOle || c.type() == TipoCampo::Guid)
            origen << campo;
        else
            origen << QStringLiteral("Nz(%1, 0)").arg(campo);
    }
    return QStringLiteral("INSERT INTO ") + Corchetes(definicion.name()) + QStringLiteral(" (") +
           destino.join(u',') + QStringLiteral(") SELECT ") + origen.join(u',') +
           QStringLiteral(" FROM ") + Corchetes(definicion.name()) +
           QStringLiteral(" WHERE Codigo = ?");
}

} // namespace

std::optional<QString> ValidarCodigos(Modo modo, QString& actual, QString& nuevo,
                                      const Consultas& consultas) {
    actual = actual.trimmed().toUpper();
    nuevo = nuevo.trimmed().toUpper();
    if (actual.isEmpty()) return QStringLiteral("Se ha de informar el código actual.");
    if (nuevo.isEmpty()) return QStringLiteral("Se ha de informar el nuevo código.");
    if (actual == nuevo) return QStringLiteral("El código nuevo y el actual no puede ser el mismo.");
    if (!consultas.existe(actual)) return QStringLiteral("No existe el código actual seleccionado.");
    if (consultas.existe(nuevo)) return QStringLiteral("El nuevo código seleccionado ya existe.");
    // The new code is stored as a key: it keeps to the characters every code keeps to.
    if (!CodigoContribuyenteValido(nuevo))
        return QStringLiteral("El nuevo código seleccionado no es válido.");
    if (modo == Modo::Cambiar && consultas.usadoEnOtraApl(actual))
        return QStringLiteral("El código actual está siendo utilizado en otras aplicaciones.\r"
                              "No se permite cambiarlo sólo duplicarlo.");
    return std::nullopt;
}

void CambiarDuplicar(const FicheroCodigoASC::Bases& bases, Modo modo, const QString& actual,
                     const QString& nuevo, const std::function<void(const QString&)>& alTraspasar,
                     const std::function<void()>& alEliminarOrigen) {
    EnTransaccion(*bases.espacio, [&] {
        // Rows left under the new code belong to no taxpayer: they would mix with the copy.
        Borrar(bases, nuevo);
        for (const TablaContribuyente& t : Tablas(bases)) {
            if (alTraspasar) alTraspasar(t.tabla);
            const BaseDatos db = BaseDe(bases, t);
            BaseDatos(db).execute(SentenciaCopia(db.tableDefs().item(t.tabla)),
                                  {CodigoEnTabla(t.tabla, nuevo), CodigoEnTabla(t.tabla, actual)});
        }
        if (modo == Modo::Cambiar) {
            if (alEliminarOrigen) alEliminarOrigen();
            Borrar(bases, actual);
        }
    });
}

} // namespace CambioCodigo
