/*
 * Looks up taxpayers and their related rows through the shared recordsets RsContribuyentes and
 * RsSocios, and through a parameterised query on DbDatos. The lookups reposition those recordsets,
 * so their current record changes for every later reader. It also lists the tables keyed by a
 * taxpayer code, either as a fixed list or read from both databases' catalogues. Finally, it maps
 * a code to what a table's Codigo column stores for it.
 */
#include "core/contribuyente_actual.h"

#include "core/bases_datos.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/sql/funciones_sqlite.h"
#include "platform/ui/dialogos.h"

#include <QGuiApplication>
#include <algorithm>

namespace {

const QString kPrincipal = QStringLiteral("Principal");
const QString kContribuyentesTabla = QStringLiteral("Contribuyentes");

// A null field reads as empty. NombreCompleto's trim only removes blanks at the ends, so a null
// Apellido2 between "García" and "Ana" gives "García  Ana" with two spaces.
QString Texto(const Recordset& rs, const QString& campo) {
    const QVariant v = rs.value(campo);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool SituarContribuyente(const QString& codigo) {
    // An empty code or a closed recordset returns false without moving the recordset.
    if (codigo.isEmpty() || !RsContribuyentes.isOpen())
        return false;
    // The index is set first because seek compares against the key of the current index.
    RsContribuyentes.setIndex(kPrincipal);
    RsContribuyentes.seek(QStringLiteral("="), {codigo});
    return !RsContribuyentes.noMatch();
}

bool HayContribuyentes() {
    // The hourglass stays on for the caller, whose window restores the pointer once open.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is set before the check, so the false path must restore it before the dialog
    // appears.
    if (RsContribuyentes.isOpen() && RsContribuyentes.recordCount() > 0)
        return true;
    PunteroPorDefecto();
    Dialogos::Informacion(QStringLiteral(
        "No hay ningún registro en la dase de datos. Utilice la opción 'Entrada de Datos' del "
        "menú principal para añadir algún Código y poder trabajar."));
    return false;
}

bool ExistenSocios(const QString& codigo) {
    if (!RsSocios.isOpen())
        return false;
    RsSocios.setIndex(kPrincipal);
    // ">=" lands on the first key at or after the code, which may belong to the next taxpayer when
    // this one has no partners. The comparison below tells those cases apart, and eof covers a
    // code past the last key.
    RsSocios.seek(QStringLiteral(">="), {codigo});
    if (RsSocios.noMatch() || RsSocios.eof())
        return false;
    // Codes are keys compared as the database compares them, without regard to case.
    const QByteArray hallado = RsSocios.value(QStringLiteral("Codigo")).toString().toUtf8();
    const QByteArray buscado = codigo.toUtf8();
    return SqlJet::CompararEs({hallado.constData(), size_t(hallado.size())},
                              {buscado.constData(), size_t(buscado.size())}) == 0;
}

bool ExisteRepresentante(const QString& codigo, const QString& nif) {
    // A blank NIF returns false without running the query.
    if (nif.trimmed().isEmpty())
        return false;
    // The code and the NIF are values of the statement; the report shows only its text.
    const QString sql =
        QStringLiteral("Select Nif from [Representantes] where Codigo = ? and Nif = ?;");
    const auto hay = ConReintento(QStringLiteral("Rutinas de Mantenimiento"),
                                  QStringLiteral("ExisteRepresentante%()"), sql, [&] {
        Recordset rs = DbDatos.openRecordset(sql, {codigo, nif}, TipoRecordset::Snapshot);
        const bool alguno = !rs.eof();
        rs.close();
        return alguno;
    });
    // When ConReintento yields no result, that counts as no representative.
    return hay.value_or(false);
}

QString NombreCompleto(const Recordset& rs) {
    return QString(Texto(rs, QStringLiteral("Apellido1")) + u' ' +
                   Texto(rs, QStringLiteral("Apellido2")) + u' ' +
                   Texto(rs, QStringLiteral("Nombre")))
        .trimmed();
}

const QList<TablaContribuyente>& TablasDeContribuyente() {
    // Built once, on the first call, in a fixed order; only "Contribuyentes" is flagged as living
    // in the general database.
    static const QList<TablaContribuyente> tablas = {
        {QStringLiteral("Contribuyentes"), true},
        {QStringLiteral("Actividades Directas"), false},
        {QStringLiteral("Bienes Inversion"), false},
        {QStringLiteral("ClientesProveedores"), false},
        {QStringLiteral("Conceptos"), false},
        {QStringLiteral("Iva"), false},
        {QStringLiteral("Modulos Agrarios"), false},
        {QStringLiteral("Modulos Empresariales"), false},
        {QStringLiteral("Movimientos"), false},
        {QStringLiteral("Socios"), false},
        {QStringLiteral("Liquidaciones"), false},
        {QStringLiteral("Datos 214"), false},
        {QStringLiteral("IGIC"), false},
        {QStringLiteral("Representantes"), false},
        {QStringLiteral("Perceptores190"), false},
    };
    return tablas;
}

QList<TablaContribuyente> TablasConCodigo(const BaseDatos& general, const BaseDatos& datos) {
    // Seeding "Contribuyentes" keeps it first, and yaEsta skips it when a catalogue lists it
    // again.
    QList<TablaContribuyente> tablas = {{kContribuyentesTabla, true}};
    const auto yaEsta = [&](const QString& nombre) {
        return std::any_of(tablas.begin(), tablas.end(), [&](const TablaContribuyente& t) {
            return t.tabla.compare(nombre, Qt::CaseInsensitive) == 0;
        });
    };
    // The general database is walked first, so a table name found in both is kept once, with
    // general set to true.
    for (const BaseDatos* db : {&general, &datos}) {
        const ColeccionTablas catalogo = db->tableDefs();
        for (int i = 0; i < catalogo.count(); ++i) {
            const DefinicionTabla t = catalogo.item(i);
            // A link to a table of the other database is that table: it goes once.
            if (yaEsta(t.name()))
                continue;
            const QList<Campo> campos = t.fields();
            if (std::any_of(campos.begin(), campos.end(), [](const Campo& c) {
                    // The column name matches in any case ("CODIGO" counts).
                    return c.name().compare(u"Codigo", Qt::CaseInsensitive) == 0;
                }))
                tablas.append({t.name(), db == &general});
        }
    }
    return tablas;
}

const QStringList& TablasDeclaracion184() {
    static const QStringList tablas = {QStringLiteral("Caratula184"), QStringLiteral("RentasI184"),
                                       QStringLiteral("RentasII184"), QStringLiteral("Socios184")};
    return tablas;
}

void TablasContribuyente(QStringList& lista) {
    // Clearing first leaves exactly the 15 names followed by one empty string.
    lista.clear();
    for (const TablaContribuyente& t : TablasDeContribuyente())
        lista.append(t.tabla);
    lista.append(QString());
}

QString ClaveImpresosContribuyente(const QString& codigo) {
    // "123" gives "E123".
    return u'E' + codigo;
}

QString CodigoEnTabla(const QString& tabla, const QString& codigo) {
    // The table name is compared without regard to case, so "liquidaciones" also gets the "E" key.
    return tabla.compare(u"Liquidaciones", Qt::CaseInsensitive) == 0
               ? ClaveImpresosContribuyente(codigo)
               : codigo;
}
